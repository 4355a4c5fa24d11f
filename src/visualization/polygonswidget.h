#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;
class QTableView;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The zoning panel's part under polygon zoning: Apply, Cancel and Remove for the polygons drawn
// in the plots (which change the temporary zoning only), whether drawing a polygon creates a
// population at once, and the experiment's populations.
class PolygonsWidget : public QWidget
{
    Q_OBJECT

public:
    PolygonsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // Cancel, then Apply, from the section's permission switch.
    void setApplyCancelEnabled(bool enabled);

    QTableView* populationList() const { return m_populationList; }

signals:
    void removeCurrent();

public slots:
    bool isPopulationAutocreationActivated();

private slots:
    void onApplyClicked();
    void onCancelClicked();
    void onZoningModified();
    void onRemoveClicked();

private:
    QGroupBox* createZoningBox();
    QGroupBox* createPopulationsBox();
    QPushButton* makeButton(const QString& text, const QString& objectName);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QTableView* m_populationList = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_autoPopulationCreation = true;
};

} // namespace Korvan::Gui
