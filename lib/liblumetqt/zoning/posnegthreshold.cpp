/*
 * Keeps one threshold per channel per chamber and turns a droplet's fluorescence into a zone
 * index, with one bit per channel. Thresholds are stored in a map ordered by channel id, so the
 * channel order, bit order and zone count all follow from it. Every mutator compares old and new
 * values first and fires the change signal only when something actually changed. Copying,
 * assignment and moving each treat the signal pointer differently, so connections survive moves
 * but not copies.
 */
#include "liblumetqt/zoning/posnegthreshold.h"

#include "liblumetqt/zoning/channelstate.h"
#include "liblumetqt/zoning/poweroftwo.h"

#include <QStringList>

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

namespace {
// Indexed by channel id in zoneName. For example, channel 5 gives "IR", and channel 9 gives
// "Ch9=".
constexpr std::array<const char*, 7> zoneLetters{"B", "T", "G", "Y", "R", "IR", "P"};
} // namespace

PosNegThreshold::PosNegThreshold()
    : PosNegThreshold({0, 1, 2}, 0, true)
{
}

PosNegThreshold::PosNegThreshold(const std::vector<std::size_t>& channels, std::size_t chamberCount, bool valuesLockedTogether)
    : m_chamberCount(chamberCount)
    , m_valuesLockedTogether(valuesLockedTogether)
    , m_changed(std::make_unique<ChangedSignal>())
{
    // A repeated channel id keeps a single entry. For example, channels {2, 0, 2} give two
    // channels and 4 zones, each channel starting at 0 in every chamber.
    for (const std::size_t channel : channels)
        m_thresholds.try_emplace(channel, chamberCount, std::size_t{0});
}

// The copy gets a new, empty signal, so slots connected to other stay with other.
PosNegThreshold::PosNegThreshold(const PosNegThreshold& other)
    : m_chamberCount(other.m_chamberCount)
    , m_valuesLockedTogether(other.m_valuesLockedTogether)
    , m_thresholds(other.m_thresholds)
    , m_changed(std::make_unique<ChangedSignal>())
{
}

PosNegThreshold::PosNegThreshold(PosNegThreshold&& other) noexcept = default;

PosNegThreshold& PosNegThreshold::operator=(const PosNegThreshold& other)
{
    // Equal values leave the target untouched, so no change is announced.
    if (this == &other || sameValues(other))
        return *this;
    m_chamberCount = other.m_chamberCount;
    m_valuesLockedTogether = other.m_valuesLockedTogether;
    m_thresholds = other.m_thresholds;
    emitChanged();
    return *this;
}

PosNegThreshold& PosNegThreshold::operator=(PosNegThreshold&& other)
{
    if (this == &other || sameValues(other))
        return *this;
    m_chamberCount = other.m_chamberCount;
    m_valuesLockedTogether = other.m_valuesLockedTogether;
    // The target keeps its own signal and connections. Only other's values move.
    m_thresholds = std::move(other.m_thresholds);
    emitChanged();
    return *this;
}

PosNegThreshold::~PosNegThreshold() = default;

bool PosNegThreshold::sameValues(const PosNegThreshold& other) const
{
    // Unlike operator==, this also compares the lock flag, so toggling only the flag still counts
    // as a change for assignment.
    return m_chamberCount == other.m_chamberCount && m_valuesLockedTogether == other.m_valuesLockedTogether
        && m_thresholds == other.m_thresholds;
}

void PosNegThreshold::emitChanged() const
{
    // A moved-from zoning has a null signal pointer until connectChanged recreates it.
    if (m_changed)
        (*m_changed)();
}

std::vector<std::size_t> PosNegThreshold::channels() const
{
    std::vector<std::size_t> ids;
    ids.reserve(m_thresholds.size());
    // Map order makes the ids ascending, and position i in this list is bit i of a zone index.
    for (const auto& entry : m_thresholds)
        ids.push_back(entry.first);
    return ids;
}

std::size_t PosNegThreshold::zoneCount() const
{
    return exactPowerOfTwo(m_thresholds.size());
}

std::vector<std::size_t> PosNegThreshold::zoneIds() const
{
    std::vector<std::size_t> ids(zoneCount());
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = i;
    return ids;
}

