#include "liblumetqt/dropletpipeline/buffermodel.h"

#include <gsl/assert>
#include <gsl/narrow>

// Qt's emit macro would rewrite a oneTBB member of the same name.
#pragma push_macro("emit")
#undef emit
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>

namespace Korvan::LibLumetQt::DropletPipeline {

namespace {

// Runs the work for every position, in parallel on the system pool when there is more than one
// hardware thread and more than one position, and returns when all are done.
template <typename Work>
void forEachPosition(std::size_t count, const Work& work)
{
    if (std::thread::hardware_concurrency() > 1 && count >= 2) {
        // One task per chamber: chambers are large and of similar size.
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1), [&work](const tbb::blocked_range<std::size_t>& positions) {
            for (auto position = positions.begin(); position != positions.end(); ++position)
                work(position);
        });
    } else {
        for (std::size_t position = 0; position < count; ++position)
            work(position);
    }
}

} // namespace

BufferModel::~BufferModel()
{
    // The aggregator refers to the buffers; let it go first.
    m_aggregator.clearSourceModels();
}

void BufferModel::addModel(ZoningModel* model)
{
    Expects(model != nullptr);
    const auto position = m_sources.size();
    m_sources.push_back(model);
    m_buffers.push_back(std::make_unique<SimpleModelBuffer>(*model, position));
    m_aggregator.addSourceModel(m_buffers.back().get());
    model->connectChanged([this] { rebuild(); });
}

void BufferModel::addModelUnbuilt(ZoningModel* model)
{
    Expects(model != nullptr);
    const auto position = m_sources.size();
    m_sources.push_back(model);
    m_buffers.push_back(std::make_unique<SimpleModelBuffer>(*model, position, SimpleModelBuffer::Empty{}));
    m_aggregator.addSourceModel(m_buffers.back().get());
    model->connectChanged([this] { rebuild(); });
    m_current = false;
}

void BufferModel::rezone()
{
    if (!m_enabled)
        return;
    const auto count = m_buffers.size();
    std::vector<std::exception_ptr> errors(count);
    forEachPosition(count, [this, &errors](std::size_t position) {
        try {
            m_buffers[position]->rezone();
        } catch (...) {
            errors[position] = std::current_exception();
        }
    });
    m_current = std::ranges::none_of(errors, [](const auto& error) { return static_cast<bool>(error); });
    for (auto& buffer : m_buffers)
        buffer->emitChanged();
    for (const auto& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

void BufferModel::rebuild()
{
    if (!m_enabled) {
        m_current = false;
        return;
    }
    m_aggregator.clearSourceModels();
    // The old buffers go before the new ones are built, so a run never holds two sets at once;
    // their storage is kept for the same chamber's new buffer where it has room. A re-
    // classification then writes into memory already mapped instead of faulting in fresh pages
    // for every droplet (which cost as much as the classification itself).
    const auto count = m_sources.size();
    std::vector<LibLumet::ZonedDropletColumns> storage(count);
    for (std::size_t position = 0; position < count && position < m_buffers.size(); ++position)
        storage[position] = m_buffers[position]->takeStorage();
    m_buffers.clear();
    m_buffers.resize(count);

    // Workers only count and fill; every buffer is allocated here, on the calling thread. Storage
    // freed by one rebuild is then reused by the next instead of lingering in the allocator's
    // per-thread pools, which would hold the old and new buffers of a run at once.
    std::vector<std::exception_ptr> errors(count);
    std::vector<std::vector<std::uint32_t>> passing(count);
    forEachPosition(count, [this, &errors, &passing](std::size_t position) {
        try {
            passing[position] = SimpleModelBuffer::passingDroplets(*m_sources[position]);
        } catch (...) {
            errors[position] = std::current_exception();
        }
    });
    // Storage too small, or of other channels, goes before any is allocated.
    std::vector<char> reused(count, 0);
    for (std::size_t position = 0; position < count; ++position) {
        reused[position] = !errors[position] && storage[position].capacity() >= passing[position].size()
                        && storage[position].fields().channels() == SimpleModelBuffer::channelsOf(*m_sources[position]);
        if (!reused[position])
            storage[position] = {};
    }
    for (std::size_t position = 0; position < count; ++position) {
        if (!errors[position] && !reused[position])
            storage[position] = SimpleModelBuffer::storageFor(*m_sources[position], passing[position].size());
    }
    forEachPosition(count, [this, &errors, &storage, &passing](std::size_t position) {
        auto* source = m_sources[position];
        if (!errors[position]) {
            try {
                m_buffers[position] = std::make_unique<SimpleModelBuffer>(*source, position, std::move(storage[position]), passing[position]);
                passing[position] = {};
                return;
            } catch (...) {
                errors[position] = std::current_exception();
            }
        }
        m_buffers[position] = std::make_unique<SimpleModelBuffer>(*source, position, SimpleModelBuffer::Empty{});
    });

    for (auto& buffer : m_buffers)
        m_aggregator.addSourceModel(buffer.get());
    m_current = std::ranges::none_of(errors, [](const auto& error) { return static_cast<bool>(error); });
    for (const auto& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

void BufferModel::removeSourceModel(std::size_t position)
{
    Expects(position < m_sources.size() && position < m_aggregator.sourceCount());
    const auto offset = gsl::narrow<std::int32_t>(position);
    m_aggregator.removeSourceModel(position);
    m_buffers.erase(m_buffers.begin() + offset);
    m_sources.erase(m_sources.begin() + offset);
}

void BufferModel::clear()
{
    m_aggregator.clearSourceModels();
    m_buffers.clear();
    m_sources.clear();
    m_current = true;
}

const SimpleModelBuffer& BufferModel::buffer(std::size_t position) const
{
    Expects(position < m_buffers.size());
    return *m_buffers[position];
}

} // namespace Korvan::LibLumetQt::DropletPipeline
