/*
 * Stores one droplet's per-channel intensities in two parallel fixed arrays whose keys stay
 * ascending, with only the first m_size slots live. Every lookup is a linear scan through indexOf.
 * Every insertion goes through slotFor, which shifts later slots up, and erase shifts them down.
 * Iterators are only a map pointer and a slot index, so any insertion or erase changes which entry
 * an existing iterator reaches.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvan::LibLumet {

// The fluorescence of one droplet: an ordered map from channel id to intensity with at most seven
// entries, held inline. A run holds tens of chambers of 25,000 droplets twice (raw and buffered),
// so a node-based map per droplet would cost gigabytes; this keeps the map's meaning (ordered by
// channel id, one value per channel, lookups that fail for an absent channel) in 64 bytes.
//
// Iteration yields (first, second) pairs by value whose `second` refers into the map, so
//   for (const auto& [channel, value] : map)   reads, and
//   for (auto&& entry : map) entry.second = v;  writes.
class FluorescenceMap
{
public:
    using key_type = std::size_t;
    using mapped_type = std::size_t;
    using size_type = std::size_t;
    // Seven eight-byte values, seven one-byte keys and a one-byte size give 56 + 7 + 1 = 64 bytes,
    // the size the static_assert holds.
    static constexpr size_type maxChannels = 7;
    // The ceiling of a one-byte key; slotFor refuses a larger id only when it would insert, so
    // looking one up simply finds nothing.
    static constexpr key_type maxChannelId = 255;

    // The const first forbids rekeying through an iterator; second refers into m_values, so an
    // Entry is a short-lived view that stays valid only while its slot is unchanged.
    template <typename Value>
    struct Entry
    {
        const key_type first;
        Value& second;
    };

    template <typename Map, typename Value>
    class Iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::pair<const key_type, mapped_type>;
        using reference = Entry<Value>;

        // operator* returns an Entry by value, so operator-> wraps it in a temporary whose address
        // lives until the end of the full expression, which is enough for it->second.
        struct Arrow
        {
            reference entry;
            const reference* operator->() const { return &entry; }
        };

        Iterator() = default;
        Iterator(Map* map, size_type index) : m_map(map), m_index(index) {}
        // A mutable iterator converts to a constant one.
        template <typename M, typename V>
            requires std::is_const_v<Map> && (!std::is_const_v<M>)
        Iterator(const Iterator<M, V>& other) : m_map(other.m_map), m_index(other.m_index) {}

        reference operator*() const { return {m_map->m_keys[m_index], m_map->m_values[m_index]}; }
        Arrow operator->() const { return Arrow{**this}; }
        reference operator[](difference_type n) const { return *(*this + n); }

        Iterator& operator++() { ++m_index; return *this; }
        Iterator operator++(int) { auto copy = *this; ++m_index; return copy; }
        Iterator& operator--() { --m_index; return *this; }
        Iterator operator--(int) { auto copy = *this; --m_index; return copy; }
        // Computed in signed arithmetic so that a negative n steps back.
        Iterator& operator+=(difference_type n) { m_index = static_cast<size_type>(static_cast<difference_type>(m_index) + n); return *this; }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        // Only slot indices are compared, so iterators are meaningful only against iterators of
        // the same map.
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_index <=> b.m_index; }

    private:
        template <typename, typename>
        friend class Iterator;
        friend class FluorescenceMap;
        Map* m_map = nullptr;
        size_type m_index = 0;
    };

    using iterator = Iterator<FluorescenceMap, mapped_type>;
    using const_iterator = Iterator<const FluorescenceMap, const mapped_type>;

    FluorescenceMap() = default;
    struct InitEntry
    {
        key_type channel;
        mapped_type value;
    };
    // A repeated channel keeps its last value because each entry goes through insert_or_assign; an
    // eighth channel or an id above 255 throws from slotFor.
    FluorescenceMap(std::initializer_list<InitEntry> entries)
    {
        for (const auto& entry : entries)
            insert_or_assign(entry.channel, entry.value);
    }
    // From any range of (channel, value) pairs, such as a std::map.
    template <std::ranges::input_range Range>
        requires requires(std::ranges::range_reference_t<Range> e) { e.first; e.second; }
    // Keys and values are cast to std::size_t before insertion, so ranges keyed by narrower or
    // signed types convert too, under the same duplicate and limit rules as the list constructor.
    FluorescenceMap(const Range& entries) // NOLINT: converts like the map it stands for
    {
        for (const auto& entry : entries)
            insert_or_assign(static_cast<key_type>(entry.first), static_cast<mapped_type>(entry.second));
    }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Only the count is reset; stale slots are overwritten by later inserts and never read past
    // m_size.
    void clear() { m_size = 0; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return begin(); }
    auto rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
    auto rend() const { return std::reverse_iterator<const_iterator>(begin()); }
    const_iterator cend() const { return end(); }

    // An absent key yields end(), because indexOf returns m_size.
    iterator find(key_type key) { return {this, indexOf(key)}; }
    const_iterator find(key_type key) const { return {this, indexOf(key)}; }
    bool contains(key_type key) const { return indexOf(key) != m_size; }
    size_type count(key_type key) const { return contains(key) ? 1 : 0; }

    mapped_type& at(key_type key)
    {
        const auto i = indexOf(key);
        if (i == m_size)
            throw std::out_of_range("FluorescenceMap::at: no such channel");
        return m_values[i];
    }
    // The const_cast only reuses the lookup; the non-const at reads until it returns the
    // reference.
    const mapped_type& at(key_type key) const { return const_cast<FluorescenceMap*>(this)->at(key); }

    // As with std::map, an absent key is first inserted with value 0, so this can throw for a full
    // map or an id above 255.
    mapped_type& operator[](key_type key) { return m_values[slotFor(key, 0).first]; }

    std::pair<iterator, bool> insert_or_assign(key_type key, mapped_type value)
    {
        // slotFor already stores value for a new key; this assignment covers an existing one.
        auto [i, inserted] = slotFor(key, value);
        m_values[i] = value;
        return {iterator(this, i), inserted};
    }
    // The hint is not needed to stay fast at seven entries; it keeps the map's interface.
    iterator insert_or_assign(const_iterator, key_type key, mapped_type value) { return insert_or_assign(key, value).first; }
    std::pair<iterator, bool> emplace(key_type key, mapped_type value)
    {
        // An existing key keeps its value: the flag is false and nothing is written.
        auto [i, inserted] = slotFor(key, value);
        return {iterator(this, i), inserted};
    }
    std::pair<iterator, bool> insert(const std::pair<key_type, mapped_type>& entry)
    {
        return emplace(entry.first, entry.second);
    }
    iterator emplace_hint(const_iterator, key_type key, mapped_type value) { return emplace(key, value).first; }

    size_type erase(key_type key)
    {
        const auto i = indexOf(key);
        if (i == m_size)
            return 0;
        // Slots after i move down by one in both arrays; for example, keys {1,3,5} with 3 erased
        // leave {1,5}, each still paired with its value.
        std::copy(m_keys.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_keys.begin() + m_size, m_keys.begin() + static_cast<std::ptrdiff_t>(i));
        std::copy(m_values.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_values.begin() + m_size, m_values.begin() + static_cast<std::ptrdiff_t>(i));
        --m_size;
        return 1;
    }

    // Keys come out already ascending, so hinting at end() appends each entry without a search.
    std::map<key_type, mapped_type> toMap() const
    {
        std::map<key_type, mapped_type> result;
        for (size_type i = 0; i < m_size; ++i)
            result.emplace_hint(result.end(), m_keys[i], m_values[i]);
        return result;
    }

    friend bool operator==(const FluorescenceMap& a, const FluorescenceMap& b)
    {
        // Only live slots are compared, so stale values left by clear or erase never make two maps
        // differ.
        return a.m_size == b.m_size && std::equal(a.m_keys.begin(), a.m_keys.begin() + a.m_size, b.m_keys.begin())
            && std::equal(a.m_values.begin(), a.m_values.begin() + a.m_size, b.m_values.begin());
    }

private:
    // Because keys are ascending, the scan stops at the first larger key; absent returns m_size,
    // the end index.
    size_type indexOf(key_type key) const
    {
        for (size_type i = 0; i < m_size; ++i) {
            if (m_keys[i] == key)
                return i;
            if (m_keys[i] > key)
                break;
        }
        return m_size;
    }

    // The slot of key, made (with value) when absent; keys stay ascending.
    std::pair<size_type, bool> slotFor(key_type key, mapped_type value)
    {
        // Example: with keys {2,5,9}, key 7 stops at i=2, then 9 moves to slot 3 and 7 goes into
        // slot 2.
        size_type i = 0;
        while (i < m_size && m_keys[i] < key)
            ++i;
        if (i < m_size && m_keys[i] == key)
            return {i, false};
        // The limits are checked only once the key is known to be absent, so updating a channel
        // already in a full map succeeds, and a failed check leaves the map unchanged.
        if (key > maxChannelId)
            throw std::out_of_range("FluorescenceMap: channel id " + std::to_string(key) + " is out of range");
        if (m_size == maxChannels)
            throw std::length_error("FluorescenceMap: more than 7 channels");
        // Copies from the top down so each slot is moved before it is overwritten.
        for (size_type j = m_size; j > i; --j) {
            m_keys[j] = m_keys[j - 1];
            m_values[j] = m_values[j - 1];
        }
        m_keys[i] = static_cast<std::uint8_t>(key);
        m_values[i] = value;
        ++m_size;
        return {i, true};
    }

    std::array<mapped_type, maxChannels> m_values{};
    std::array<std::uint8_t, maxChannels> m_keys{};
    std::uint8_t m_size = 0;
};

static_assert(sizeof(FluorescenceMap) == 64);

} // namespace Korvan::LibLumet