QString PosNegThreshold::zoneName(std::size_t zone) const
{
    Expects(zone < zoneCount());
    QStringList parts;
    // An id without a letter gets a "Ch" label rather than indexing past zoneLetters.
    for (const auto& [channel, state] : channelStatesFromZoneIndex(zone, channels())) {
        // Names are drawn in tables and legends: an id without a colour letter is named by its
        // number rather than ending the program there.
        const QString letter = channel < zoneLetters.size() ? QString::fromLatin1(zoneLetters[channel])
                                                            : QStringLiteral("Ch") + QString::number(channel) + QLatin1Char('=');
        parts << letter + (state == ChannelState::Positive ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return parts.join(QLatin1Char('-'));
}

bool PosNegThreshold::contains(std::size_t zone, LibLumet::Index chamber, const LibLumet::Droplet& droplet) const
{
    Expects(zone < zoneCount());
    // The zone bound is checked here, and everything else follows zoneOf, including its throws.
    return zoneOf(chamber, droplet) == zone;
}

std::size_t PosNegThreshold::zoneOf(LibLumet::Index chamber, const LibLumet::Droplet& droplet) const
{
    Expects(chamber.position < m_chamberCount);
    // This is the same limit as zoneCount, which cannot represent 2^64 zones.
    if (m_thresholds.size() >= 64)
        throw gsl::narrowing_error();

    // Both maps are ordered by channel id, so one merged walk finds every value.
    std::size_t zone = 0;
    std::size_t bit = 1;
    auto value = droplet.fluo.begin();
    const auto end = droplet.fluo.end();
    for (const auto& [channel, perChamber] : m_thresholds) {
        while (value != end && value->first < channel)
            ++value;
        // Channels the droplet has but the zoning lacks are skipped. A missing zoning channel
        // throws.
        if (value == end || value->first != channel)
            LibLumet::throwMissingFluorescence(channel);
        // A value equal to the threshold is positive. For example, threshold 500 and value 500 set
        // the bit.
        if (value->second >= perChamber[chamber.position])
            zone |= bit;
        bit <<= 1;
    }
    return zone;
}

void PosNegThreshold::zonesOf(LibLumet::Index chamber, const LibLumet::DropletColumns& droplets, std::span<LibLumet::DropletZoneList> zones) const
{
    // The lists must be preallocated, one per droplet, and every droplet must share the same
    // channels.
    Expects(zones.size() == droplets.size() && !droplets.ragged());
    // An empty chamber returns before the chamber bound is checked.
    if (droplets.empty())
        return;
    Expects(chamber.position < m_chamberCount);
    if (m_thresholds.size() >= 64)
        throw gsl::narrowing_error();
    struct Decision
    {
        const std::uint64_t* values;
        std::size_t threshold;
    };
    std::vector<Decision> decisions;
    decisions.reserve(m_thresholds.size());
    for (const auto& [channel, perChamber] : m_thresholds) {
        const auto column = droplets.columnOf(channel);
        // columnOf reports an absent channel as channelCount(). The lookup happens before any list
        // is written.
        if (column == droplets.channelCount())
            LibLumet::throwMissingFluorescence(channel);
        decisions.push_back({droplets.column(column), perChamber[chamber.position]});
    }
    // A block of zone indices built channel by channel, so that each pass reads one column.
    constexpr std::size_t block = 1024;
    std::array<std::uint64_t, block> zone;
    for (std::size_t start = 0; start < droplets.size(); start += block) {
        // The last block may be partial. For example, 2500 droplets run as blocks of 1024, 1024
        // and 452.
        const auto count = std::min(block, droplets.size() - start);
        // The array is reused across blocks, so earlier bits must be cleared.
        zone.fill(0);
        unsigned bit = 0;
        for (const auto& decision : decisions) {
            const std::uint64_t* values = decision.values + start;
            for (std::size_t i = 0; i < count; ++i)
                zone[i] |= static_cast<std::uint64_t>(values[i] >= decision.threshold) << bit;
            ++bit;
        }
        for (std::size_t i = 0; i < count; ++i)
            zones[start + i].assignOne(zone[i]);
    }
}

std::map<std::size_t, std::size_t> PosNegThreshold::thresholds(LibLumet::Index chamber) const
{
    Expects(chamber.position < m_chamberCount);
    std::map<std::size_t, std::size_t> result;
    for (const auto& [channel, perChamber] : m_thresholds)
        result.emplace_hint(result.end(), channel, perChamber[chamber.position]);
    return result;
}

void PosNegThreshold::setThreshold(std::size_t channel, LibLumet::Index chamber, std::size_t threshold)
{
    const auto found = m_thresholds.find(channel);
    Expects(found != m_thresholds.end());
    Expects(chamber.position < m_chamberCount);
    auto& perChamber = found->second;
    // When locked, the chamber argument is only checked, and the value goes to every chamber of
    // the channel.
    if (m_valuesLockedTogether) {
        if (std::all_of(perChamber.begin(), perChamber.end(), [&](std::size_t v) { return v == threshold; }))
            return;
        std::fill(perChamber.begin(), perChamber.end(), threshold);
    } else {
        if (perChamber[chamber.position] == threshold)
            return;
        perChamber[chamber.position] = threshold;
    }
    emitChanged();
}

void PosNegThreshold::setThresholdForAllChambers(std::size_t channel, std::size_t threshold)
{
    const auto found = m_thresholds.find(channel);
    Expects(found != m_thresholds.end());
    auto& perChamber = found->second;
    // This ignores the lock flag and takes no chamber. With zero chambers, all_of is true, so
    // nothing is set and nothing is emitted.
    if (std::all_of(perChamber.begin(), perChamber.end(), [&](std::size_t v) { return v == threshold; }))
        return;
    std::fill(perChamber.begin(), perChamber.end(), threshold);
    emitChanged();
}

void PosNegThreshold::setValuesLockedTogether(bool locked)
{
    bool changed = m_valuesLockedTogether != locked;
    m_valuesLockedTogether = locked;
    // Both locking and unlocking set each channel's chambers to its first chamber's value. The
    // signal fires if the flag or any value changed.
    for (auto& [channel, perChamber] : m_thresholds) {
        if (perChamber.empty())
            continue;
        const std::size_t first = perChamber.front();
        for (std::size_t& value : perChamber) {
            changed = changed || value != first;
            value = first;
        }
    }
    if (changed)
        emitChanged();
}

void PosNegThreshold::addChambers(std::size_t count)
{
    if (count == 0)
        return;
    for (auto& [channel, perChamber] : m_thresholds) {
        // New chambers copy the last chamber's threshold, or 0 when there is none.
        const std::size_t value = perChamber.empty() ? 0 : perChamber.back();
        perChamber.insert(perChamber.end(), count, value);
    }
    m_chamberCount += count;
    emitChanged();
}

void PosNegThreshold::removeChamber(LibLumet::Index chamber)
{
    Expects(chamber.position < m_chamberCount);
    // The position must fit int32 for the iterator offset. Later chambers then shift down by one.
    const auto position = gsl::narrow<std::int32_t>(chamber.position);
    for (auto& [channel, perChamber] : m_thresholds)
        perChamber.erase(perChamber.begin() + position);
    --m_chamberCount;
    emitChanged();
}

ZoneShapePtr PosNegThreshold::zoneBox(std::size_t zone, LibLumet::Index chamber) const
{
    Expects(zone < zoneCount());
    Expects(chamber.position < m_chamberCount);
    const std::size_t top = fluorescenceRangeTop();
    RangeBox box;
    for (const auto& [channel, state] : channelStatesFromZoneIndex(zone, channels())) {
        // The channel ids come from channels(), so at() always finds them.
        const std::size_t threshold = m_thresholds.at(channel)[chamber.position];
        box.ranges[channel] = state == ChannelState::Positive ? std::pair{threshold, top} : std::pair{std::size_t{0}, threshold};
    }
    return std::make_unique<ZoneShape>(std::move(box));
}

boost::signals2::connection PosNegThreshold::connectChanged(const std::function<void()>& slot)
{
    // This recreates the signal that a move took away, so a moved-from zoning can be connected
    // again.
    if (!m_changed)
        m_changed = std::make_unique<ChangedSignal>();
    return m_changed->connect(slot);
}

bool operator==(const PosNegThreshold& a, const PosNegThreshold& b)
{
    return a.m_chamberCount == b.m_chamberCount && a.m_thresholds == b.m_thresholds;
}

} // namespace Korvan::LibLumetQt::Zoning
