#include "liblumetqt/statistics/populationseparability.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/zoning/zoneset.h"

#include <gsl/assert>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Data {

namespace {

enum Side : std::uint8_t { neither = 0, positive = 1, negative = 2 };

// What a walk needs of one population: the value columns of its channels and, per side, the
// droplets, the centre's sums (later the centre) and the sums of distances.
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
    // Per side (positive, negative).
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

// Every distinct zone list among a chamber's droplets, numbered, with every population's side
// for it, so that the walks look a droplet's sides up instead of judging its list again: 0 is the
// empty list, 1 + zone the list of that one zone (by far the most common), and longer lists take
// the next numbers as they first come.
class ZoneListClasses
{
public:
    ZoneListClasses(const std::vector<PopulationWalk>& walks, std::size_t zoneCount, const std::vector<LibLumet::DropletZoneList>& lists)
        : m_populations(walks.size())
        , m_sides((1 + zoneCount) * walks.size())
        , m_of(lists.size())
    {
        LibLumet::DropletZoneList list;
        for (std::size_t p = 0; p < walks.size(); ++p)
            m_sides[p] = walks[p].sideOf(list);
        for (std::size_t zone = 0; zone < zoneCount; ++zone) {
            list.assignOne(zone);
            for (std::size_t p = 0; p < walks.size(); ++p)
                m_sides[(1 + zone) * walks.size() + p] = walks[p].sideOf(list);
        }
        m_count = 1 + zoneCount;
        std::map<std::vector<std::uint32_t>, std::uint32_t> longer;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto& zones = lists[i];
            if (zones.empty()) {
                m_of[i] = 0;
            } else if (zones.size() == 1 && zones.front() < zoneCount) {
                m_of[i] = static_cast<std::uint32_t>(1 + zones.front());
            } else {
                const auto [found, added] = longer.try_emplace({zones.begin(), zones.end()}, static_cast<std::uint32_t>(m_count));
                if (added) {
                    ++m_count;
                    for (const auto& walk : walks)
                        m_sides.push_back(walk.sideOf(zones));
                }
                m_of[i] = found->second;
            }
        }
    }

    std::size_t count() const { return m_count; }
    // The class of droplet i's list.
    std::uint32_t of(std::size_t i) const { return m_of[i]; }
    const std::vector<std::uint32_t>& ofEach() const { return m_of; }
    // Every population's side for the lists of a class.
    const Side* sides(std::size_t list) const { return m_sides.data() + list * m_populations; }

private:
    std::size_t m_populations;
    std::size_t m_count = 0;
    std::vector<Side> m_sides;
    std::vector<std::uint32_t> m_of;
};

double keptIf(double value, bool keep)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & (std::uint64_t{0} - static_cast<std::uint64_t>(keep)));
}

// The values a chamber's walks read: its columns, a column of zeros standing for a channel it
// lacks, and whether every droplet must be checked for carrying its populations' channels.
struct ChamberValues
{
    ChamberValues(const LibLumet::DropletColumns& fields, const std::vector<PopulationWalk>& walks)
        : count(fields.size())
    {
        // A population's channel that the chamber lacks reads as zeros: a droplet on one of its
        // sides fails the first walk before its value is used.
        const bool anyLacking = std::any_of(walks.begin(), walks.end(), [&](const PopulationWalk& walk) {
            return std::find(walk.columns.begin(), walk.columns.end(), fields.channelCount()) != walk.columns.end();
        });
        lacking.assign(anyLacking ? fields.size() : 0, 0);
        columns.assign(fields.channelCount() + 1, lacking.data());
        for (std::size_t column = 0; column < fields.channelCount(); ++column)
            columns[column] = fields.column(column);
        checked = fields.ragged() || anyLacking;
        for (const auto& walk : walks)
            read.insert(read.end(), walk.columns.begin(), walk.columns.end());
        std::sort(read.begin(), read.end());
        read.erase(std::unique(read.begin(), read.end()), read.end());
    }

