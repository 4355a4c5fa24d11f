#pragma once

#include "liblumetqt/dropletpipeline/model.h"
#include "liblumetqt/dropletpipeline/simplemodelbuffer.h"
#include "liblumetqt/model/dropletwithzones.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

class AggregatorModel;

// A forward iterator over the listed chambers' droplets, in list order, skipping chambers
// whose buffer is empty, yielding each droplet by value. It always rests on a droplet or on the
// end of the last chamber.
class AggregatorIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = LibLumet::DropletWithZones;
    using difference_type = std::ptrdiff_t;
    using reference = LibLumet::DropletWithZones;
    using pointer = LibLumet::ZonedDropletColumns::const_iterator::Arrow;

    AggregatorIterator() = default;

    reference operator*() const { return droplets()[m_index]; }
    pointer operator->() const { return pointer{**this}; }
    AggregatorIterator& operator++();
    AggregatorIterator operator++(int);
    // Iterators of different aggregators differ; on one aggregator, equal when at the same
    // chamber and droplet. Two default-constructed iterators are equal.
    friend bool operator==(const AggregatorIterator& a, const AggregatorIterator& b);

    // The chamber position under the iterator (contract: not default-constructed).
    std::size_t position() const;
    // The droplet's index in its chamber's buffer, and that buffer's droplets.
    std::size_t index() const { return m_index; }
    const LibLumet::ZonedDropletColumns& droplets() const;

private:
    friend class AggregatorModel;
    AggregatorIterator(const AggregatorModel* aggregator, std::shared_ptr<const std::vector<std::size_t>> positions,
                   std::size_t entry, std::size_t index);
    // Moves past exhausted buffers until a droplet or the end of the last entry.
    void settle();

    const AggregatorModel* m_aggregator = nullptr;
    std::shared_ptr<const std::vector<std::size_t>> m_positions;
    std::size_t m_entry = 0;
    std::size_t m_index = 0;
};

// Walks the buffers of a list of chambers as one sequence of droplets, in place.
class AggregatorModel : public Model
{
public:
    using const_iterator = AggregatorIterator;
    using Range = std::ranges::subrange<const_iterator>;

    // Contract: not null. Emits changed, relays the buffer's changed; returns the new position.
    std::size_t addSourceModel(SimpleModelBuffer* buffer);
    // Neither emits anything.
    void removeSourceModel(std::size_t position);
    void clearSourceModels();
    std::size_t sourceCount() const { return m_buffers.size(); }

    // Contracts: the list is not empty, holds no position twice, every position is below the
    // number of buffers.
    Range range(const std::vector<std::size_t>& positions) const;
    Range range(std::size_t position) const;
    // Every chamber in position order; empty without chambers.
    Range allChambersRange() const;

private:
    friend class AggregatorIterator;
    const LibLumet::ZonedDropletColumns& dropletsAt(std::size_t position) const;

    std::vector<SimpleModelBuffer*> m_buffers;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
