/*
 * Adds draggable threshold lines to the basic 1D dot plot. showPoints removes the old lines, shows
 * the points and then builds one line per chamber from the chamber offsets. refreshThresholds
 * rebuilds them and places them at the zoning's thresholds after a full redraw, after the last
 * step of a stepped redraw and after an axis update. The lines report finished drags through
 * itemDoneBeingMoved to onThresholdsMoved, which writes the temporary zoning and the audit trail.
 * A change to either zoning only queues a redraw.
 */
#include "visualization/dotplots/dotplot1d.h"

#include "visualization/dotplots/redrawlog.h"

#include "libutils/log.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitemthreshold.h"

#include <gsl/narrow>

#include <algorithm>
#include <cmath>
#include <map>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// This places the lines above both dot layers, which sit at z 0 and 10.
constexpr double thresholdZ = 30.0;

bool mayAnalyse(const LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    return LibLumetQt::Data::isAllowed(dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

} // namespace

Dotplot1d::Dotplot1d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent)
    : BasicDotplot1d(dataSet, channel, parent)
{
    // Zoning signals request a redraw rather than redraw at once.
    const auto redrawLater = [this] { requestRedraw(); };
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningModified, this, redrawLater);
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningApplied, this, redrawLater);
    connect(this, &ZoningDotPlot::itemDoneBeingMoved, this, [this](const QList<ZoningEditor::PlotItemAbstract*>& items) {
        LibLumetGui::guardedCall(this, [&] { onThresholdsMoved(items); });
    });
}

Dotplot1d::~Dotplot1d() = default;

QString Dotplot1d::fileNamePrefix() const
{
    return QStringLiteral("dotplot1D_") + dataSet()->channelName(channel());
}

void Dotplot1d::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    BasicDotplot1d::updateAxis(parameters);
    LibLumetGui::guardedCall(this, [this] { refreshThresholds(); });
}

void Dotplot1d::onZoningSwitched()
{
    requestRedraw();
}

void Dotplot1d::forceRedraw()
{
    LibLumetGui::guardedCall(this, [this] { redraw(); });
}

void Dotplot1d::redraw()
{
    // One line per chamber is removed and placed again, each asking a replot.
    const ReplotHold hold(*this);
    BasicDotplot1d::redraw();
    try {
        // A failure while placing the lines is logged instead of thrown, so the points the base
        // redraw drew still stand.
        refreshThresholds();
    } catch (...) {
        logRedrawFailure(*this);
    }
}

bool Dotplot1d::redrawStep()
{
    const ReplotHold hold(*this);
    // While the base class has steps left, the lines are not touched.
    if (BasicDotplot1d::redrawStep())
        return true;
    // The lines of a redraw spread over turns are placed once it is shown.
    if (isDirty())
        return false;
    try {
        refreshThresholds();
    } catch (...) {
        logRedrawFailure(*this);
    }
    return false;
}

void Dotplot1d::showPoints(const std::vector<LibLumet::Index>& chambers, const std::vector<int>& offsets)
{
    // The old lines go before the points change, and new ones are built from the new offsets
    // afterwards.
    clearThresholds();
    BasicDotplot1d::showPoints(chambers, offsets);
    createThresholds(offsets);
}

void Dotplot1d::clearThresholds()
{
    for (auto* threshold : m_thresholds)
        removeItem(threshold);
    m_thresholds.clear();
}

