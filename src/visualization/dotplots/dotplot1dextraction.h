#pragma once

#include "visualization/dotplots/chambercurves.h"

#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"

#include <QColor>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::Dotplots {

// The points of a one-channel dot plot: x the droplet's cumulated index over the selected
// chambers (in pipeline order, or shuffled the same way on every redraw), y its fluorescence in the
// plot's channel, sorted into nine colour classes by the temporary zoning and the selected
// population. The 1D plots hold one and call it from their extractDataForCurves.
//
// Every operation reads the data set without locking it: the caller holds the read lock.
class Dotplot1dExtraction
{
public:
    enum DisplayMode { Shuffled = 0, Spatial = 1 };

    // Contract: a data set (not owned).
    explicit Dotplot1dExtraction(const LibLumetQt::Data::ExperimentDataSet* dataSet);

    void setChannel(std::uint64_t channel) { m_channel = channel; }
    std::uint64_t channel() const { return m_channel; }
    void setColorMode(int colorMode) { m_colorMode = colorMode; }
    int colorMode() const { return m_colorMode; }
    void setDisplayMode(int displayMode) { m_displayMode = displayMode; }
    int displayMode() const { return m_displayMode; }
    // The colour of the selected population's droplets.
    void setHighlightColor(const QColor& color) { m_highlight = color; }
    const QColor& highlightColor() const { return m_highlight; }

    // Per chamber, the total droplet count up to and including it. Throws gsl::narrowing_error
    // when a total exceeds the int range.
    std::vector<int> chamberOffsets(const std::vector<LibLumet::Index>& chambers) const;
    // One task per chamber, joined in selection order. Contract: as many running totals
    // (chamberOffsets) as chambers. Empty for a channel the experiment does not have (a plot made
    // before the experiment's channels are known).
    CurveSet computeDataPoints(const std::vector<LibLumet::Index>& chambers, std::vector<int> runningTotals) const;
    // The same into `points`, reusing their memory (see extractChamberCurves).
    void computeDataPoints(const std::vector<LibLumet::Index>& chambers, std::vector<int> runningTotals,
                           CurveSet& points) const;
    // The chamber's points, its droplets numbered from the offset on. Throws std::out_of_range
    // for a droplet without the plot's channel.
    CurveSet chamberPoints(LibLumet::Index chamber, int offset) const;
    // The cumulated indexes of a chamber's droplets in walk order.
    std::vector<int> indexOrder(std::size_t count, int start) const;
    // start, start + 1, ... shuffled by a Mersenne Twister seeded with 0: the same permutation for
    // the same count and start on every call.
    static std::vector<int> shuffledOrder(std::size_t count, int start);
    std::size_t colorClassOf(const LibLumet::DropletWithZones& droplet) const;
    QColor curveColor(std::size_t colorClass) const;

private:
    // What classifying needs, gathered once per chamber rather than for every droplet.
    struct Classifier
    {
        bool channelKnown = false;
        bool polygons = false;
        bool standard = false;
        int colorMode = 0;
        std::size_t channelPosition = 0;
        std::vector<std::size_t> selectedZones;

        std::size_t classOf(const LibLumet::DropletZoneList& zones) const;
    };
    Classifier classifier() const;
    ChamberClasses classify(LibLumet::Index chamber, const Classifier& classes) const;
    // Writes a classified chamber's points at the cursors of their classes, its droplets numbered
    // from the offset on.
    void place(int offset, const ChamberClasses& classes, CurveCursors& cursors) const;
    bool hasChannel() const;
    // The swap partner of every step of the shuffle of `count` elements (at least that many steps).
    static std::shared_ptr<const std::vector<std::uint32_t>> swapTargets(std::size_t count);

    const LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::uint64_t m_channel = 0;
    int m_colorMode = 0;
    int m_displayMode = Shuffled;
    QColor m_highlight;
};

} // namespace Korvan::Gui::Visualization::Dotplots
