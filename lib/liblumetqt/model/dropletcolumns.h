#pragma once

#include "liblumetqt/model/droplet.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace Korvan::LibLumet {

// A random-access iterator over a droplet store that yields each droplet as a value built from
// the columns. `->` reaches the members of that value.
template <typename Store, typename Value>
class ColumnIterator
{
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using reference = Value;

    struct Arrow
    {
        Value value;
        const Value* operator->() const { return &value; }
    };
    using pointer = Arrow;

    ColumnIterator() = default;
    ColumnIterator(const Store* store, std::size_t index) : m_store(store), m_index(index) {}

    Value operator*() const { return (*m_store)[m_index]; }
    Arrow operator->() const { return Arrow{**this}; }
    Value operator[](difference_type n) const { return *(*this + n); }

    ColumnIterator& operator++() { ++m_index; return *this; }
    ColumnIterator operator++(int) { auto copy = *this; ++m_index; return copy; }
    ColumnIterator& operator--() { --m_index; return *this; }
    ColumnIterator operator--(int) { auto copy = *this; --m_index; return copy; }
    ColumnIterator& operator+=(difference_type n) { m_index = static_cast<std::size_t>(static_cast<difference_type>(m_index) + n); return *this; }
    ColumnIterator& operator-=(difference_type n) { return *this += -n; }
    friend ColumnIterator operator+(ColumnIterator it, difference_type n) { return it += n; }
    friend ColumnIterator operator+(difference_type n, ColumnIterator it) { return it += n; }
    friend ColumnIterator operator-(ColumnIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const ColumnIterator& a, const ColumnIterator& b)
    {
        return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
    }
    friend bool operator==(const ColumnIterator& a, const ColumnIterator& b) { return a.m_index == b.m_index; }
    friend auto operator<=>(const ColumnIterator& a, const ColumnIterator& b) { return a.m_index <=> b.m_index; }

    // The droplet's position in its store, and the store.
    std::size_t index() const { return m_index; }
    const Store* store() const { return m_store; }

private:
    const Store* m_store = nullptr;
    std::size_t m_index = 0;
};

// The droplets of one chamber, held by field: the channel ids once, one column of values per
// channel, the positions apart, all in one block sized to the channels present. A chamber of
// three channels thus costs 32 bytes a droplet where a fixed seven-slot droplet costs 72, and a
// walk over one channel reads only that channel's values.
//
// Reads like a list of Droplet (size, indexing, iteration, comparison with a std::vector of
// droplets); each droplet read is built from the columns, so writes go through the column
// accessors. Droplets of one chamber normally carry the same channels; a chamber whose droplets
// differ keeps, beside the columns, which channels each droplet carries, so that a missing value
// still reads as missing.
class DropletColumns
{
public:
    using value_type = Droplet;
    using size_type = std::size_t;
    using const_iterator = ColumnIterator<DropletColumns, Droplet>;
    using iterator = const_iterator;
    // Channels a chamber may carry across its droplets.
    static constexpr size_type maxChannels = 16;

    // A droplet of the store by place: reading it builds the droplet; its address is its place in
    // the store, which stays when the store is moved.
    class Place
    {
    public:
        Place(const DropletColumns* store, size_type index) : m_store(store), m_index(index) {}
        operator Droplet() const { return (*m_store)[m_index]; } // NOLINT: reads as the droplet
        const_iterator::Arrow operator->() const { return {(*m_store)[m_index]}; }
        const void* operator&() const { return m_store->m_x + m_index; } // NOLINT: the place, not the handle

    private:
        const DropletColumns* m_store;
        size_type m_index;
    };
    // A forward cursor over the places of the droplets.
    class Cursor
    {
    public:
        Cursor(const DropletColumns* store, size_type index) : m_store(store), m_index(index) {}
        Place operator*() const { return {m_store, m_index}; }
        const_iterator::Arrow operator->() const { return {(*m_store)[m_index]}; }
        Cursor& operator++() { ++m_index; return *this; }
        friend bool operator==(const Cursor& a, const Cursor& b) { return a.m_index == b.m_index; }

    private:
        const DropletColumns* m_store;
        size_type m_index;
    };
    Cursor firstPlace() const { return {this, 0}; }

    DropletColumns() = default;
    // Room for `capacity` droplets of these channels (ascending, distinct, at most maxChannels);
    // holds none until appended. Throws std::invalid_argument otherwise.
    DropletColumns(std::vector<std::uint8_t> channels, size_type capacity);
    // The droplets' channels are the union of theirs.
    DropletColumns(const std::vector<Droplet>& droplets); // NOLINT: converts like the list it stands for
    DropletColumns(std::initializer_list<Droplet> droplets) : DropletColumns(std::vector<Droplet>(droplets)) {}
    DropletColumns(const DropletColumns& other);
    DropletColumns(DropletColumns&& other) noexcept;
    DropletColumns& operator=(const DropletColumns& other);
    DropletColumns& operator=(DropletColumns&& other) noexcept;
    ~DropletColumns() = default;

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_type capacity() const { return m_capacity; }
    // Keeps the storage.
    void clear();

    // The channels of the columns, ascending.
    const std::vector<std::uint8_t>& channels() const { return m_channels; }
    size_type channelCount() const { return m_channels.size(); }
    // The column of a channel, or channelCount() when the store has none.
    size_type columnOf(std::size_t channel) const;
    // Whether some droplet lacks a channel of the columns.
    bool ragged() const { return m_ragged; }

    std::int32_t x(size_type i) const { return m_x[i]; }
    std::int32_t y(size_type i) const { return m_y[i]; }
    // Contract: column below channelCount(). Meaningless where the droplet lacks the channel.
    const std::uint64_t* column(size_type column) const { return m_values.get() + column * m_capacity; }
    std::uint64_t* column(size_type column) { return m_values.get() + column * m_capacity; }
    // Whether droplet i carries the channel of the column.
    bool carries(size_type i, size_type column) const { return !m_ragged || ((m_present[i] >> column) & 1U) != 0; }

    Droplet operator[](size_type i) const;
    // Throws std::out_of_range beyond the last droplet.
    Droplet at(size_type i) const;
    Droplet front() const { return (*this)[0]; }
    Droplet back() const { return (*this)[m_size - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Contract: below capacity(). Throws std::invalid_argument for a channel the columns lack.
    void push_back(const Droplet& droplet);
    // Appends the source's droplets at these indices, in this order, column by column. Contract:
    // the source has the same channels, every index is below its size and the store has room.
    void appendGathered(const DropletColumns& source, std::span<const std::uint32_t> indices);
    // A droplet at position (x, y) whose values are then written into the columns at index
    // size() - 1; it carries every channel.
    void appendPosition(std::int32_t x, std::int32_t y);

    // Bytes of storage held.
    size_type memoryBytes() const;

    std::vector<Droplet> toVector() const { return {begin(), end()}; }

    friend bool operator==(const DropletColumns& a, const DropletColumns& b);
    friend bool operator==(const DropletColumns& a, const std::vector<Droplet>& b);

private:
    void allocate(size_type capacity);
    void makeRagged();

    std::vector<std::uint8_t> m_channels;
    size_type m_size = 0;
    size_type m_capacity = 0;
    // One block: the values column by column, then the x and the y positions.
    std::unique_ptr<std::uint64_t[]> m_values;
    std::int32_t* m_x = nullptr;
    std::int32_t* m_y = nullptr;
    // Per droplet, a bit per column it carries; kept only once some droplet lacks a column.
    std::vector<std::uint16_t> m_present;
    bool m_ragged = false;
};

} // namespace Korvan::LibLumet
