/*
 * Builds the selector's rosace, 2D triplet and 3D views, each packaged as a widget parented to the
 * selector plus forwarding functions that the selector calls to display zones, follow chamber
 * selection, axis updates and channel configuration. Picks flow back by connections: rosace class
 * changes reach onClassesPicked and triplet zone changes reach onPlotZonesPicked, while the 3D
 * view sends nothing back. A process-wide factory slot, empty until installZoneViewsFactory fills
 * it, decides what zoneViewsFactory hands out; when it is empty, makeStandardZoneViews is used.
 */
#include "pages/analyze/zoneselectorviews.h"

#include "pages/analyze/pendingplotpage.h"
#include "pages/analyze/zoneselector.h"
#include "visualization/dotplot3dwidget.h"
#include "visualization/dotplottripletholder.h"
#include "visualization/rosace.h"

#include "libutils/log.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

#include <utility>

namespace Korvan::Gui::Populations {

namespace {

// A function-local static, so the slot exists on first use whatever the order of static
// initialization; it starts as an empty std::function.
ZoneViewsFactory& installedFactory()
{
    static ZoneViewsFactory factory;
    return factory;
}

} // namespace

ZoneView makeRosaceView(ZoneSelector* selector)
{
    ZoneView view;
    // Parented to the selector, which therefore owns and deletes it.
    auto* rosace = new Visualization::Rosace(selector);
    rosace->setObjectName(QStringLiteral("zone_rosace"));
    view.widget = rosace;
    // Only display is set, so the selector forwards no chamber selection, axis or channel
    // configuration to the rosace. A list with any zone not below Rosace::zoneCount is dropped
    // whole with a warning and none of it is drawn; an empty list passes all_of and is displayed.
    view.display = [rosace](const LibLumet::ZoneContainer_t& zones) {
        // The rosace draws the eight zones of three channels, nothing beyond.
        if (std::all_of(zones.begin(), zones.end(), [](std::size_t zone) { return zone < Visualization::Rosace::zoneCount; }))
            rosace->display(zones);
        else
            LibUtils::log(L"The rosace cannot show zones beyond its eight", LibUtils::Severity::warning);
    };
    // onClassesPicked may also make these zones the positive list, unlike the 2D plots' picks.
    QObject::connect(rosace, &Visualization::Rosace::classesChanged, selector, &ZoneSelector::onClassesPicked);
    return view;
}

ZoneView makeTripletView(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector)
{
    auto* triplet = new DotplotTripletHolder(selector, false);
    triplet->setObjectName(QStringLiteral("zone_dotplot_triplet"));
    // The triplet reads from the data set, so it is initialized before any forwarding function can
    // reach it.
    triplet->initialize(dataSet);
    ZoneView view;
    view.widget = triplet;
    view.display = [triplet](const LibLumet::ZoneContainer_t& zones) { triplet->display(zones); };
    view.chamberSelection = [triplet](const QList<LibLumet::Index>& chambers, const QList<LibLumetQt::ExperimentMvc::RowId>& rows) {
        triplet->onChamberSelectionChanged(chambers, rows);
    };
    view.axis = [triplet](const QList<LibLumetQt::AxisParameter>& parameters) { triplet->onAxisUpdated(parameters); };
    view.channelConfiguration = [triplet](const QList<LibLumetQt::AxisParameter>& parameters) {
        triplet->processNewChannelConfiguration(parameters);
    };
    // The lambda drops the signal's two trailing size_t arguments, adapting it to
    // onPlotZonesPicked's single parameter.
    QObject::connect(triplet, &DotplotTripletHolder::zonesChanged, selector,
                     [selector](const LibLumet::ZoneContainer_t& zones, std::size_t, std::size_t) { selector->onPlotZonesPicked(zones); });
    return view;
}

ZoneView makeThreeDView(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector)
{
    // Without a display the 3D view cannot be drawn, and its offscreen surface outlives the window.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        ZoneView view;
        view.widget = new PendingPlotPage(QObject::tr("3D dot plot"), selector);
        view.widget->setObjectName(QStringLiteral("zone_dotplot_3d"));
        return view;
    }
    auto* threeD = new Dotplot3dWidget(dataSet, selector);
    ZoneView view;
    view.widget = threeD;
    // Displaying zones in the 3D view means selecting them there.
    view.display = [threeD](const LibLumet::ZoneContainer_t& zones) { threeD->selectZones(zones); };
    view.chamberSelection = [threeD](const QList<LibLumet::Index>& chambers, const QList<LibLumetQt::ExperimentMvc::RowId>& rows) {
        threeD->onChamberSelectionChanged(chambers, rows);
    };
    view.axis = [threeD](const QList<LibLumetQt::AxisParameter>& parameters) { threeD->updateAxis(parameters); };
    view.channelConfiguration = [threeD](const QList<LibLumetQt::AxisParameter>& parameters) {
        threeD->processNewChannelConfiguration(parameters);
    };
    return view;
}

ZoneViews makeStandardZoneViews(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector)
{
    // Braced initialization evaluates its elements left to right, so the rosace is built first,
    // then the triplet, then the 3D view.
    return {makeRosaceView(selector), makeTripletView(dataSet, selector), makeThreeDView(dataSet, selector)};
}

ZoneViewsFactory zoneViewsFactory()
{
    // An installed but empty std::function tests false, so it falls through to the standard views.
    if (installedFactory())
        return installedFactory();
    return makeStandardZoneViews;
}

ZoneViewsFactory installZoneViewsFactory(ZoneViewsFactory factory)
{
    // std::exchange hands back the previous factory; installing an empty one brings back the
    // standard views because the test above skips an empty slot.
    return std::exchange(installedFactory(), std::move(factory));
}

} // namespace Korvan::Gui::Populations
