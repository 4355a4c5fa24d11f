#include "liblumetqt/dropletpipeline/simplemodelbuffer.h"

#include <gsl/narrow>

#include <iterator>

namespace Korvan::LibLumetQt::DropletPipeline {

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position)
    : m_source(source)
    , m_position(position)
{
    const auto range = source.range();
    // The zoning iterator wraps the compensation iterator, which wraps the filter's.
    const auto passing = std::distance(range.begin().base().base(), range.end().base().base());
    m_droplets.reserve(gsl::narrow<std::size_t>(passing));
    for (auto&& droplet : range)
        m_droplets.push_back(std::move(droplet));
}

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position, Empty)
    : m_source(source)
    , m_position(position)
{
}

} // namespace Korvan::LibLumetQt::DropletPipeline
