#include "liblumetqt/statistics/populationseparability.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/zoning/zoneset.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Data {

namespace {

enum Side : std::uint8_t { neither = 0, positive = 1, negative = 2 };

// What a walk needs of one population: the value columns of its channels and, per side, the
// running sums in droplet order.
struct PopulationWalk
{
    PopulationWalk(ZoneSet positives, ZoneSet negatives)
        : positiveZones(std::move(positives))
        , negativeZones(std::move(negatives))
    {
    }

    std::vector<std::size_t> columns;
    ZoneSet positiveZones;
    ZoneSet negativeZones;
    bool specificNegatives = false;
    // Per side (positive, negative): droplets, then the centre's sums (later the centre).
    std::size_t counts[2] = {0, 0};
    std::vector<double> centres[2];
    double positiveSpread = 0;
    double negativeSpread = 0;
    double separation = 0;

    Side sideOf(const LibLumet::DropletZoneList& zones) const
    {
        if (positiveZones.intersects(zones))
            return positive;
        if (!specificNegatives || negativeZones.intersects(zones))
            return negative;
        return neither;
    }
};

// The side of every population for a droplet's zone list. Lists of one zone, by far the most
// common, and the empty list are looked up in a table made once per chamber; longer lists are
// judged as they come.
class SideTable
{
public:
    SideTable(const std::vector<PopulationWalk>& walks, std::size_t zoneCount)
        : m_walks(walks)
        , m_single(zoneCount * walks.size())
        , m_empty(walks.size())
        , m_scratch(walks.size())
    {
        LibLumet::DropletZoneList list;
        for (std::size_t p = 0; p < walks.size(); ++p)
            m_empty[p] = walks[p].sideOf(list);
        for (std::size_t zone = 0; zone < zoneCount; ++zone) {
            list.assignOne(zone);
            for (std::size_t p = 0; p < walks.size(); ++p)
                m_single[zone * walks.size() + p] = walks[p].sideOf(list);
        }
    }

    const Side* of(const LibLumet::DropletZoneList& zones)
    {
        if (zones.empty())
            return m_empty.data();
        if (zones.size() == 1 && zones.front() * m_walks.size() < m_single.size())
            return m_single.data() + zones.front() * m_walks.size();
        for (std::size_t p = 0; p < m_walks.size(); ++p)
            m_scratch[p] = m_walks[p].sideOf(zones);
        return m_scratch.data();
    }

private:
    const std::vector<PopulationWalk>& m_walks;
    std::vector<Side> m_single;
    std::vector<Side> m_empty;
    std::vector<Side> m_scratch;
};

std::vector<PopulationSeparability> separabilities(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                                   const std::vector<Population::Index>& populations)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto& droplets = dataSet.pipeline().bufferModel().buffer(chamber.position).droplets();
    const auto& fields = droplets.fields();
    const auto& zoneLists = droplets.zones();

    std::vector<PopulationWalk> walks;
    walks.reserve(populations.size());
    for (const auto population : populations) {
        const auto& definition = dataSet.population(population);
        PopulationWalk walk{ZoneSet(definition.zones), ZoneSet(definition.negativeZones)};
        walk.specificNegatives = definition.specificNegativeZones;
        for (const auto channel : Zoning::populationChannels(dataSet.experiment().appliedZoning(), definition))
            walk.columns.push_back(fields.columnOf(channel));
        for (auto& centre : walk.centres)
            centre.assign(walk.columns.size(), 0.0);
        walks.push_back(std::move(walk));
    }
    // A population's channel that the chamber lacks reads as zeros: a droplet on one of its
    // sides fails below before its value is used.
    const bool anyLacking = std::any_of(walks.begin(), walks.end(), [&](const PopulationWalk& walk) {
        return std::find(walk.columns.begin(), walk.columns.end(), fields.channelCount()) != walk.columns.end();
    });
    const std::vector<std::uint64_t> lacking(anyLacking ? fields.size() : 0, 0);
    std::vector<const std::uint64_t*> values(fields.channelCount() + 1, lacking.data());
    for (std::size_t column = 0; column < fields.channelCount(); ++column)
        values[column] = fields.column(column);
    const bool checked = fields.ragged() || !lacking.empty();
    SideTable sides(walks, dataSet.zoneCount());

