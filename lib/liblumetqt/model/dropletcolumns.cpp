/*
 * Keeps a chamber's droplets as columns in one allocation: one column of 64-bit values per
 * channel, each capacity long, followed by the x and then the y coordinates as 32-bit integers.
 * The capacity is fixed at allocation; push_back, appendPosition and appendGathered fill slots in
 * order, and operator[] rebuilds Droplet objects on demand. The first droplet that lacks a channel
 * switches the columns to ragged mode, where a 16-bit mask per droplet records which columns hold
 * its values.
 */
#include "liblumetqt/model/dropletcolumns.h"

#include <gsl/assert>

#include <algorithm>
#include <bitset>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::LibLumet {

namespace {

// Words of 64 bits for the positions of `capacity` droplets (two 32-bit values each).
constexpr std::size_t positionWords(std::size_t capacity)
{
    // Two 32-bit values per droplet fill one 64-bit word, so 1000 droplets need 1000 words.
    return capacity;
}

} // namespace

DropletColumns::DropletColumns(std::vector<std::uint8_t> channels, size_type capacity)
    : m_channels(std::move(channels))
{
    if (m_channels.size() > maxChannels)
        throw std::invalid_argument("droplets of one chamber carry more than " + std::to_string(maxChannels) + " channels");
    // Ascending, distinct channels let columnOf use a binary search and let push_back match a
    // droplet's channels in one forward walk.
    if (!std::ranges::is_sorted(m_channels) || std::ranges::adjacent_find(m_channels) != m_channels.end())
        throw std::invalid_argument("droplet channels must be ascending and distinct");
    allocate(capacity);
}

DropletColumns::DropletColumns(const std::vector<Droplet>& droplets)
{
    // Takes the union of channel ids over all droplets: droplets carrying {0, 2} and {0} give
    // columns 0 and 2, and the second droplet then makes the columns ragged.
    std::bitset<FluorescenceMap::maxChannelId + 1> seen;
    for (const auto& droplet : droplets) {
        for (const auto& [channel, value] : droplet.fluo)
            seen.set(channel);
    }
    std::vector<std::uint8_t> channels;
    for (std::size_t channel = 0; channel < seen.size(); ++channel) {
        if (seen.test(channel))
            channels.push_back(static_cast<std::uint8_t>(channel));
    }
    *this = DropletColumns(std::move(channels), droplets.size());
    for (const auto& droplet : droplets)
        push_back(droplet);
}

DropletColumns::DropletColumns(const DropletColumns& other)
    : m_channels(other.m_channels)
    , m_present(other.m_present)
    , m_ragged(other.m_ragged)
{
    // Sized to the source's droplet count, not its capacity, so the copy has no room left for
    // appends.
    allocate(other.m_size);
    m_size = other.m_size;
    for (size_type c = 0; c < channelCount(); ++c)
        std::copy_n(other.column(c), m_size, column(c));
    std::copy_n(other.m_x, m_size, m_x);
    std::copy_n(other.m_y, m_size, m_y);
}

DropletColumns::DropletColumns(DropletColumns&& other) noexcept
    : m_channels(std::move(other.m_channels))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_values(std::move(other.m_values))
    , m_x(std::exchange(other.m_x, nullptr))
    , m_y(std::exchange(other.m_y, nullptr))
    , m_present(std::move(other.m_present))
    , m_ragged(std::exchange(other.m_ragged, false))
{
}

DropletColumns& DropletColumns::operator=(const DropletColumns& other)
{
    if (this != &other)
        *this = DropletColumns(other);
    return *this;
}

DropletColumns& DropletColumns::operator=(DropletColumns&& other) noexcept
{
    m_channels = std::move(other.m_channels);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_values = std::move(other.m_values);
    m_x = std::exchange(other.m_x, nullptr);
    m_y = std::exchange(other.m_y, nullptr);
    m_present = std::move(other.m_present);
    m_ragged = std::exchange(other.m_ragged, false);
    return *this;
}

void DropletColumns::allocate(size_type capacity)
{
    m_capacity = capacity;
    m_size = 0;
    // With 3 channels and capacity 100: 300 words of values, then 100 words for the 100 x and 100
    // y values.
    const auto words = channelCount() * capacity + positionWords(capacity);
    // Left uninitialised: every droplet appended writes its own fields.
    m_values = words == 0 ? nullptr : std::unique_ptr<std::uint64_t[]>(new std::uint64_t[words]);
    m_x = reinterpret_cast<std::int32_t*>(m_values.get() + channelCount() * capacity);
    m_y = m_x + capacity;
    if (m_ragged)
        m_present.reserve(capacity);
}

void DropletColumns::makeRagged()
{
    if (m_ragged)
        return;
    m_ragged = true;
    m_present.reserve(m_capacity);
    // Droplets already stored carried every channel, so each gets the low channelCount bits set:
    // with 3 channels, 0b111.
    m_present.assign(m_size, static_cast<std::uint16_t>((1U << channelCount()) - 1));
}

void DropletColumns::clear()
{
    // Keeps the allocation, capacity and ragged mode; only the count and the masks are reset.
    m_size = 0;
    m_present.clear();
}