    std::size_t count;
    std::vector<std::uint64_t> lacking;
    std::vector<const std::uint64_t*> columns;
    // The columns that any population reads, ascending.
    std::vector<std::size_t> read;
    bool checked = false;
};

// First walk, droplet by droplet: each side's centre summed in doubles in droplet order.
void centresInDropletOrder(std::vector<PopulationWalk>& walks, const ZoneListClasses& classes, const LibLumet::DropletColumns& fields,
                           const ChamberValues& values)
{
    std::vector<double> point(values.columns.size(), 0.0);
    const std::size_t read = values.lacking.empty() ? fields.channelCount() : values.columns.size();
    for (std::size_t i = 0; i < values.count; ++i) {
        const Side* side = classes.sides(classes.of(i));
        if (values.checked) {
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
        for (std::size_t column = 0; column < read; ++column)
            point[column] = static_cast<double>(values.columns[column][i]);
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
}

// First walk from integer sums per class of zone list instead, over the columns read. Values are
// integers: while every sum stays below 2^53, each partial sum of the droplet-order walk in doubles
// is an exact integer too, so both give the same sums bit for bit, in any order. Returns the bits
// the largest value read takes, or nothing, the walks untouched, when they are too large for that.
std::optional<int> centresFromExactSums(std::vector<PopulationWalk>& walks, const ZoneListClasses& classes,
                                        const LibLumet::DropletColumns& fields, const ChamberValues& values)
{
    const std::size_t n = values.count;
    const std::size_t channels = fields.channelCount();
    std::vector<std::size_t> classCounts(classes.count(), 0);
    for (const auto list : classes.ofEach())
        ++classCounts[list];
    // A column at a time, each read once from start to end. Neighbouring droplets mostly share a
    // class: four interleaved copies of the sums keep each addition from waiting on the last.
    constexpr std::size_t copies = 4;
    const std::size_t stride = classes.count();
    std::vector<std::uint64_t> classSums(stride * channels, 0);
    std::vector<std::uint64_t> partial(stride * copies);
    const std::uint32_t* listOf = classes.ofEach().data();
    std::uint64_t allBits = 0;
    for (const auto column : values.read) {
        const std::uint64_t* value = values.columns[column];
        std::fill(partial.begin(), partial.end(), 0);
        std::uint64_t* first = partial.data();
        std::uint64_t* second = first + stride;
        std::uint64_t* third = second + stride;
        std::uint64_t* fourth = third + stride;
        std::size_t i = 0;
        for (; i + copies <= n; i += copies) {
            // Asked for well ahead, the values arrive while the sums go on.
            if (i % 8 == 0 && i + 128 < n)
                __builtin_prefetch(value + i + 128);
            const std::uint64_t a = value[i];
            const std::uint64_t b = value[i + 1];
            const std::uint64_t c = value[i + 2];
            const std::uint64_t d = value[i + 3];
            first[listOf[i]] += a;
            second[listOf[i + 1]] += b;
            third[listOf[i + 2]] += c;
            fourth[listOf[i + 3]] += d;
            allBits |= (a | b) | (c | d);
        }
        for (; i < n; ++i) {
            partial[listOf[i]] += value[i];
            allBits |= value[i];
        }
        std::uint64_t* sums = classSums.data() + column * stride;
        for (std::size_t c = 0; c < copies; ++c)
            for (std::size_t list = 0; list < stride; ++list)
                sums[list] += partial[c * stride + list];
    }
    // Every sum is at most n (2^b - 1) for values below 2^b.
    constexpr int exactBits = std::numeric_limits<double>::digits;
    const int valueBits = std::bit_width(allBits);
    if (valueBits > exactBits || n > (std::uint64_t{1} << exactBits) >> valueBits)
        return std::nullopt;

    for (std::size_t p = 0; p < walks.size(); ++p) {
        auto& walk = walks[p];
        for (std::size_t list = 0; list < classes.count(); ++list) {
            const Side side = classes.sides(list)[p];
            if (side == neither)
                continue;
            const std::size_t s = side == positive ? 0 : 1;
            walk.counts[s] += classCounts[list];
        }
        for (std::size_t k = 0; k < walk.columns.size(); ++k) {
            std::uint64_t sums[2] = {0, 0};
            const std::uint64_t* ofClass = classSums.data() + walk.columns[k] * classes.count();
            for (std::size_t list = 0; list < classes.count(); ++list) {
                const Side side = classes.sides(list)[p];
                if (side != neither)
                    sums[side == positive ? 0 : 1] += ofClass[list];
            }
            walk.centres[0][k] = static_cast<double>(sums[0]);
            walk.centres[1][k] = static_cast<double>(sums[1]);
        }
    }
    return valueBits;
}

// Two doubles, or their bits, in one vector register: an operation on it rounds each lane exactly
// as the same operation on one double does.
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::uint64_t __attribute__((vector_size(16)));

// A value column read as doubles. Values below 2^52 become the low bits of 2^52 in a double,
// two at a time, and 2^52 taken away leaves each exactly.
template <bool BelowTwoTo52>
void convert(const std::uint64_t* from, std::size_t count, double* to)
{
    std::size_t j = 0;
    if constexpr (BelowTwoTo52) {
        constexpr double twoTo52 = 0x1p52;
        const auto twoTo52Bits = std::bit_cast<std::uint64_t>(twoTo52);
        const PairBits exponent = {twoTo52Bits, twoTo52Bits};
        const Pair offset = {twoTo52, twoTo52};
        for (; j + 2 <= count; j += 2) {
            PairBits bits;
            std::memcpy(&bits, from + j, sizeof bits);
            const Pair pair = std::bit_cast<Pair>(bits | exponent) - offset;
            std::memcpy(to + j, &pair, sizeof pair);
        }
    }
    for (; j < count; ++j)
        to[j] = static_cast<double>(from[j]);
}

// Two populations with as many channels, one a lane of every vector; a population left without a
// partner shares its pair with itself, the second lane's terms all +0 and thrown away.
struct WalkPair
{
    std::size_t first = 0;
    std::size_t second = 0;
    bool alone = false;
};

std::vector<WalkPair> pairedByChannelCount(const std::vector<PopulationWalk>& walks)
{
    std::map<std::size_t, std::vector<std::size_t>> byCount;
    for (std::size_t p = 0; p < walks.size(); ++p)
        byCount[walks[p].columns.size()].push_back(p);
    std::vector<WalkPair> pairs;
    for (const auto& [count, members] : byCount) {
        for (std::size_t k = 0; k < members.size(); k += 2) {
            const bool alone = k + 1 == members.size();
            pairs.push_back({members[k], alone ? members[k] : members[k + 1], alone});
        }
    }
    return pairs;
}

// Second walk: the distances to the centres, every sum in droplet order. The chamber goes by
// blocks whose values, made doubles once, stay in the first-level cache for every population;
// two populations go at once, each in a lane of the vector registers that hold their running
// sums. A droplet off a side adds +0 to that side's sums, which leaves them as they are (every
// term is >= 0): the walk does not branch on a droplet's side.
template <bool BelowTwoTo52>
void spreadsByBlocks(std::vector<PopulationWalk>& walks, const ZoneListClasses& classes, const ChamberValues& values)
{
    constexpr std::size_t block = 256;

    const auto pairs = pairedByChannelCount(walks);
    // Per pair and class, the bits that keep a term on each side.
    std::vector<PairBits> onPositive(pairs.size() * classes.count());
    std::vector<PairBits> onNegative(pairs.size() * classes.count());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        for (std::size_t list = 0; list < classes.count(); ++list) {
            const Side* side = classes.sides(list);
            const auto bitsOf = [&](std::size_t p, Side wanted) { return std::uint64_t{0} - (side[p] == wanted); };
            const std::uint64_t secondLane = pairs[k].alone ? 0 : ~std::uint64_t{0};
            onPositive[k * classes.count() + list] = PairBits{bitsOf(pairs[k].first, positive), bitsOf(pairs[k].second, positive) & secondLane};
            onNegative[k * classes.count() + list] = PairBits{bitsOf(pairs[k].first, negative), bitsOf(pairs[k].second, negative) & secondLane};
        }
    }
    // Per pair: the positive spreads, negative spreads and separations.
    std::vector<Pair> sums(pairs.size() * 3, Pair{0, 0});

    std::vector<double> converted(values.columns.size() * block, 0.0);
    for (std::size_t start = 0; start < values.count; start += block) {
        const std::size_t m = std::min(block, values.count - start);
        for (const auto column : values.read) {
            convert<BelowTwoTo52>(values.columns[column] + start, m, converted.data() + column * block);
            // The next block's values, asked for now: the work on this block hides their wait.
            if (start + 2 * block <= values.count) {
                for (std::size_t j = 0; j < block; j += 8)
                    __builtin_prefetch(values.columns[column] + start + block + j);
            }
        }
        const std::uint32_t* listOf = classes.ofEach().data() + start;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const auto& first = walks[pairs[k].first];
            const auto& second = walks[pairs[k].second];
            const PairBits* positiveBits = onPositive.data() + k * classes.count();
            const PairBits* negativeBits = onNegative.data() + k * classes.count();
            Pair spread = sums[3 * k];
            Pair negativeSpread = sums[3 * k + 1];
            Pair separation = sums[3 * k + 2];
            const auto walk = [&](const auto& toPositive, const auto& toNegative) {
                for (std::size_t j = 0; j < m; ++j) {
                    const auto positiveDistance = std::bit_cast<PairBits>(toPositive(j));
                    const auto negativeDistance = std::bit_cast<PairBits>(toNegative(j));
                    const PairBits positives = positiveBits[listOf[j]];
                    const PairBits negatives = negativeBits[listOf[j]];
                    spread += std::bit_cast<Pair>(positiveDistance & positives);
                    negativeSpread += std::bit_cast<Pair>(negativeDistance & negatives);
                    separation += std::bit_cast<Pair>(positiveDistance & negatives);
                }
            };
            // In one channel a distance is the difference's magnitude: the square root of a
            // rounded square gives back exactly that in binary floating point (no square comes
            // near the range's ends here). The squares are summed from zero in channel order.
            const std::size_t d = first.columns.size();
            const auto valuesOf = [&](std::size_t channel) {
                return std::pair{converted.data() + first.columns[channel] * block, converted.data() + second.columns[channel] * block};
            };
            const auto centreOf = [&](std::size_t side, std::size_t channel) {
                return Pair{first.centres[side][channel], second.centres[side][channel]};
            };
            if (d == 1) {
                const auto [x, u] = valuesOf(0);
                const auto distanceTo = [x, u](Pair centre) {
                    constexpr std::uint64_t magnitudeBits = ~std::uint64_t{0} >> 1;
                    const PairBits magnitude = {magnitudeBits, magnitudeBits};
                    return [x, u, centre, magnitude](std::size_t j) {
                        return std::bit_cast<Pair>(std::bit_cast<PairBits>(Pair{x[j], u[j]} - centre) & magnitude);
                    };
                };
                walk(distanceTo(centreOf(0, 0)), distanceTo(centreOf(1, 0)));
            } else if (d == 2) {
                const auto [x, u] = valuesOf(0);
                const auto [y, v] = valuesOf(1);
                const auto distanceTo = [x, u, y, v](Pair centreX, Pair centreY) {
                    return [x, u, y, v, centreX, centreY](std::size_t j) {
                        const Pair dx = Pair{x[j], u[j]} - centreX;
                        const Pair dy = Pair{y[j], v[j]} - centreY;
                        const Pair squares = dx * dx + dy * dy;
                        return Pair{std::sqrt(squares[0]), std::sqrt(squares[1])};
                    };
                };
                walk(distanceTo(centreOf(0, 0), centreOf(0, 1)), distanceTo(centreOf(1, 0), centreOf(1, 1)));
            } else {
                const auto distanceTo = [&](std::size_t side) {
                    return [&, side](std::size_t j) {
                        Pair sum = {0, 0};
                        for (std::size_t channel = 0; channel < d; ++channel) {
                            const auto [x, u] = valuesOf(channel);
                            const Pair difference = Pair{x[j], u[j]} - centreOf(side, channel);
                            sum += difference * difference;
                        }
                        return Pair{std::sqrt(sum[0]), std::sqrt(sum[1])};
                    };
                };
                walk(distanceTo(0), distanceTo(1));
            }
            sums[3 * k] = spread;
            sums[3 * k + 1] = negativeSpread;
            sums[3 * k + 2] = separation;
        }
    }
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        for (std::size_t lane = 0; lane < (pairs[k].alone ? 1u : 2u); ++lane) {
            auto& walk = walks[lane == 0 ? pairs[k].first : pairs[k].second];
            walk.positiveSpread = sums[3 * k][lane];
            walk.negativeSpread = sums[3 * k + 1][lane];
            walk.separation = sums[3 * k + 2][lane];
        }
    }
}

