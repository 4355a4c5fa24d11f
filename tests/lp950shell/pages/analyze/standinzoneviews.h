/*
 * A test double for the zone views a ZoneSelector builds. factory() gives each of the three views
 * a bare QWidget parented to the selector, plus callbacks that record every zone list displayed
 * and count the plot calls. clear() empties the display records but leaves the counters as they
 * are.
 */
#pragma once

#include "pages/analyze/zoneselector.h"

#include <QWidget>

#include <vector>

namespace Korvan::TestSupport {

// Plain widgets in place of the rosace, the 2D plots and the 3D page, recording what the zone
// selector shows on each.
struct StandInZoneViews
{
    std::vector<LibLumet::ZoneContainer_t> rosace;
    std::vector<LibLumet::ZoneContainer_t> triplet;
    std::vector<LibLumet::ZoneContainer_t> threeD;
    int chamberSelections = 0;
    int axisUpdates = 0;
    int channelConfigurations = 0;
    // Set to the owner each time the factory runs.
    Gui::Populations::ZoneSelector* selector = nullptr;

    void clear()
    {
        rosace.clear();
        triplet.clear();
        threeD.clear();
    }

    Gui::Populations::ZoneViewsFactory factory()
    {
        return [this](LibLumetQt::Data::ExperimentDataSet*, Gui::Populations::ZoneSelector* owner) {
            selector = owner;
            Gui::Populations::ZoneViews views;
            const auto recorder = [this](std::vector<LibLumet::ZoneContainer_t>& shown, QObject* parent) {
                Gui::Populations::ZoneView view;
                view.widget = new QWidget(static_cast<QWidget*>(parent));
                // Keeps a reference to one of this struct's vectors, so the struct must outlive
                // every selector built from its factory.
                view.display = [&shown](const LibLumet::ZoneContainer_t& zones) { shown.push_back(zones); };
                view.chamberSelection = [this](const auto&, const auto&) { ++chamberSelections; };
                view.axis = [this](const auto&) { ++axisUpdates; };
                view.channelConfiguration = [this](const auto&) { ++channelConfigurations; };
                return view;
            };
            views.rosace = recorder(rosace, owner);
            views.triplet = recorder(triplet, owner);
            views.threeD = recorder(threeD, owner);
            return views;
        };
    }
};

} // namespace Korvan::TestSupport
