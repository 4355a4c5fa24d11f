/*
 * Per chamber, owns a chain of raw data, area filter, compensation and zoning stages, held in four
 * vectors indexed by chamber position. It also owns the buffer model that stores each chain's
 * output. Adding a chamber builds the chain, then registers its zoning stage with the buffer
 * model. Changes of compensation or zoning disable the buffer model while every chain is updated,
 * so each stage's change signal does not trigger its own rebuild. Afterwards one rebuild or rezone
 * follows. Removal and clearing drop buffers before chains, and each stage before the stage it
 * refers to.
 */
#include "liblumetqt/dropletpipeline/pipelineset.h"

#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <cstdint>
#include <string>
#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

PipelineSet::PipelineSet() = default;

PipelineSet::~PipelineSet()
{
    // The buffers refer to the chains; drop them first.
    m_bufferModel.clear();
}

void PipelineSet::addChamber(const Data::Chamber& chamber)
{
    appendChain(std::make_unique<RawDataModel>(chamber.droplets()));
    m_bufferModel.addModel(m_zoningModels.back().get());
}

void PipelineSet::addChamber(const std::vector<LibLumet::Droplet>& droplets)
{
    appendChain(std::make_unique<RawDataModel>(droplets));
    m_bufferModel.addModel(m_zoningModels.back().get());
}

void PipelineSet::addChamberUnbuilt(const Data::Chamber& chamber)
{
    appendChain(std::make_unique<RawDataModel>(chamber.droplets()));
    m_bufferModel.addModelUnbuilt(m_zoningModels.back().get());
}

void PipelineSet::appendChain(std::unique_ptr<RawDataModel> raw)
{
    // The new chamber's index is the count before appending, so with two chambers the third gets
    // index 2.
    const LibLumet::Index index(m_zoningModels.size());
    m_rawModels.push_back(std::move(raw));
    // Each stage refers to the one before it, so the stages sit behind unique_ptrs to keep their
    // addresses when the vectors grow.
    m_areaFilters.push_back(std::make_unique<AreaFilterModel>(*m_rawModels.back()));
    m_compensationModels.push_back(std::make_unique<CompensationModel>(*m_areaFilters.back()));
    m_zoningModels.push_back(std::make_unique<ZoningModel>(*m_compensationModels.back(), index));
}

void PipelineSet::addExclusionArea(std::size_t position, const LibUtils::Polygon& area)
{
    Expects(position < m_areaFilters.size());
    m_areaFilters[position]->addArea(area);
}

void PipelineSet::clearExclusionAreas(std::size_t position)
{
    Expects(position < m_areaFilters.size());
    m_areaFilters[position]->clearAreas();
    // Clearing announces nothing: the buffer is out of step until the next rebuild.
    m_bufferModel.setNotCurrent();
}

const LibUtils::PolygonContainer_t& PipelineSet::exclusionAreas(std::size_t position) const
{
    Expects(position < m_areaFilters.size());
    return m_areaFilters[position]->areas();
}

std::size_t PipelineSet::excludedDropletCount(std::size_t position) const
{
    Expects(position < m_rawModels.size() && position < m_bufferModel.bufferCount());
    // For example, 1000 raw droplets and 940 buffered give 60.
    const auto raw = gsl::narrow<std::size_t>(m_rawModels[position]->count());
    return raw - m_bufferModel.buffer(position).droplets().size();
}

void PipelineSet::setCompensationName(std::wstring name)
{
    // Only the name changes; the matrix and the chains are untouched.
    m_compensation.name = std::move(name);
}

void PipelineSet::setCompensation(const LibLumet::CompensationWithName& compensation)
{
    const auto& matrix = compensation.compensation;
    // An identity passes droplets of any channel count, so it is not checked.
    if (!matrix.isIdentity()) {
        for (const auto& raw : m_rawModels) {
            const auto& droplets = raw->droplets();
            // Only each chamber's first droplet is compared, and empty chambers are skipped. A
            // mismatch throws before any state changes.
            if (!droplets.empty() && droplets.front().fluo.size() != matrix.size()) {
                throw LibUtils::RuntimeError(L"The compensation matrix covers " + std::to_wstring(matrix.size())
                                             + L" channels but the droplets carry "
                                             + std::to_wstring(droplets.front().fluo.size()));
            }
        }
    }
    // While updates are disabled, each stage's change signal only marks the buffers as not
    // current.
    m_bufferModel.setEnabled(false);
    m_compensation = compensation;
    for (const auto& model : m_compensationModels)
        model->setCompensation(m_compensation.compensation);
    m_bufferModel.setEnabled(true);
    m_bufferModel.rebuild();
}

void PipelineSet::setZoning(const Zoning::Zoning& zoning)
{
    // Taken before the zoning models announce their change, which marks the buffers out of step.
    const bool onlyZonesChange = m_bufferModel.isCurrent();
    m_bufferModel.setEnabled(false);
    for (const auto& model : m_zoningModels)
        model->setZoning(zoning);
    m_bufferModel.setEnabled(true);
    // Buffers that were current before can keep their droplets and only recompute zone lists.
    if (onlyZonesChange)
        m_bufferModel.rezone();
    else
        m_bufferModel.rebuild();
}

void PipelineSet::suspendUpdates()
{
    m_bufferModel.setEnabled(false);
}

void PipelineSet::resumeUpdates()
{
    m_bufferModel.setEnabled(true);
    m_bufferModel.rebuild();
}

void PipelineSet::removeChamber(std::size_t position)
{
    // The buffer model's own narrowing check runs first, so an oversized position throws before
    // anything is removed. Its buffers also refer to the zoning model erased next.
    m_bufferModel.removeSourceModel(position);
    const auto offset = gsl::narrow<std::int32_t>(position);
    m_zoningModels.erase(m_zoningModels.begin() + offset);
    // Later chambers move down one position. For example, removing chamber 1 of 4 makes chambers 2
    // and 3 into 1 and 2.
    for (auto later = m_zoningModels.begin() + offset; later != m_zoningModels.end(); ++later)
        (*later)->decrementChamberIndex();
    // Each stage is erased before the stage it refers to.
    m_compensationModels.erase(m_compensationModels.begin() + offset);
    m_areaFilters.erase(m_areaFilters.begin() + offset);
    m_rawModels.erase(m_rawModels.begin() + offset);
}

void PipelineSet::clear()
{
    // Buffers go first because they refer to the zoning models, then each stage goes before the
    // one it refers to.
    m_bufferModel.clear();
    m_zoningModels.clear();
    m_compensationModels.clear();
    m_areaFilters.clear();
    m_rawModels.clear();
}

AggregatorModel::Range PipelineSet::range(const std::vector<std::size_t>& positions) const
{
    return m_bufferModel.aggregator().range(positions);
}

AggregatorModel::Range PipelineSet::allChambersRange() const
{
    return m_bufferModel.aggregator().allChambersRange();
}

} // namespace Korvan::LibLumetQt::DropletPipeline
