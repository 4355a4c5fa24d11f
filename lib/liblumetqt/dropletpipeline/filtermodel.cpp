#include "liblumetqt/dropletpipeline/filtermodel.h"

#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

FilterIterator::FilterIterator(RawDataModel::Iterator current, RawDataModel::Iterator end, FilterPredicate predicate)
    : m_current(current)
    , m_end(end)
    , m_predicate(std::move(predicate))
{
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
    while (m_current != m_end && !m_predicate(*m_current))
        ++m_current;
}

FilterModel::FilterModel(const RawDataModel& source, Predicate predicate)
    : m_source(source)
    , m_predicate(std::move(predicate))
{
}

FilterModel::Range FilterModel::range() const
{
    const auto raw = m_source.range();
    return {Iterator(raw.begin(), raw.end(), m_predicate), Iterator(raw.end(), raw.end(), m_predicate)};
}

} // namespace Korvan::LibLumetQt::DropletPipeline
