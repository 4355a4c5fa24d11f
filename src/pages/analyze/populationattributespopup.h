#pragma once

#include "liblumetgui/popup/popupwidget.h"

#include <QColor>
#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QValidator;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LumetGui::Tarnwell {
class ColorEditor;
}

namespace Korvan::Gui::Populations {

// The validator of population names: any character but \ / : * ? " < > |, which cannot be typed.
QValidator* makePopulationNameValidator(QObject* parent);

// The names of the experiment's populations, in population order.
std::vector<QString> populationNamesOf(const LibLumetQt::Data::ExperimentDataSet* dataSet);

// The name and colour of a new population, asked through the dialog seam with the given
// proposals; nothing when the user closes the pop-up.
std::optional<std::pair<QString, QColor>> askNewPopulation(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                           const QString& name, const QColor& color, QWidget* parent);

// Asks the name and colour of a new population; OK is refused while the name is that of another
// population (compared exactly as typed).
class PopulationAttributesPopup : public LibLumetGui::PopUpWidget
{
    Q_OBJECT

public:
    PopulationAttributesPopup(std::vector<QString> populationNames, QWidget* parent = nullptr);

    // The skipped population is the one being renamed: its own name is not a clash.
    void setValues(const QString& name, const QColor& color, std::optional<std::size_t> skipped = std::nullopt);

    QString name() const { return m_name; }
    QColor color() const { return m_color; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    LumetGui::Tarnwell::ColorEditor* colorEditor() const { return m_colorEditor; }
    QPushButton* okButton() const { return m_ok; }

private slots:
    void onOkClicked();

private:
    std::vector<QString> m_populationNames;
    std::optional<std::size_t> m_skipped;
    QColor m_color;
    QString m_name;
    LumetGui::Tarnwell::ColorEditor* m_colorEditor = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace Korvan::Gui::Populations
