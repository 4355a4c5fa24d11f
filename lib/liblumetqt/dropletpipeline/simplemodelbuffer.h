#pragma once

#include "liblumetqt/dropletpipeline/model.h"
#include "liblumetqt/dropletpipeline/zoningmodel.h"
#include "liblumetqt/model/zoneddropletcolumns.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

// One chamber's droplets as its chain yields them (exclusion, compensation, zoning), built once
// so that plots, statistics and exports read them without walking the chain again. Held by field
// in one block sized to the droplets that pass and the channels present.
class SimpleModelBuffer : public Model
{
public:
    // Finds the droplets that pass the exclusion filter, allocates once for them, then builds.
    SimpleModelBuffer(const ZoningModel& source, std::size_t position);
    // The same in two steps, so that a parallel rebuild can allocate every buffer on one thread:
    // the raw droplets that pass the chamber's exclusion filter (their indices, ascending), then
    // the buffer built from them into storage of at least that capacity. Throws
    // gsl::narrowing_error for a chamber of 2^32 droplets or more.
    static std::vector<std::uint32_t> passingDroplets(const ZoningModel& source);
    // Empty storage for `capacity` droplets of the chain's channels.
    static LibLumet::ZonedDropletColumns storageFor(const ZoningModel& source, std::size_t capacity);
    // The chain's channels, those of its raw droplets.
    static const std::vector<std::uint8_t>& channelsOf(const ZoningModel& source);
    // Contract: `passing` is what passingDroplets gave for the chain as it is.
    SimpleModelBuffer(const ZoningModel& source, std::size_t position, LibLumet::ZonedDropletColumns storage,
                      const std::vector<std::uint32_t>& passing);
    // A buffer that holds nothing, standing for a chamber whose build failed.
    struct Empty {};
    SimpleModelBuffer(const ZoningModel& source, std::size_t position, Empty);

    const ZoningModel& source() const { return m_source; }
    std::size_t position() const { return m_position; }
    const LibLumet::ZonedDropletColumns& droplets() const { return m_droplets; }
    // The buffer's storage, for the next build of its chamber; the buffer is left empty.
    LibLumet::ZonedDropletColumns takeStorage() { return std::exchange(m_droplets, {}); }

    // Gives every buffered droplet the zones of the source's current zoning, in place: for a
    // zoning change, when exclusion and compensation are as they were at the build. Emits
    // nothing. On an exception the buffer is emptied and the exception passed on.
    void rezone();

private:
    // Fills the storage with what the chain yields for the droplets that pass.
    void build(const std::vector<std::uint32_t>& passing);

    const ZoningModel& m_source;
    std::size_t m_position;
    LibLumet::ZonedDropletColumns m_droplets;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
