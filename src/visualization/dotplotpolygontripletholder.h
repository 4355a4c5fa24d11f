#pragma once

#include "visualization/dotplottripletholder.h"

#include "liblumetqt/zoning/populationselection.h"

namespace Korvan::Gui {

// The same holder whose plots also let the user draw one polygon; the polygon and the zone
// selection live on one plot at a time.
class DotplotPolygonTripletHolder : public DotplotTripletHolder
{
    Q_OBJECT

public:
    explicit DotplotPolygonTripletHolder(QWidget* parent = nullptr);

    QWidget* createPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t x_channel,
                        std::uint64_t y_channel) override;

signals:
    void updatePolygonVertices(Korvan::LibLumetQt::PopulationSelection selection);
    void polygonRemoved();
    void cancelOtherActions();

public slots:
    void unselectZones();
    void cancelPolygonCreation();

private:
    void clearOthers(QWidget* kept, bool withPolygons);
};

} // namespace Korvan::Gui
