#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ChamberDisplay;

// The explore page's working area: a population chooser and, beside it, one chamber's image on
// which the chosen droplets are highlighted and excluded.
class ExploreChamberDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit ExploreChamberDisplay(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // The chamber display alone; the rest stays usable.
    void setChamberDisplayEnabled(bool enabled);
    ChamberDisplay* chamberDisplay() const { return m_chamberDisplay; }

signals:
    void exclusionChanged();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void onExclusionChanged();
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    QVBoxLayout* m_column = nullptr;
    ChamberDisplay* m_chamberDisplay = nullptr;
};

} // namespace Korvan::Gui