std::vector<PopulationSeparability> separabilities(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                                   const std::vector<Population::Index>& populations,
                                                   const std::vector<std::vector<std::size_t>>& channels)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto& droplets = dataSet.pipeline().bufferModel().buffer(chamber.position).droplets();
    const auto& fields = droplets.fields();

    std::vector<PopulationWalk> walks;
    walks.reserve(populations.size());
    for (std::size_t p = 0; p < populations.size(); ++p) {
        const auto& definition = dataSet.population(populations[p]);
        PopulationWalk walk{ZoneSet(definition.zones), ZoneSet(definition.negativeZones)};
        walk.specificNegatives = definition.specificNegativeZones;
        for (const auto channel : channels[p])
            walk.columns.push_back(fields.columnOf(channel));
        for (auto& centre : walk.centres)
            centre.assign(walk.columns.size(), 0.0);
        walks.push_back(std::move(walk));
    }
    if (walks.empty())
        return {};
    const ChamberValues values(fields, walks);
    // The walks read the zone lists once and the value columns, never whole droplets.
    const ZoneListClasses classes(walks, dataSet.zoneCount(), droplets.zones());

    const auto valueBits = values.checked ? std::nullopt : centresFromExactSums(walks, classes, fields, values);
    if (!valueBits)
        centresInDropletOrder(walks, classes, fields, values);
    for (auto& walk : walks) {
        for (int s = 0; s < 2; ++s)
            for (auto& value : walk.centres[s])
                value /= static_cast<double>(walk.counts[s]);
    }
    if (valueBits && *valueBits <= 52)
        spreadsByBlocks<true>(walks, classes, values);
    else
        spreadsByBlocks<false>(walks, classes, values);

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

