#pragma once

#include "liblumetqt/dropletpipeline/model.h"

#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

// A forward iterator yielding each droplet of its source mapped through a function, by value.
template <typename SourceIterator, typename Output>
class TransformIterator
{
public:
    using Input = std::remove_cvref_t<decltype(*std::declval<SourceIterator>())>;
    using Function = std::function<Output(const Input&)>;

    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = Output;
    using difference_type = std::ptrdiff_t;
    using reference = Output;

    TransformIterator() = default;
    TransformIterator(SourceIterator current, std::shared_ptr<const Function> function)
        : m_current(std::move(current))
        , m_function(std::move(function))
    {
    }

    Output operator*() const { return (*m_function)(*m_current); }
    TransformIterator& operator++()
    {
        ++m_current;
        return *this;
    }
    TransformIterator operator++(int)
    {
        auto copy = *this;
        ++m_current;
        return copy;
    }
    friend bool operator==(const TransformIterator& a, const TransformIterator& b) { return a.m_current == b.m_current; }

    // The source's iterator, for walks that skip the mapping.
    const SourceIterator& base() const { return m_current; }

private:
    SourceIterator m_current{};
    std::shared_ptr<const Function> m_function;
};

// Maps, lazily, every droplet of its source through a per-droplet function. A range keeps the
// function that was current when the range was made, so replacing the function later changes
// only ranges made afterwards.
template <typename Source, typename Output>
class TransformationModel : public Model
{
public:
    using SourceIterator = decltype(std::declval<const Source&>().range().begin());
    using Iterator = TransformIterator<SourceIterator, Output>;
    using Function = typename Iterator::Function;
    using Range = std::ranges::subrange<Iterator>;

    explicit TransformationModel(Source& source)
        : m_source(source)
    {
    }

    // The current per-droplet function.
    virtual const Function& transform() const { return *m_transform; }

    Range range() const
    {
        auto source = m_source.range();
        return {Iterator(source.begin(), m_transform), Iterator(source.end(), m_transform)};
    }

protected:
    Source& source() const { return m_source; }
    // Held shared so that copying a range allocates nothing: a function is never changed in
    // place, only replaced.
    void setTransform(Function function) { m_transform = std::make_shared<const Function>(std::move(function)); }

private:
    Source& m_source;
    std::shared_ptr<const Function> m_transform;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