    // Both walks read the zone lists and the value columns, never whole droplets, and sum every
    // population's terms in droplet order. A droplet off a side adds +0 to that side's sums, which
    // leaves them as they are (every term is >= 0): the walks do not branch on a droplet's side.
    std::vector<double> point(values.size(), 0.0);
    const std::size_t read = lacking.empty() ? fields.channelCount() : values.size();
    const auto readPoint = [&](std::size_t i) {
        for (std::size_t column = 0; column < read; ++column)
            point[column] = static_cast<double>(values[column][i]);
    };
    const auto keptIf = [](double value, bool keep) {
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & (std::uint64_t{0} - static_cast<std::uint64_t>(keep)));
    };

    // First walk: each side's centre.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Side* side = sides.of(zoneLists[i]);
        if (checked) {
            for (std::size_t p = 0; p < walks.size(); ++p) {
                if (side[p] == neither)
                    continue;
                for (const auto column : walks[p].columns) {
                    // As a droplet's own lookup fails for a channel it lacks.
                    if (column == fields.channelCount() || !fields.carries(i, column))
                        throw std::out_of_range("FluorescenceMap::at: no such channel");
                }
            }
        }
        readPoint(i);
        for (std::size_t p = 0; p < walks.size(); ++p) {
            auto& walk = walks[p];
            const bool onPositive = side[p] == positive;
            const bool onNegative = side[p] == negative;
            for (std::size_t k = 0; k < walk.columns.size(); ++k) {
                const double value = point[walk.columns[k]];
                walk.centres[0][k] += keptIf(value, onPositive);
                walk.centres[1][k] += keptIf(value, onNegative);
            }
            walk.counts[0] += onPositive;
            walk.counts[1] += onNegative;
        }
    }
    for (auto& walk : walks) {
        for (int s = 0; s < 2; ++s)
            for (auto& value : walk.centres[s])
                value /= static_cast<double>(walk.counts[s]);
    }

    // Second walk: the distances to the centres. In one channel a distance is the difference's
    // magnitude: the square root of a rounded square gives back exactly that in binary floating
    // point (no square comes near the range's ends here).
    const auto distance = [&](const PopulationWalk& walk, const std::vector<double>& centre) {
        if (centre.size() == 1)
            return std::abs(point[walk.columns[0]] - centre[0]);
        double sum = 0;
        for (std::size_t k = 0; k < centre.size(); ++k) {
            const double difference = point[walk.columns[k]] - centre[k];
            sum += difference * difference;
        }
        return std::sqrt(sum);
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Side* side = sides.of(zoneLists[i]);
        readPoint(i);
        for (std::size_t p = 0; p < walks.size(); ++p) {
            auto& walk = walks[p];
            const bool onPositive = side[p] == positive;
            const bool onNegative = side[p] == negative;
            const double toPositive = distance(walk, walk.centres[0]);
            const double toNegative = distance(walk, walk.centres[1]);
            walk.positiveSpread += keptIf(toPositive, onPositive);
            walk.negativeSpread += keptIf(toNegative, onNegative);
            walk.separation += keptIf(toPositive, onNegative);
        }
    }

    std::vector<PopulationSeparability> results;
    results.reserve(walks.size());
    for (auto& walk : walks) {
        const std::size_t d = walk.columns.size();
        // A population without channels has no points on either side.
        const std::size_t positives = d == 0 ? 0 : walk.counts[0];
        const std::size_t negatives = d == 0 ? 0 : walk.counts[1];
        PopulationSeparability result;
        if (positives > 0)
            result.positiveMeans = walk.centres[0];
        if (negatives > 0)
            result.negativeMeans = walk.centres[1];
        const auto p = static_cast<double>(positives);
        const auto q = static_cast<double>(negatives);
        const double positiveSpread = walk.positiveSpread / p;
        const double negativeSpread = walk.negativeSpread / q;
        const double separation = walk.separation / q;
        result.positiveStandardDeviation = positives < 2 ? nan : std::sqrt(p / (p - 1)) * positiveSpread;
        result.negativeStandardDeviation = negatives < 2 ? nan : std::sqrt(q / (q - 1)) * negativeSpread;
        result.separability = (d == 0 || positives < 2 || negatives < 2)
                                  ? nan
                                  : separation / (result.positiveStandardDeviation + result.negativeStandardDeviation);
        results.push_back(std::move(result));
    }
    return results;
}

} // namespace

PopulationSeparability populationSeparability(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                              Population::Index population)
{
    return std::move(separabilities(dataSet, chamber, {population}).front());
}

std::vector<PopulationSeparability> populationSeparabilities(const ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    std::vector<Population::Index> populations;
    for (std::size_t p = 0; p < dataSet.populationCount(); ++p)
        populations.emplace_back(p);
    return separabilities(dataSet, chamber, populations);
}

} // namespace Korvan::LibLumetQt::Data