DropletColumns::size_type DropletColumns::columnOf(std::size_t channel) const
{
    const auto found = std::ranges::lower_bound(m_channels, channel, {}, [](std::uint8_t c) { return std::size_t{c}; });
    // Returns channelCount() when the channel is absent: with columns {0, 2, 5}, channel 2 gives 1
    // and channel 3 gives 3.
    if (found == m_channels.end() || *found != channel)
        return channelCount();
    return static_cast<size_type>(found - m_channels.begin());
}

Droplet DropletColumns::operator[](size_type i) const
{
    if (m_ragged) {
        Droplet droplet;
        droplet.x = m_x[i];
        droplet.y = m_y[i];
        for (size_type c = 0; c < channelCount(); ++c) {
            if (carries(i, c))
                droplet.fluo.emplace_hint(droplet.fluo.end(), m_channels[c], m_values[c * m_capacity + i]);
        }
        return droplet;
    }
    // Every droplet carries every channel: the map's keys are those of the previous read on this
    // thread, most often, so only the values are written. Inserting key by key would search the
    // map at each channel, and pipelines read every droplet of a run this way.
    thread_local std::vector<std::uint8_t> keysOfPrototype;
    thread_local Droplet prototype;
    if (keysOfPrototype != m_channels) {
        prototype.fluo.clear();
        for (const auto channel : m_channels)
            prototype.fluo.emplace_hint(prototype.fluo.end(), channel, 0);
        keysOfPrototype = m_channels;
    }
    Droplet droplet = prototype;
    droplet.x = m_x[i];
    droplet.y = m_y[i];
    // A droplet's values lie capacity words apart; the walk relies on the map visiting its keys in
    // column order, so each entry takes the next column's value.
    const std::uint64_t* value = m_values.get() + i;
    for (auto&& entry : droplet.fluo) {
        entry.second = *value;
        value += m_capacity;
    }
    return droplet;
}

Droplet DropletColumns::at(size_type i) const
{
    if (i >= m_size)
        throw std::out_of_range("DropletColumns::at: no droplet " + std::to_string(i));
    return (*this)[i];
}

void DropletColumns::appendPosition(std::int32_t x, std::int32_t y)
{
    m_x[m_size] = x;
    m_y[m_size] = y;
    // In ragged mode the droplet is marked as carrying every channel, although no column slot is
    // written here.
    if (m_ragged)
        m_present.push_back(static_cast<std::uint16_t>((1U << channelCount()) - 1));
    ++m_size;
}

void DropletColumns::push_back(const Droplet& droplet)
{
    const auto i = m_size;
    const auto count = channelCount();
    std::uint16_t carried = 0;
    size_type c = 0;
    for (const auto& [channel, value] : droplet.fluo) {
        // The column index only moves forward, so the droplet's channels must come in ascending
        // order; an unknown channel throws before the size grows.
        while (c < count && m_channels[c] < channel)
            ++c;
        if (c == count || m_channels[c] != channel)
            throw std::invalid_argument("a droplet carries channel " + std::to_string(channel) + ", which its chamber lacks");
        m_values[c * m_capacity + i] = value;
        carried = static_cast<std::uint16_t>(carried | (1U << c));
    }
    // makeRagged runs before the count grows, so its full masks cover only earlier droplets and
    // this one gets its own mask below.
    if (droplet.fluo.size() != count)
        makeRagged();
    m_x[i] = droplet.x;
    m_y[i] = droplet.y;
    if (m_ragged)
        m_present.push_back(carried);
    ++m_size;
}

void DropletColumns::appendGathered(const DropletColumns& source, std::span<const std::uint32_t> indices)
{
    Expects(source.m_channels == m_channels && m_size + indices.size() <= m_capacity);
    const auto first = m_size;
    // Copies each column in its own pass over the indices: indices {4, 1} append source droplets 4
    // and 1 in that order.
    for (size_type c = 0; c < channelCount(); ++c) {
        const std::uint64_t* from = source.column(c);
        std::uint64_t* to = column(c) + first;
        for (size_type k = 0; k < indices.size(); ++k)
            to[k] = from[indices[k]];
    }
    for (size_type k = 0; k < indices.size(); ++k) {
        m_x[first + k] = source.m_x[indices[k]];
        m_y[first + k] = source.m_y[indices[k]];
    }
    // A ragged source makes this one ragged and copies its masks; a full source feeding ragged
    // columns adds full masks.
    if (source.m_ragged) {
        makeRagged();
        for (const auto i : indices)
            m_present.push_back(source.m_present[i]);
    } else if (m_ragged) {
        m_present.insert(m_present.end(), indices.size(), static_cast<std::uint16_t>((1U << channelCount()) - 1));
    }
    m_size += indices.size();
}

DropletColumns::size_type DropletColumns::memoryBytes() const
{
    // Counts the whole allocated block, not just the stored droplets: 2 channels and capacity 1000
    // give 24000 bytes, plus the reserved masks and channel list.
    return (channelCount() * m_capacity + positionWords(m_capacity)) * sizeof(std::uint64_t)
         + m_present.capacity() * sizeof(std::uint16_t) + m_channels.capacity();
}

bool operator==(const DropletColumns& a, const DropletColumns& b)
{
    // Compares counts, then droplet by droplet; capacity is not compared.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const DropletColumns& a, const std::vector<Droplet>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace Korvan::LibLumet
