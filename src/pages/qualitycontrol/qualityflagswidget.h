#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class QualityFlagGroupBox;

// The quality indicators of one chamber, a box each in ascending order of their names. An empty
// selection forgets the chamber but leaves its boxes on screen until the next chamber.
class QualityFlagsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QualityFlagsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    const QList<QualityFlagGroupBox*>& flagBoxes() const { return m_boxes; }

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);
    void updateFlagsValues();

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    std::optional<LibLumet::Index> m_chamber;
    QVBoxLayout* m_layout = nullptr;
    QList<QualityFlagGroupBox*> m_boxes;
};

} // namespace Korvan::Gui
