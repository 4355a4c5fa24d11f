/*
 * Builds the per-colour-class point arrays of a 1D dot plot. classifier() takes one snapshot of
 * the channel's position, the zoning kind, the colour mode and the selected population's zones.
 * classify reads a chamber's channel values and a class for each droplet. place writes
 * QPointF(index, value) through one cursor per class, with indexes from indexOrder: sequential, or
 * shuffled by swap targets cached across calls. computeDataPoints drives extractChamberCurves with
 * these steps, starting each chamber at the running total of the chambers before it.
 */
#include "visualization/dotplots/dotplot1dextraction.h"

#include "visualization/dotplots/chambercolumns.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/categorycolor.h"
#include "liblumetqt/display/colormode.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/zoneddropletcolumns.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <variant>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// A draw in [0, m) from the next outputs of the generator, rejecting the uneven top of the range.
std::uint32_t uniformBelow(std::mt19937& generator, std::uint32_t m)
{
    // This is the largest 32-bit value, the top of mt19937's output range.
    constexpr std::uint32_t top = 4294967295U;
    for (;;) {
        const auto r = static_cast<std::uint32_t>(generator());
        // Values below (top/m)·m are accepted; the leftover partial bucket is rejected unless it
        // is full. For m = 3, top is exactly divisible, so only r = 4294967295 is drawn again.
        if (r / m < top / m || top % m == m - 1)
            return r % m;
    }
}

// Cumulated indexes are ints: a selection whose droplets go beyond that range is refused before
// anything is allocated.
void requireIntRange(std::size_t count, int start)
{
    (void)gsl::narrow<int>(gsl::narrow<std::int64_t>(count) + std::int64_t{start});
    (void)gsl::narrow<std::size_t>(start);
}

bool containsZone(const std::vector<std::size_t>& zones, std::size_t zone)
{
    return std::find(zones.begin(), zones.end(), zone) != zones.end();
}

} // namespace

