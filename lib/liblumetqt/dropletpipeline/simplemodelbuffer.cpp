#include "liblumetqt/dropletpipeline/simplemodelbuffer.h"

#include <gsl/narrow>

#include <iterator>
#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

namespace {

// The chain's raw droplets: the zoning iterator wraps the compensation iterator, which wraps the
// filter's, which walks the raw columns.
const LibLumet::DropletColumns& rawDroplets(const ZoningModel::Range& range)
{
    return *range.begin().base().base().base().store();
}

} // namespace

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position)
    : SimpleModelBuffer(source, position, storageFor(source, passingCount(source)))
{
}

std::size_t SimpleModelBuffer::passingCount(const ZoningModel& source)
{
    const auto range = source.range();
    return gsl::narrow<std::size_t>(std::distance(range.begin().base().base(), range.end().base().base()));
}

LibLumet::ZonedDropletColumns SimpleModelBuffer::storageFor(const ZoningModel& source, std::size_t capacity)
{
    return LibLumet::ZonedDropletColumns(rawDroplets(source.range()).channels(), capacity);
}

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position, LibLumet::ZonedDropletColumns storage)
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
        auto& zones = m_droplets.zones();
        for (std::size_t i = 0; i < zones.size(); ++i) {
            auto droplet = m_droplets[i];
            m_source.rezone(droplet);
            zones[i] = std::move(droplet.zones);
        }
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