void Dotplot1d::createThresholds(std::vector<int> offsets)
{
    // Prepending 0 makes line i span [offsets[i], offsets[i+1]]. For example, {100, 250} becomes
    // {0, 100, 250}, giving one line over 0–100 and one over 100–250.
    offsets.insert(offsets.begin(), 0);
    const auto& experiment = dataSet()->experiment();
    // A zoning without this channel (a plot not yet given the experiment's channels) shows no line.
    if (!LibLumetQt::Zoning::isThresholdZoning(experiment.appliedZoning()) ||
        !LibLumetQt::Zoning::answersThresholdOf(experiment.appliedZoning(), channel()) ||
        !LibLumetQt::Zoning::answersThresholdOf(experiment.temporaryZoning(), channel()))
        return;
    // Without the right to analyse, the lines only show the thresholds.
    const bool locked = !mayAnalyse(dataSet());
    const auto color = dataSet()->channelColor(channel());
    // The lines are created in selection order, so line i belongs to chamber i of the selection;
    // refresh and onThresholdsMoved rely on this.
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        auto* threshold = new ZoningEditor::PlotItemThreshold(this, static_cast<double>(i) * 10000.0, color,
                                                              Qt::Horizontal, locked);
        threshold->setExtent(offsets[i], offsets[i + 1]);
        threshold->setZ(thresholdZ);
        m_thresholds.push_back(threshold);
    }
}

void Dotplot1d::refreshThresholds()
{
    const auto chambers = chamberSelection();
    // Without existing lines, chambers or a selection, the lines are left as they are.
    if (m_thresholds.empty() || dataSet()->chamberCount() == 0 || chambers.empty())
        return;
    // The lines are removed before the lock is tried. When the lock can't be taken, the plot stays
    // without lines until a later refresh.
    clearThresholds();
    const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
    if (!locked)
        return;
    createThresholds(chamberOffsets(chambers));
    const auto& experiment = dataSet()->experiment();
    // The solid position comes from the temporary zoning and the reference value from the applied
    // zoning.
    for (std::size_t i = 0; i < m_thresholds.size() && i < chambers.size(); ++i) {
        m_thresholds[i]->setPosition(gsl::narrow<double>(
            LibLumetQt::Zoning::zoningThresholdOfChannel(experiment.temporaryZoning(), channel(), chambers[i])));
        m_thresholds[i]->setReferenceValue(gsl::narrow<double>(
            LibLumetQt::Zoning::zoningThresholdOfChannel(experiment.appliedZoning(), channel(), chambers[i])));
    }
}

void Dotplot1d::onThresholdsMoved(const QList<ZoningEditor::PlotItemAbstract*>& items)
{
    std::map<std::size_t, std::size_t> moved;
    // Moved items that are not this plot's lines are ignored.
    for (auto* item : items) {
        const auto found = std::find(m_thresholds.begin(), m_thresholds.end(), item);
        if (found == m_thresholds.end())
            continue;
        auto* threshold = *found;
        // A negative value is first pulled to 0, then clamped to the left axis interval and
        // rounded to a whole threshold.
        if (threshold->value() < 0)
            threshold->setPosition(0);
        const auto value = clampToAxisInterval(threshold->value(), QwtPlot::yLeft);
        // The map is keyed by line index, so each line is written once, in chamber order.
        moved[static_cast<std::size_t>(found - m_thresholds.begin())] =
            gsl::narrow<std::size_t>(static_cast<long long>(std::llround(value)));
    }
    if (moved.empty())
        return;
    // The lines are locked without the right; a drag that got through anyway writes nothing.
    if (!mayAnalyse(dataSet())) {
        LibUtils::log(L"Threshold not moved: permission denied", LibUtils::Severity::warning);
        // Rebuilding from the zoning puts the dragged lines back where the thresholds are.
        refreshThresholds();
        return;
    }
    const auto chambers = chamberSelection();
    auto& experiment = dataSet()->experiment();
    for (const auto& [position, value] : moved) {
        // at() throws when a line index no longer falls within the current selection.
        const auto chamber = chambers.at(position);
        LibLumetQt::Zoning::setZoningThreshold(experiment.temporaryZoning(), channel(), chamber, value);
        // Each moved line writes one audit entry with its chamber's new value.
        dataSet()->addAuditTrailEntry(L"Threshold of channel " + dataSet()->channelName(channel()).toStdWString() +
                                      L" for chamber " + experiment.chamber(chamber).displayName() +
                                      L" has a new position: " + std::to_wstring(value));
    }
}

} // namespace Korvan::Gui::Visualization::Dotplots
