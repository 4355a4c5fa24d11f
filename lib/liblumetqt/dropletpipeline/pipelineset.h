#pragma once

#include "liblumetqt/model/chamber.h"
#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/dropletpipeline/areafiltermodel.h"
#include "liblumetqt/dropletpipeline/buffermodel.h"
#include "liblumetqt/dropletpipeline/compensationmodel.h"
#include "liblumetqt/dropletpipeline/rawdatamodel.h"
#include "liblumetqt/dropletpipeline/zoningmodel.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/polygon.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

// One droplet chain per chamber of the loaded experiment, in chamber order, with the buffers
// every reader of processed droplets reads. Holds no locks: the owner keeps writers and readers
// apart. Not movable: the chains' signals refer to the buffer model in place.
class PipelineSet
{
public:
    PipelineSet();
    PipelineSet(const PipelineSet&) = delete;
    PipelineSet& operator=(const PipelineSet&) = delete;
    ~PipelineSet();

    // Appends a pass-through chain (no exclusion, compensation or zoning) over the chamber's raw
    // droplets, which must outlive it, and builds its buffer at once.
    void addChamber(const Data::Chamber& chamber);
    // The same over a list of droplets, of which the chain keeps a copy held by field.
    void addChamber(const std::vector<LibLumet::Droplet>& droplets);
    // The same without building: the chamber's buffer stays empty until the next rebuild
    // (resumeUpdates, setCompensation, setZoning). For loads, which rebuild once at the end.
    void addChamberUnbuilt(const Data::Chamber& chamber);
    // Contract for every position: below chamberCount(). Rebuilds unless updates are suspended.
    void addExclusionArea(std::size_t position, const LibUtils::Polygon& area);
    // Rebuilds nothing.
    void clearExclusionAreas(std::size_t position);
    const LibUtils::PolygonContainer_t& exclusionAreas(std::size_t position) const;
    // Raw droplets minus buffered droplets, as of the chamber's last build.
    std::size_t excludedDropletCount(std::size_t position) const;

    const LibLumet::CompensationWithName& compensation() const { return m_compensation; }
    // Renames the applied compensation; rebuilds nothing.
    void setCompensationName(std::wstring name);
    // Both apply to every chain, leave updates enabled and rebuild once, even between
    // suspendUpdates and resumeUpdates. Throws LibUtils::RuntimeError, changing nothing, when a
    // non-identity matrix does not match the channel count of a chamber's droplets.
    void setCompensation(const LibLumet::CompensationWithName& compensation);
    // The chains refer to the zoning: it must stay alive and in place until the next setZoning
    // or clear. When nothing else changed since the last rebuild, only the buffered droplets'
    // zone lists are recomputed, in place.
    void setZoning(const Zoning::Zoning& zoning);

    void suspendUpdates();
    // Rebuilds whether or not anything changed.
    void resumeUpdates();

    // Later chambers move down by one, keeping their buffers; nothing is rebuilt.
    void removeChamber(std::size_t position);
    // Drops every chain and buffer; the compensation and the updates flag stay.
    void clear();

    std::size_t chamberCount() const { return m_rawModels.size(); }
    const BufferModel& bufferModel() const { return m_bufferModel; }
    // Shorthands for the buffer model's aggregator.
    AggregatorModel::Range range(const std::vector<std::size_t>& positions) const;
    AggregatorModel::Range allChambersRange() const;

private:
    void appendChain(std::unique_ptr<RawDataModel> raw);

    LibLumet::CompensationWithName m_compensation;
    std::vector<std::unique_ptr<RawDataModel>> m_rawModels;
    std::vector<std::unique_ptr<AreaFilterModel>> m_areaFilters;
    std::vector<std::unique_ptr<CompensationModel>> m_compensationModels;
    std::vector<std::unique_ptr<ZoningModel>> m_zoningModels;
    BufferModel m_bufferModel;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
