#include "liblumetqt/dropletpipeline/simplemodelbuffer.h"

#include <gsl/narrow>

#include <cstdint>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

namespace {

const LibLumet::DropletColumns& rawDroplets(const ZoningModel& source)
{
    return source.compensationSource().filterSource().rawSource().droplets();
}

} // namespace

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position)
    : m_source(source)
    , m_position(position)
{
    const auto passing = passingDroplets(source);
    m_droplets = storageFor(source, passing.size());
    build(passing);
}

std::vector<std::uint32_t> SimpleModelBuffer::passingDroplets(const ZoningModel& source)
{
    const auto& filter = source.compensationSource().filterSource();
    const auto& raw = rawDroplets(source);
    const auto count = gsl::narrow<std::uint32_t>(raw.size());
    std::vector<std::uint32_t> passing;
    passing.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (filter.admits(raw.x(i), raw.y(i)))
            passing.push_back(i);
    }
    return passing;
}

const std::vector<std::uint8_t>& SimpleModelBuffer::channelsOf(const ZoningModel& source)
{
    return rawDroplets(source).channels();
}

LibLumet::ZonedDropletColumns SimpleModelBuffer::storageFor(const ZoningModel& source, std::size_t capacity)
{
    return LibLumet::ZonedDropletColumns(rawDroplets(source).channels(), capacity);
}

SimpleModelBuffer::SimpleModelBuffer(const ZoningModel& source, std::size_t position, LibLumet::ZonedDropletColumns storage,
                                     const std::vector<std::uint32_t>& passing)
    : m_source(source)
    , m_position(position)
    , m_droplets(std::move(storage))
{
    build(passing);
}

void SimpleModelBuffer::build(const std::vector<std::uint32_t>& passing)
{
    m_droplets.clear();
    const auto& raw = rawDroplets(m_source);
    if (raw.ragged()) {
        // Droplets whose channels differ go through the chain one by one, which checks each
        // droplet's channels on its own.
        for (auto&& droplet : m_source.range())
            m_droplets.push_back(std::move(droplet));
        return;
    }
    if (passing.empty())
        return;
    // The first droplet goes through the chain's own per-droplet steps first: every droplet
    // carries the same channels, so whatever the chain would throw for a lacking or surplus
    // channel it throws here, for the first droplet, as a walk of the chain would.
    const auto& compensationModel = m_source.compensationSource();
    (void)m_source.transform()(compensationModel.transform()(raw[passing.front()]));

    // Then the chain's steps over whole columns, each droplet ending exactly as the chain
    // yields it.
    m_droplets.appendGathered(raw, passing);
    const auto& compensation = compensationModel.compensation();
    if (!compensation.isIdentity()) {
        std::vector<std::uint64_t*> columns(raw.channelCount());
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c] = m_droplets.column(c);
        compensation.applyToColumns(columns, m_droplets.size());
    }
    m_source.rezone(m_droplets.fields(), m_droplets.zones());
}

void SimpleModelBuffer::rezone()
{
    try {
        if (!m_droplets.fields().ragged()) {
            m_source.rezone(m_droplets.fields(), m_droplets.zones());
            return;
        }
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
