#pragma once

#include "liblumetqt/model/index.h"

#include "libutils/future.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QPointF>
#include <QVector>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots {

// The points of the nine colour classes of a dot plot: element k holds the points of class k.
inline constexpr std::size_t colorClassCount = 9;
using CurveSet = std::array<QVector<QPointF>, colorClassCount>;

// The colour class of every droplet of one chamber, in pipeline order, with the size of each class.
struct ChamberClasses
{
    std::vector<std::uint8_t> classOf;
    std::array<int, colorClassCount> sizes{};
    // What a plot read of each droplet while classifying it (a value, or two for a point), kept for
    // placing the droplets: a second walk through the chamber's pipeline costs more than the memory.
    std::vector<double> values;

    void add(std::size_t colorClass)
    {
        Expects(colorClass < colorClassCount);
        classOf.push_back(static_cast<std::uint8_t>(colorClass));
        ++sizes[colorClass];
    }
};

// Where a chamber writes its points: the next free point of each class.
using CurveCursors = std::array<QPointF*, colorClassCount>;

// The curve set of the chambers, class by class in the order of the list: class k holds the first
// chamber's points of class k, then the second's, and so on.
//
// Two rounds of one task per chamber on the private thread pool: classify(chamber, position in the
// list) gives the chamber's ChamberClasses; then, once every class has its final size,
// place(chamber, position, classes, cursors) writes each point at its class's cursor, advancing
// it. Every vector is thus allocated once, by the calling thread: growing vectors in all tasks at
// once costs more in memory mapping than the classification itself.
//
// The calling thread blocks until all tasks have finished; a task's exception is rethrown here
// once every task of its round has ended, so that none outlives the read lock its caller holds.
// Tasks read the data set without locking it.
//
// The curve set is written into `curves`, whose vectors keep their memory when they are no longer
// shared: a plot that hands back the same set on every redraw spares the system handing out and
// clearing tens of megabytes each time.
template <typename Classify, typename Place>
void extractChamberCurves(const std::vector<LibLumet::Index>& chambers, const Classify& classify, const Place& place,
                          CurveSet& curves)
{
    // Each task fills its own slot: results handed through futures would be copied, and they hold
    // a value per droplet.
    std::vector<ChamberClasses> classes(chambers.size());
    LibUtils::Futures::forEach(chambers.size(),
                       [&](std::size_t position) { classes[position] = classify(chambers[position], position); });

    std::vector<CurveCursors> cursors(chambers.size());
    for (std::size_t k = 0; k < colorClassCount; ++k) {
        std::int64_t total = 0;
        for (const auto& chamber : classes)
            total += chamber.sizes[k];
        curves[k].resize(gsl::narrow<int>(total));
        QPointF* next = curves[k].data();
        for (std::size_t c = 0; c < classes.size(); ++c) {
            cursors[c][k] = next;
            next += classes[c].sizes[k];
        }
    }

    LibUtils::Futures::forEach(chambers.size(), [&](std::size_t position) {
        auto chamberCursors = cursors[position];
        place(chambers[position], position, classes[position], chamberCursors);
    });
}

template <typename Classify, typename Place>
CurveSet extractChamberCurves(const std::vector<LibLumet::Index>& chambers, const Classify& classify, const Place& place)
{
    CurveSet curves;
    extractChamberCurves(chambers, classify, place, curves);
    return curves;
}

} // namespace Korvan::Gui::Visualization::Dotplots
