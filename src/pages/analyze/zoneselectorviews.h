#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"

#include <QList>

#include <functional>

class QWidget;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Populations {

class ZoneSelector;

// One graphical tab of the zone selector: its widget (a child of the selector) and how the
// selector reaches it. A missing function means the view does not take that call.
struct ZoneView
{
    QWidget* widget = nullptr;
    std::function<void(const LibLumet::ZoneContainer_t&)> display;
    std::function<void(const QList<LibLumet::Index>&, const QList<LibLumetQt::ExperimentMvc::RowId>&)> chamberSelection;
    std::function<void(const QList<LibLumetQt::AxisParameter>&)> axis;
    std::function<void(const QList<LibLumetQt::AxisParameter>&)> channelConfiguration;
};

// The three plot tabs of the selector, in tab order after nothing but the list.
struct ZoneViews
{
    ZoneView rosace;
    ZoneView triplet;
    ZoneView threeD;
};

// Builds the views as children of the selector and connects their picks to the selector's
// onClassesPicked (rosace) and onPlotZonesPicked (2D plots).
using ZoneViewsFactory = std::function<ZoneViews(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector)>;

// The three-circle rosace, its picks connected to the selector.
ZoneView makeRosaceView(ZoneSelector* selector);

// The three 2D dot plots.
ZoneView makeTripletView(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector);
// The 3D dot-plot page; it needs a display to be built and destroyed safely.
ZoneView makeThreeDView(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector);

// The application's own views.
ZoneViews makeStandardZoneViews(LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector);

// The factory every selector built without one uses: the installed one, else the standard views.
ZoneViewsFactory zoneViewsFactory();
// Installs a factory for the selectors built from now on (tests, hosts that cannot draw in 3D) and
// returns the one it replaces; an empty one restores the standard views. GUI thread only.
ZoneViewsFactory installZoneViewsFactory(ZoneViewsFactory factory);

} // namespace Korvan::Gui::Populations
