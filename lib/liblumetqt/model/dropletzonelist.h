#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Korvan::LibLumet {

// The zone indices of one buffered droplet, in the zoning's order. Reads like a list of zone
// indices (size, iteration, indexing, comparison with a std::vector of indices) but holds up to
// three indices inline in 16 bytes: under thresholds every droplet lies in exactly one zone and
// polygon zones rarely overlap more than that, and every chamber's buffer holds tens of thousands
// of droplets, so a heap list per droplet would cost more than the droplet itself. Longer lists
// move to the heap. Indices must fit 32 bits (zone slots are counted in tens).
class DropletZoneList
{
public:
    using value_type = std::uint32_t;
    using size_type = std::size_t;
    using const_iterator = const value_type*;
    using iterator = const_iterator;
    static constexpr size_type inlineCapacity = 3;

    DropletZoneList() = default;
    DropletZoneList(std::initializer_list<std::size_t> zones);
    // Throws gsl::narrowing_error for an index that does not fit 32 bits.
    DropletZoneList(const std::vector<std::size_t>& zones); // NOLINT: converts like the list it stands for
    DropletZoneList(const DropletZoneList& other);
    DropletZoneList(DropletZoneList&& other) noexcept;
    DropletZoneList& operator=(const DropletZoneList& other);
    DropletZoneList& operator=(DropletZoneList&& other) noexcept;
    ~DropletZoneList()
    {
        // Inline: a buffer of tens of thousands of short lists is dropped at every rebuild.
        if (onHeap())
            release();
    }

    size_type size() const { return m_words[0]; }
    bool empty() const { return m_words[0] == 0; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    std::size_t operator[](size_type i) const { return data()[i]; }
    std::size_t front() const { return data()[0]; }
    std::size_t back() const { return data()[size() - 1]; }
    bool contains(std::size_t zone) const;

    // Throws gsl::narrowing_error for an index that does not fit 32 bits.
    void push_back(std::size_t zone);
    void clear();
    // The list of exactly this one zone, as clear() then push_back(zone); without a call when the
    // list was short, as a threshold zoning rewrites every droplet's list.
    void assignOne(std::size_t zone)
    {
        if (zone > 0xffffffffU || onHeap()) {
            clear();
            push_back(zone);
            return;
        }
        m_words[0] = 1;
        m_words[1] = static_cast<value_type>(zone);
    }

    std::vector<std::size_t> toVector() const { return {begin(), end()}; }

    friend bool operator==(const DropletZoneList& a, const DropletZoneList& b);
    friend bool operator==(const DropletZoneList& a, const std::vector<std::size_t>& b);

private:
    bool onHeap() const { return m_words[0] > inlineCapacity; }
    const value_type* data() const { return onHeap() ? heap() : m_words + 1; }
    value_type* heap() const;
    void setHeap(value_type* block);
    static size_type heapCapacity(size_type size);
    void assign(const value_type* first, size_type count);
    void release();

    // Word 0 is the size. A short list keeps its values in words 1 to 3; a long one keeps in
    // words 2 and 3 the address of a heap block of exactly heapCapacity(size) values.
    alignas(8) value_type m_words[4] = {};
};

static_assert(sizeof(DropletZoneList) == 16);

} // namespace Korvan::LibLumet
