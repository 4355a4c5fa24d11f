#pragma once

#include "liblumetqt/dropletpipeline/model.h"
#include "liblumetqt/dropletpipeline/rawdatamodel.h"

#include <functional>
#include <iterator>
#include <ranges>

namespace Korvan::LibLumetQt::DropletPipeline {

using FilterPredicate = std::function<bool(const LibLumet::Droplet&)>;

// A forward iterator over the droplets that pass; it carries its own copy of the predicate.
class FilterIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = LibLumet::Droplet;
    using difference_type = std::ptrdiff_t;
    using reference = const LibLumet::Droplet&;
    using pointer = const LibLumet::Droplet*;

    FilterIterator() = default;
    FilterIterator(RawDataModel::Iterator current, RawDataModel::Iterator end, FilterPredicate predicate);

    reference operator*() const { return *m_current; }
    pointer operator->() const { return &*m_current; }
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

// Passes on, lazily and in source order, the raw droplets that satisfy a predicate.
class FilterModel : public Model
{
public:
    using Predicate = FilterPredicate;

    using Iterator = FilterIterator;
    using Range = std::ranges::subrange<Iterator>;

    FilterModel(const RawDataModel& source, Predicate predicate);

    Range range() const;

private:
    const RawDataModel& m_source;
    Predicate m_predicate;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
