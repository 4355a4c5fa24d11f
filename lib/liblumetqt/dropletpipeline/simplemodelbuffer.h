#pragma once

#include "liblumetqt/dropletpipeline/model.h"
#include "liblumetqt/dropletpipeline/zoningmodel.h"
#include "liblumetqt/model/zoneddropletcolumns.h"

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

// One chamber's droplets as its chain yields them (exclusion, compensation, zoning), built once
// so that plots, statistics and exports read them without walking the chain again. Held by field
// in one block sized to the droplets that pass and the channels present.
class SimpleModelBuffer : public Model
{
public:
    // Walks the chain: once through the filter only, to allocate once, then in full.
    SimpleModelBuffer(const ZoningModel& source, std::size_t position);
    // The same in two steps, so that a parallel rebuild can allocate every buffer on one thread:
    // the droplets that pass the chamber's exclusion filter, then the buffer built into storage
    // of at least that capacity.
    static std::size_t passingCount(const ZoningModel& source);
    // Empty storage for `capacity` droplets of the chain's channels.
    static LibLumet::ZonedDropletColumns storageFor(const ZoningModel& source, std::size_t capacity);
    SimpleModelBuffer(const ZoningModel& source, std::size_t position, LibLumet::ZonedDropletColumns storage);
    // A buffer that holds nothing, standing for a chamber whose build failed.
    struct Empty {};
    SimpleModelBuffer(const ZoningModel& source, std::size_t position, Empty);

    const ZoningModel& source() const { return m_source; }
    std::size_t position() const { return m_position; }
    const LibLumet::ZonedDropletColumns& droplets() const { return m_droplets; }

    // Gives every buffered droplet the zones of the source's current zoning, in place: for a
    // zoning change, when exclusion and compensation are as they were at the build. Emits
    // nothing. On an exception the buffer is emptied and the exception passed on.
    void rezone();

private:
    const ZoningModel& m_source;
    std::size_t m_position;
    LibLumet::ZonedDropletColumns m_droplets;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
