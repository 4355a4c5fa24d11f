/*
 * Implements a list of 32-bit zone indices that holds up to three values inline and longer runs in
 * a heap block sized to the count rounded up to a power of two. The count in word 0 alone decides
 * where the values live, so every path that frees or hands over a block works from it. Copies go
 * through assign, and moves take over the four words and zero the source's count.
 */
#include "liblumetqt/model/dropletzonelist.h"

#include <gsl/narrow>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace Korvan::LibLumet {

DropletZoneList::DropletZoneList(std::initializer_list<std::size_t> zones)
{
    for (const auto zone : zones)
        push_back(zone);
}

DropletZoneList::DropletZoneList(const std::vector<std::size_t>& zones)
{
    for (const auto zone : zones)
        push_back(zone);
}

DropletZoneList::DropletZoneList(const DropletZoneList& other)
{
    assign(other.data(), other.size());
}

DropletZoneList::DropletZoneList(DropletZoneList&& other) noexcept
{
    std::memcpy(m_words, other.m_words, sizeof m_words);
    other.m_words[0] = 0;
}

DropletZoneList& DropletZoneList::operator=(const DropletZoneList& other)
{
    // Copying first and then moving means that if allocating the copy throws, this list is left
    // unchanged.
    if (this != &other) {
        DropletZoneList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DropletZoneList& DropletZoneList::operator=(DropletZoneList&& other) noexcept
{
    if (this != &other) {
        release();
        std::memcpy(m_words, other.m_words, sizeof m_words);
        other.m_words[0] = 0;
    }
    return *this;
}

bool DropletZoneList::contains(std::size_t zone) const
{
    return std::find(begin(), end(), zone) != end();
}

DropletZoneList::value_type* DropletZoneList::heap() const
{
    value_type* block = nullptr;
    // The address is copied out bytewise from words 2 and 3, which the alignas(8) on the array
    // keeps on an 8-byte boundary.
    std::memcpy(&block, m_words + 2, sizeof block);
    return block;
}

void DropletZoneList::setHeap(value_type* block)
{
    std::memcpy(m_words + 2, &block, sizeof block);
}

DropletZoneList::size_type DropletZoneList::heapCapacity(size_type size)
{
    // Examples: 4 gives 4, 5 gives 8 and 9 gives 16.
    return std::bit_ceil(size);
}

void DropletZoneList::assign(const value_type* first, size_type count)
{
    release();
    if (count > inlineCapacity) {
        auto* block = new value_type[heapCapacity(count)];
        std::copy(first, first + count, block);
        setHeap(block);
    } else {
        std::copy(first, first + count, m_words + 1);
    }
    m_words[0] = static_cast<value_type>(count);
}

void DropletZoneList::push_back(std::size_t zone)
{
    // Narrowing comes first, so a too-large index throws before the list changes.
    const auto value = gsl::narrow<value_type>(zone);
    const auto count = size();
    if (count < inlineCapacity) {
        m_words[1 + count] = value;
    } else if (count == inlineCapacity || count == heapCapacity(count)) {
        // Moving to the heap, or the heap block is full: a block of twice the room.
        auto* block = new value_type[heapCapacity(count + 1)];
        // The copy must come before setHeap, because at count 3 the inline values in words 2 and 3
        // sit where the address goes. Worked through: at count 3 the inline values move to a block
        // of 4. At count 4 that block is full and a block of 8 replaces it. At count 5 the last
        // branch writes into the spare room.
        std::copy(data(), data() + count, block);
        block[count] = value;
        // onHeap() still reads the old count here, so at count 3 no block is freed.
        if (onHeap())
            delete[] heap();
        setHeap(block);
    } else {
        heap()[count] = value;
    }
    m_words[0] = static_cast<value_type>(count + 1);
}

void DropletZoneList::clear()
{
    release();
}

void DropletZoneList::release()
{
    if (onHeap())
        delete[] heap();
    m_words[0] = 0;
}

bool operator==(const DropletZoneList& a, const DropletZoneList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const DropletZoneList& a, const std::vector<std::size_t>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace Korvan::LibLumet
