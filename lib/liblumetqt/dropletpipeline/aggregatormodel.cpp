/*
 * Walks several chambers' buffers as one sequence of droplets without copying them. The model
 * keeps the buffers as raw pointers indexed by chamber position and relays each buffer's change
 * signal through its own. A range copies the requested positions once into a shared list that its
 * begin and end iterators both hold. Each iterator is an entry in that list plus an index into
 * that entry's buffer. settle moves it past exhausted buffers, so a walk goes from one chamber's
 * last droplet to the next chamber's first.
 */
#include "liblumetqt/dropletpipeline/aggregatormodel.h"

#include <gsl/assert>

#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

AggregatorIterator::AggregatorIterator(const AggregatorModel* aggregator,
                                                std::shared_ptr<const std::vector<std::size_t>> positions,
                                                std::size_t entry, std::size_t index)
    : m_aggregator(aggregator)
    , m_positions(std::move(positions))
    , m_entry(entry)
    , m_index(index)
{
    // Settling here makes begin skip leading empty buffers: for positions {3, 5} with buffer 3
    // empty, (entry 0, index 0) becomes (entry 1, index 0).
    settle();
}

const LibLumet::ZonedDropletColumns& AggregatorIterator::droplets() const
{
    return m_aggregator->dropletsAt((*m_positions)[m_entry]);
}

void AggregatorIterator::settle()
{
    // The last entry is never left, so the end is the index equal to the last buffer's size.
    const auto last = m_positions->size() - 1;
    while (m_index == droplets().size() && m_entry < last) {
        ++m_entry;
        m_index = 0;
    }
}

AggregatorIterator& AggregatorIterator::operator++()
{
    ++m_index;
    settle();
    return *this;
}

AggregatorIterator AggregatorIterator::operator++(int)
{
    auto copy = *this;
    ++*this;
    return copy;
}

std::size_t AggregatorIterator::position() const
{
    Expects(m_aggregator != nullptr);
    return (*m_positions)[m_entry];
}

bool operator==(const AggregatorIterator& a, const AggregatorIterator& b)
{
    if (a.m_aggregator != b.m_aggregator)
        return false;
    if (a.m_aggregator == nullptr)
        return true;
    // This compares chamber positions rather than entries. That is equivalent only because range
    // forbids a position appearing twice.
    return a.position() == b.position() && a.m_index == b.m_index;
}

std::size_t AggregatorModel::addSourceModel(SimpleModelBuffer* buffer)
{
    Expects(buffer != nullptr);
    const auto position = m_buffers.size();
    m_buffers.push_back(buffer);
    emitChanged();
    buffer->connectChanged([this] { emitChanged(); });
    return position;
}

void AggregatorModel::removeSourceModel(std::size_t position)
{
    Expects(position < m_buffers.size());
    m_buffers.erase(m_buffers.begin() + static_cast<std::ptrdiff_t>(position));
}

void AggregatorModel::clearSourceModels()
{
    m_buffers.clear();
}

const LibLumet::ZonedDropletColumns& AggregatorModel::dropletsAt(std::size_t position) const
{
    return m_buffers[position]->droplets();
}

AggregatorModel::Range AggregatorModel::range(const std::vector<std::size_t>& positions) const
{
    Expects(!positions.empty());
    Expects(std::all_of(positions.begin(), positions.end(), [this](std::size_t p) { return p < m_buffers.size(); }));
    // A repeated position would make two different points of a walk compare equal, since equality
    // goes by position.
    Expects(std::unordered_set<std::size_t>(positions.begin(), positions.end()).size() == positions.size());

    auto shared = std::make_shared<const std::vector<std::size_t>>(positions);
    const auto lastEntry = positions.size() - 1;
    // When every listed buffer is empty, begin settles to this same point. For example, sizes 0
    // and 0 give (entry 1, index 0) for both, so the range is empty.
    const_iterator end(this, shared, lastEntry, dropletsAt(positions.back()).size());
    // The list is moved into begin only after end has taken its copy.
    const_iterator begin(this, std::move(shared), 0, 0);
    return {begin, end};
}

AggregatorModel::Range AggregatorModel::range(std::size_t position) const
{
    return range(std::vector<std::size_t>{position});
}

AggregatorModel::Range AggregatorModel::allChambersRange() const
{
    // Default iterators have a null aggregator and compare equal, so this range is empty.
    if (m_buffers.empty())
        return {};
    std::vector<std::size_t> positions(m_buffers.size());
    // For three buffers this gives {0, 1, 2}.
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    return range(positions);
}

} // namespace Korvan::LibLumetQt::DropletPipeline
