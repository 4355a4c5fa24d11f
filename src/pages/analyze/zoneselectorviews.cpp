#include "pages/analyze/zoneselectorviews.h"

#include "pages/analyze/zoneselector.h"
#include "visualization/dotplot3dwidget.h"
#include "visualization/rosace.h"

#include "libutils/log.h"

#include <QWidget>

#include <algorithm>

#include <utility>

namespace Korvan::Gui::Populations {

namespace {

ZoneViewsFactory& installedFactory()
{
    static ZoneViewsFactory factory;
    return factory;
}

// A tab whose view this build does not have: an empty page that takes no call.
ZoneView emptyView(ZoneSelector* selector, const QString& name)
{
    ZoneView view;
    view.widget = new QWidget(selector);
    view.widget->setObjectName(name);
    return view;
}

} // namespace

ZoneView makeRosaceView(ZoneSelector* selector)
{
    ZoneView view;
    auto* rosace = new Visualization::Rosace(selector);
    rosace->setObjectName(QStringLiteral("zone_rosace"));
    view.widget = rosace;
    view.display = [rosace](const LibLumet::ZoneContainer_t& zones) {
        // The rosace draws the eight zones of three channels, nothing beyond.
        if (std::all_of(zones.begin(), zones.end(), [](std::size_t zone) { return zone < Visualization::Rosace::zoneCount; }))
            rosace->display(zones);
        else
            LibUtils::log(L"The rosace cannot show zones beyond its eight", LibUtils::Severity::warning);
    };
    QObject::connect(rosace, &Visualization::Rosace::classesChanged, selector, &ZoneSelector::onClassesPicked);
    return view;
}

ZoneViews makeStandardZoneViews(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector)
{
    ZoneViews views;
    views.rosace = makeRosaceView(selector);
    views.triplet = emptyView(selector, QStringLiteral("zone_dotplot_triplet"));

    auto* threeD = new Dotplot3dWidget(dataSet, selector);
    views.threeD.widget = threeD;
    views.threeD.display = [threeD](const LibLumet::ZoneContainer_t& zones) { threeD->selectZones(zones); };
    views.threeD.chamberSelection = [threeD](const QList<LibLumet::Index>& chambers,
                                             const QList<LibLumetQt::ExperimentMvc::RowId>& rows) {
        threeD->onChamberSelectionChanged(chambers, rows);
    };
    views.threeD.axis = [threeD](const QList<LibLumetQt::AxisParameter>& parameters) { threeD->updateAxis(parameters); };
    views.threeD.channelConfiguration = [threeD](const QList<LibLumetQt::AxisParameter>& parameters) {
        threeD->processNewChannelConfiguration(parameters);
    };
    return views;
}

ZoneViewsFactory zoneViewsFactory()
{
    if (installedFactory())
        return installedFactory();
    return makeStandardZoneViews;
}

ZoneViewsFactory installZoneViewsFactory(ZoneViewsFactory factory)
{
    return std::exchange(installedFactory(), std::move(factory));
}

} // namespace Korvan::Gui::Populations