std::vector<std::vector<std::size_t>> populationChannelLists(const ExperimentDataSet& dataSet)
{
    std::vector<std::vector<std::size_t>> lists;
    lists.reserve(dataSet.populationCount());
    for (std::size_t p = 0; p < dataSet.populationCount(); ++p) {
        const auto channels = Zoning::populationChannels(dataSet.experiment().appliedZoning(), dataSet.population(Population::Index(p)));
        lists.emplace_back(channels.begin(), channels.end());
    }
    return lists;
}

PopulationSeparability populationSeparability(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                              Population::Index population)
{
    const auto channels = Zoning::populationChannels(dataSet.experiment().appliedZoning(), dataSet.population(population));
    return std::move(separabilities(dataSet, chamber, {population}, {{channels.begin(), channels.end()}}).front());
}

std::vector<PopulationSeparability> populationSeparabilities(const ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    return populationSeparabilities(dataSet, chamber, populationChannelLists(dataSet));
}

std::vector<PopulationSeparability> populationSeparabilities(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                                             const std::vector<std::vector<std::size_t>>& channels)
{
    Expects(channels.size() == dataSet.populationCount());
    std::vector<Population::Index> populations;
    for (std::size_t p = 0; p < dataSet.populationCount(); ++p)
        populations.emplace_back(p);
    return separabilities(dataSet, chamber, populations, channels);
}

} // namespace Korvan::LibLumetQt::Data
