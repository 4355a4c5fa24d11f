#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ChamberDisplay;
class DotplotPolygonTripletHolder;
class PopulationCombo;

// The explore page's working area: three dot plots and a population chooser and, beside them, one
// chamber's image on which the droplets of the chosen population, zones or polygon are highlighted
// and excluded.
class ExploreChamberDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit ExploreChamberDisplay(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // The chamber display alone; the rest stays usable.
    void setChamberDisplayEnabled(bool enabled);
    ChamberDisplay* chamberDisplay() const { return m_chamberDisplay; }
    DotplotPolygonTripletHolder* plots() const { return m_plots; }
    PopulationCombo* populationCombo() const { return m_populationCombo; }

signals:
    void exclusionChanged();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void onExclusionChanged();
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);

private:
    void connectPlots();
    void onPopulationChosen(std::optional<LibLumetQt::Population::Index> population);
    // Without announcing it: the highlight that replaces the population is already shown.
    void clearPopulationChoice();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    DotplotPolygonTripletHolder* m_plots = nullptr;
    PopulationCombo* m_populationCombo = nullptr;
    ChamberDisplay* m_chamberDisplay = nullptr;
};

} // namespace Korvan::Gui
