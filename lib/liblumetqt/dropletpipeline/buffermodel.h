#pragma once

#include "liblumetqt/dropletpipeline/aggregatormodel.h"
#include "liblumetqt/dropletpipeline/model.h"
#include "liblumetqt/dropletpipeline/simplemodelbuffer.h"
#include "liblumetqt/dropletpipeline/zoningmodel.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

// The buffers of every chamber's chain, rebuilt together whenever any chain changes, and the
// aggregator that walks them. Entry i of the sources and buffers belongs to chamber position i.
class BufferModel : public Model
{
public:
    BufferModel() = default;
    ~BufferModel() override;

    // Contract: not null. Builds the chamber's buffer at once, whether or not updates are enabled,
    // and rebuilds every buffer whenever the chain changes from then on.
    void addModel(ZoningModel* model);
    // The same, building nothing: the chamber's buffer stays empty until the next rebuild. For
    // loads, which rebuild every chamber once all are added.
    void addModelUnbuilt(ZoningModel* model);
    // Does nothing while updates are disabled. Builds every chamber in parallel on the system
    // pool. When a chamber's chain throws (a droplet lacking a channel the zoning reads), that
    // chamber's buffer stays empty, the others are built, and the first error is rethrown.
    void rebuild();
    // After a change of zoning only: every buffer's zone lists recomputed in place, in parallel,
    // without walking the chains again; one change announced per chamber, as a rebuild does.
    // Does nothing while updates are disabled. A chamber whose droplets cannot be zoned is left
    // empty and the first error rethrown, as by rebuild.
    void rezone();
    // Whether every buffer holds what its chain yields, but for the zone lists: false after a
    // change that arrived while updates were disabled, a chamber added unbuilt, an exclusion
    // cleared or a build that failed, until the next full rebuild.
    bool isCurrent() const { return m_current; }
    void setNotCurrent() { m_current = false; }
    // Contract: below the number of sources and of aggregated buffers. Throws
    // gsl::narrowing_error, before removing anything, for a position beyond 32 bits.
    void removeSourceModel(std::size_t position);
    // Drops every source and buffer.
    void clear();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    const std::vector<ZoningModel*>& sources() const { return m_sources; }
    const AggregatorModel& aggregator() const { return m_aggregator; }
    std::size_t bufferCount() const { return m_buffers.size(); }
    // Contract: below bufferCount().
    const SimpleModelBuffer& buffer(std::size_t position) const;

private:
    std::vector<ZoningModel*> m_sources;
    AggregatorModel m_aggregator;
    std::vector<std::unique_ptr<SimpleModelBuffer>> m_buffers;
    bool m_enabled = true;
    bool m_current = true;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
