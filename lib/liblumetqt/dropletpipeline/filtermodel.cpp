/*
 * Filter stage: range builds begin and end iterators that each carry a copy of the predicate and
 * the raw end. skipRejected scans the raw store by index, reading only the x and y columns, until
 * it reaches a passing droplet or the end. Droplets are only assembled when an iterator is
 * dereferenced.
 */
#include "liblumetqt/dropletpipeline/filtermodel.h"

#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

FilterIterator::FilterIterator(RawDataModel::Iterator current, RawDataModel::Iterator end, FilterPredicate predicate)
    : m_current(current)
    , m_end(end)
    , m_predicate(std::move(predicate))
{
    // Skipping at construction puts begin on the first passing droplet.
    skipRejected();
}

FilterIterator& FilterIterator::operator++()
{
    ++m_current;
    skipRejected();
    return *this;
}

FilterIterator FilterIterator::operator++(int)
{
    auto copy = *this;
    ++*this;
    return copy;
}

void FilterIterator::skipRejected()
{
    // An iterator already at the end, including the end iterator that range builds, is left as is.
    if (m_current == m_end)
        return;
    const auto& droplets = *m_current.store();
    auto i = m_current.index();
    const auto end = m_end.index();
    // If indices 0 and 1 are rejected and index 2 passes, the scan stops at 2. If none pass, it
    // stops at the end index.
    while (i != end && !m_predicate(droplets.x(i), droplets.y(i)))
        ++i;
    // The raw iterator is rebuilt over the same store at the index the scan reached.
    m_current = RawDataModel::Iterator(&droplets, i);
}

FilterModel::FilterModel(const RawDataModel& source, Predicate predicate)
    : m_source(source)
    , m_predicate(std::move(predicate))
{
}

FilterModel::Range FilterModel::range() const
{
    const auto raw = m_source.range();
    // The end iterator's constructor returns at once, because current equals end.
    return {Iterator(raw.begin(), raw.end(), m_predicate), Iterator(raw.end(), raw.end(), m_predicate)};
}

} // namespace Korvan::LibLumetQt::DropletPipeline