Dotplot1dExtraction::Dotplot1dExtraction(const LibLumetQt::Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
    , m_highlight(LibLumetQt::InterfaceColors::orange)
{
    Expects(dataSet != nullptr);
}

std::vector<int> Dotplot1dExtraction::chamberOffsets(const std::vector<LibLumet::Index>& chambers) const
{
    // The counts 100 and 150 give {100, 250}. The sum is kept in 64 bits, and narrowing to int
    // throws when a total no longer fits.
    std::vector<int> totals;
    totals.reserve(chambers.size());
    std::uint64_t total = 0;
    for (const auto chamber : chambers) {
        total += LibLumetQt::Data::bufferedDropletCount(m_dataSet, chamber);
        totals.push_back(gsl::narrow<int>(total));
    }
    return totals;
}

CurveSet Dotplot1dExtraction::computeDataPoints(const std::vector<LibLumet::Index>& chambers,
                                                std::vector<int> runningTotals) const
{
    CurveSet points;
    computeDataPoints(chambers, std::move(runningTotals), points);
    return points;
}

void Dotplot1dExtraction::computeDataPoints(const std::vector<LibLumet::Index>& chambers,
                                            std::vector<int> runningTotals, CurveSet& points) const
{
    Expects(chambers.size() == runningTotals.size());
    if (!hasChannel()) {
        // Any earlier content of `points` is dropped, leaving empty curves.
        points = {};
        return;
    }
    // Chamber i starts where the chambers before it end.
    runningTotals.insert(runningTotals.begin(), 0);
    // One snapshot for the whole call, copied into the classify callback, so every chamber is
    // sorted against the same zoning and selection.
    const auto classes = classifier();
    extractChamberCurves(
        chambers, [this, classes](LibLumet::Index chamber, std::size_t) { return classify(chamber, classes); },
        [this, offsets = std::move(runningTotals)](LibLumet::Index, std::size_t position,
                                                  const ChamberClasses& chamberClasses, CurveCursors& cursors) {
            // `position` is the chamber's place in the selection, so offsets[position] is the
            // number of droplets in the chambers before it.
            place(offsets[position], chamberClasses, cursors);
        },
        points);
}

CurveSet Dotplot1dExtraction::chamberPoints(LibLumet::Index chamber, int offset) const
{
    const auto classes = classify(chamber, classifier());
    CurveSet points;
    CurveCursors cursors{};
    // Each class array is sized from the chamber's class counts and its cursor set at its start;
    // place then advances the cursors as it writes.
    for (std::size_t k = 0; k < colorClassCount; ++k) {
        points[k].resize(classes.sizes[k]);
        cursors[k] = points[k].data();
    }
    place(offset, classes, cursors);
    return points;
}

ChamberClasses Dotplot1dExtraction::classify(LibLumet::Index chamber, const Classifier& classes) const
{
    ChamberClasses result;
    const auto count = LibLumetQt::Data::bufferedDropletCount(m_dataSet, chamber);
    result.classOf.reserve(count);
    result.values.reserve(count);
    const auto& droplets = chamberColumns(m_dataSet, chamber);
    const std::uint64_t* values = channelValues(droplets.fields(), m_channel);
    for (std::size_t i = 0; i < droplets.size(); ++i) {
        // gsl::narrow throws for a value that does not survive the round trip to double.
        result.values.push_back(gsl::narrow<double>(values[i]));
        result.add(classes.classOf(droplets.zones()[i]));
    }
    return result;
}

void Dotplot1dExtraction::place(int offset, const ChamberClasses& classes,
                                CurveCursors& cursors) const
{
    Expects(offset >= 0);
    Expects(classes.values.size() == classes.classOf.size());
    // The k-th droplet goes to its class's cursor with x = order[k], so each class keeps droplet
    // order while x follows the chosen walk.
    const auto order = indexOrder(classes.classOf.size(), offset);
    for (std::size_t k = 0; k < order.size(); ++k)
        *cursors[classes.classOf[k]]++ = QPointF(order[k], classes.values[k]);
}

std::vector<int> Dotplot1dExtraction::indexOrder(std::size_t count, int start) const
{
    // Any display mode other than Shuffled numbers the droplets in sequence.
    if (m_displayMode == Shuffled)
        return shuffledOrder(count, start);
    requireIntRange(count, start);
    std::vector<int> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = start + static_cast<int>(i);
    return order;
}

std::vector<int> Dotplot1dExtraction::shuffledOrder(std::size_t count, int start)
{
    requireIntRange(count, start);
    std::vector<int> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = start + static_cast<int>(i);
    const auto targets = swapTargets(count);
    // Step 0 is skipped, since its only partner is itself. For start 10 and count 3 with targets 0
    // and 1: {10,11,12} becomes {11,10,12}, then {11,12,10}. Only the first `count` targets are
    // read.
    for (std::size_t i = 1; i < count; ++i) {
        const auto j = (*targets)[i];
        if (j != i)
            std::swap(order[i], order[j]);
    }
    return order;
}

std::shared_ptr<const std::vector<std::uint32_t>> Dotplot1dExtraction::swapTargets(std::size_t count)
{
    // Step i of the shuffle swaps element i with the one at the generator's next draw below i + 1;
    // the draws are the same for every count, so the steps of the largest count serve every
    // smaller one. Drawing them is most of a shuffle's cost, and every redraw shuffles every
    // chamber of every plot again.
    static std::mutex mutex;
    static std::shared_ptr<const std::vector<std::uint32_t>> drawn;
    const std::scoped_lock lock(mutex);
    // A cache that is too short is redrawn in full from seed 0. Its first entries equal the old
    // ones, so results for smaller counts don't change. Callers still holding the old vector keep
    // it alive through their shared_ptr.
    if (!drawn || drawn->size() < count) {
        auto targets = std::make_shared<std::vector<std::uint32_t>>(count);
        std::mt19937 generator(0);
        for (std::size_t i = 1; i < count; ++i)
            (*targets)[i] = uniformBelow(generator, gsl::narrow<std::uint32_t>(i + 1));
        drawn = std::move(targets);
    }
    return drawn;
}

std::size_t Dotplot1dExtraction::colorClassOf(const LibLumet::DropletWithZones& droplet) const
{
    // Each call gathers a fresh classifier, reading the data set again.
    return classifier().classOf(droplet.zones);
}

QColor Dotplot1dExtraction::curveColor(std::size_t colorClass) const
{
    return LibLumetQt::categoryColor1d(*m_dataSet, colorClass, m_channel, m_highlight);
}

bool Dotplot1dExtraction::hasChannel() const
{
    const auto channels = m_dataSet->channelIds();
    return std::find(channels.begin(), channels.end(), m_channel) != channels.end();
}

Dotplot1dExtraction::Classifier Dotplot1dExtraction::classifier() const
{
    Classifier classes;
    const auto channels = m_dataSet->channelIds();
    const auto found = std::find(channels.begin(), channels.end(), m_channel);
    classes.channelKnown = found != channels.end();
    // When the channel is missing, this equals the channel count. It is never used then, because
    // classOf returns 1 first.
    classes.channelPosition = static_cast<std::size_t>(found - channels.begin());
    classes.polygons = std::holds_alternative<LibLumetQt::Zoning::Polygons>(m_dataSet->experiment().temporaryZoning());
    classes.standard = m_dataSet->hasStandardChannels();
    classes.colorMode = m_colorMode;
    // Read here rather than through the model, which would try the lock the caller already holds.
    if (const auto* model = qobject_cast<const LibLumetQt::PopulationModel*>(m_dataSet->populationModel())) {
        const auto& selected = model->selectedPopulation();
        // A selection whose position is past the population count leaves selectedZones empty, so
        // no droplet reaches class 0 through the selection.
        if (selected && selected->position < m_dataSet->populationCount())
            classes.selectedZones = m_dataSet->population(*selected).zones;
    }
    return classes;
}

std::size_t Dotplot1dExtraction::Classifier::classOf(const LibLumet::DropletZoneList& zones) const
{
    // Under polygons, class 0 means the droplet lies in any zone of the selected population.
    if (polygons) {
        const bool selected = std::any_of(zones.begin(), zones.end(),
                                          [this](std::size_t zone) { return containsZone(selectedZones, zone); });
        return selected ? 0 : 1;
    }
    // Under thresholds a droplet lies in exactly one zone; none while the buffers still hold the
    // zones of a polygon zoning.
    if (!channelKnown || zones.empty())
        return 1;
    const std::size_t zone = zones.front();
    if (colorMode == LibLumetQt::ColorModes::PopulationSelection)
        return containsZone(selectedZones, zone) ? 0 : 1;
    // Bit channelPosition of the zone number tells whether the droplet is positive in this
    // channel. For position 1, zone 3 (binary 11) is positive and zone 1 is not.
    const bool positive = ((zone >> channelPosition) & 1U) != 0;
    if (standard) {
        if (colorMode == LibLumetQt::ColorModes::Full)
            return zone + 1 < colorClassCount ? zone + 1 : 1;
        // A positive droplet takes the class of the zone positive in this channel alone: position
        // 2 gives class 5, the class Full mode gives zone 4.
        return positive ? (std::size_t{1} << channelPosition) + 1 : 1;
    }
    // With non-standard channels there are only two classes: 2 for positive and 1 for negative.
    return positive ? 2 : 1;
}

} // namespace Korvan::Gui::Visualization::Dotplots
