#include "liblumetqt/dropletpipeline/simplemodelbuffer.h"

#include <gsl/narrow>

#include <iterator>

namespace Korvan::LibLumetQt::DropletPipeline {

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position)
    : m_source(source)
    , m_position(position)
{
    m_droplets.reserve(passingCount(source));
    for (auto&& droplet : source.range())
        m_droplets.push_back(std::move(droplet));
}

std::size_t SimpleModelBuffer::passingCount(const ZoningModel& source)
{
    const auto range = source.range();
    // The zoning iterator wraps the compensation iterator, which wraps the filter's.
    return gsl::narrow<std::size_t>(std::distance(range.begin().base().base(), range.end().base().base()));
}

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position, std::vector<LibLumet::DropletWithZones> storage)
    : m_source(source)
    , m_position(position)
    , m_droplets(std::move(storage))
{
    m_droplets.clear();
    for (auto&& droplet : source.range())
        m_droplets.push_back(std::move(droplet));
}

void SimpleModelBuffer::rezone()
{
    try {
        for (auto& droplet : m_droplets)
            m_source.rezone(droplet);
    } catch (...) {
        m_droplets = {};
        throw;
    }
}

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position, Empty)
    : m_source(source)
    , m_position(position)
{
}

} // namespace Korvan::LibLumetQt::DropletPipeline
