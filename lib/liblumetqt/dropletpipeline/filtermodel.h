#pragma once

#include "liblumetqt/dropletpipeline/model.h"
#include "liblumetqt/dropletpipeline/rawdatamodel.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>

namespace Korvan::LibLumetQt::DropletPipeline {

// Exclusion is by position: the predicate sees a droplet's x and y, read from the position
// columns without building the droplet.
using FilterPredicate = std::function<bool(std::int32_t x, std::int32_t y)>;

// A forward iterator over the droplets that pass, yielding each by value; it carries its own copy
// of the predicate.
class FilterIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = LibLumet::Droplet;
    using difference_type = std::ptrdiff_t;
    using reference = LibLumet::Droplet;
    using pointer = RawDataModel::Iterator::Arrow;

    FilterIterator() = default;
    FilterIterator(RawDataModel::Iterator current, RawDataModel::Iterator end, FilterPredicate predicate);

    reference operator*() const { return *m_current; }
    pointer operator->() const { return m_current.operator->(); }
    FilterIterator& operator++();
    FilterIterator operator++(int);
    friend bool operator==(const FilterIterator& a, const FilterIterator& b) { return a.m_current == b.m_current; }

    // The raw droplet under the iterator, for walks that only count.
    RawDataModel::Iterator base() const { return m_current; }

private:
    void skipRejected();

    RawDataModel::Iterator m_current{};
    RawDataModel::Iterator m_end{};
    FilterPredicate m_predicate;
};

// Passes on, lazily and in source order, the raw droplets whose position satisfies a predicate.
class FilterModel : public Model
{
public:
    using Predicate = FilterPredicate;

    using Iterator = FilterIterator;
    using Range = std::ranges::subrange<Iterator>;

    FilterModel(const RawDataModel& source, Predicate predicate);

    Range range() const;
    const RawDataModel& rawSource() const { return m_source; }
    // Whether a droplet at this position passes.
    bool admits(std::int32_t x, std::int32_t y) const { return m_predicate(x, y); }

private:
    const RawDataModel& m_source;
    Predicate m_predicate;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
