/*
 * Draws the applied zoning's zones as clickable outlines over the 2D dot plot and keeps track of
 * which of them are selected. The outlines are rebuilt from the applied zoning in two cases: the
 * data set reports a zoning change, or the plot extracts its curves again. Each rebuild deletes
 * the old items, takes one chamber's shape for every defined zone and projects it onto the plot's
 * two channels. The selection exists only as the items' state: selectedZones reads it back, and a
 * click on an item emits zoneChanged. m_zoneItems maps zone id to item and is the only record of
 * the outlines.
 */
#include "visualization/dotplots/dotplot2dwithzones.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitemzone.h"

#include <gsl/assert>

#include <algorithm>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

namespace Zoning = LibLumetQt::Zoning;

// Shared by every outline that rebuildZoneItems creates.
const QColor zoneOutlineColor("#F4F4F4");

} // namespace

Dotplot2dWithZones::Dotplot2dWithZones(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel,
                                       std::uint64_t yChannel, QWidget* parent)
    : Dotplot2d(dataSet, xChannel, yChannel, parent, false)
{
    // Every outline is handled through the item editor built by Dotplot2d, so one must exist from
    // the start.
    Expects(itemEditor() != nullptr);
    // Queued: the rebuild runs later from the event loop, not from inside the emitter's
    // modification.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningModified, this, &Dotplot2dWithZones::rebuildZoneItems,
            Qt::QueuedConnection);
}

Dotplot2dWithZones::~Dotplot2dWithZones() = default;

void Dotplot2dWithZones::extractDataForCurves(const std::vector<LibLumet::Index>& chambers)
{
    Dotplot2d::extractDataForCurves(chambers);
    // A zone's shape is taken per chamber, so new curves, possibly for other chambers, need new
    // outlines.
    rebuildZoneItems();
}

LibLumet::ZoneContainer_t Dotplot2dWithZones::selectedZones() const
{
    // The map is walked in key order, so the result is ascending; display relies on this when it
    // compares with its sorted list.
    LibLumet::ZoneContainer_t zones;
    for (const auto& [zone, item] : m_zoneItems)
        if (item->state() == ZoningEditor::Selected)
            zones.push_back(zone);
    return zones;
}

void Dotplot2dWithZones::deleteZoneItems()
{
    for (auto& [zone, item] : m_zoneItems)
        removeItem(item);
    // The selection goes with the items, which is why rebuildZoneItems notes it before calling
    // this.
    m_zoneItems.clear();
}

void Dotplot2dWithZones::rebuildZoneItems()
{
    LibLumetGui::guardedCall(this, [this] {
        const auto channels = dataSet()->channelIds();
        const auto known = [&channels](std::uint64_t channel) {
            return std::find(channels.begin(), channels.end(), channel) != channels.end();
        };
        // A channel that has left the data set ends the rebuild before anything is deleted, so the
        // old outlines stay.
        if (!known(xChannel()) || !known(yChannel()))
            return;
        const auto noted = selectedZones();
        // Noted before the deletion, so that the selection can be put back after the rebuild.
        const auto notedCount = m_zoneItems.size();
        deleteZoneItems();

        const auto& applied = dataSet()->experiment().appliedZoning();
        const auto chambers = chamberSelection();
        // With no chambers, or with several chambers whose zone values aren't locked together, the
        // plot is left without outlines.
        if (dataSet()->chamberCount() == 0 || (chambers.size() > 1 && !Zoning::areValuesLockedTogether(applied)))
            return;
        const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
        // The old outlines are already gone, so a busy lock leaves the plot empty.
        if (!locked)
            return;
        // The first selected chamber, or chamber 0 when nothing is selected or the index is past
        // the data set's chambers; e.g. a selection {5} with 3 chambers draws chamber 0's shapes.
        const auto chamber = !chambers.empty() && chambers.front().position < dataSet()->chamberCount() ? chambers.front()
                                                                                                         : LibLumet::Index(0);
        for (const auto zone : Zoning::zoneIds(applied)) {
            if (!Zoning::isZoneDefined(applied, zone))
                continue;
            const auto shape = Zoning::zoneShape(applied, zone, chamber);
            const auto outline = Zoning::shapePolygon(*shape, xChannel(), yChannel());
            // A zone with no extent in these two channels gets no item.
            if (outline.isEmpty())
                continue;
            auto* item = new ZoningEditor::PlotItemZone(this, QList<QPointF>(outline.begin(), outline.end()), zoneOutlineColor);
            // Every check change reports the whole current selection together with the plot's
            // channels.
            connect(item, &ZoningEditor::PlotItemZone::checkStateModified, this,
                    [this] { emit zoneChanged(selectedZones(), xChannel(), yChannel()); });
            m_zoneItems[zone] = item;
        }
        // A rebuild that keeps the number of zones keeps the user's selection.
        if (m_zoneItems.size() == notedCount && !noted.empty()) {
            // Clears the new items first, so only the noted zones end up selected; noted zones
            // that no longer exist are skipped.
            unselectWithoutSignal();
            for (const auto zone : noted)
                if (const auto found = m_zoneItems.find(zone); found != m_zoneItems.end())
                    found->second->select();
        }
        replot();
    });
}

void Dotplot2dWithZones::unselectWithoutSignal()
{
    for (auto& [zone, item] : m_zoneItems)
        if (item->state() == ZoningEditor::Selected)
            item->unselect();
}

void Dotplot2dWithZones::unselectZones()
{
    LibLumetGui::guardedCall(this, [this] {
        unselectWithoutSignal();
        replot();
    });
}

void Dotplot2dWithZones::display(LibLumet::ZoneContainer_t zones)
{
    LibLumetGui::guardedCall(this, [&] {
        // Selecting a selected zone is refused by the item: each zone is selected once.
        std::sort(zones.begin(), zones.end());
        zones.erase(std::unique(zones.begin(), zones.end()), zones.end());
        // E.g. {3,1,3} becomes {1,3}; if {1,3} is already selected, nothing is unselected or
        // replotted.
        if (selectedZones() == zones)
            return;
        // This call is virtual: in Dotplot2dWithZonesAndPolygon it also removes the user polygon.
        // Zones that have no item are ignored below.
        unselectZones();
        for (const auto zone : zones)
            if (const auto found = m_zoneItems.find(zone); found != m_zoneItems.end() &&
                                                          found->second->state() != ZoningEditor::Selected)
                found->second->select();
        replot();
    });
}

void Dotplot2dWithZones::displayHelpPopup()
{
    LibLumetGui::dialogs().showHelp(this, {tr("Help for Dotplot2dWithZones"), tr("Help Popup for Dotplot2dWithZones")});
}

} // namespace Korvan::Gui::Visualization::Dotplots
