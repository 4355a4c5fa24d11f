#include "liblumetqt/dropletpipeline/buffermodel.h"

#include <gsl/assert>
#include <gsl/narrow>

// Qt's emit macro would rewrite a oneTBB member of the same name.
#pragma push_macro("emit")
#undef emit
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <cstdint>
#include <exception>
#include <thread>

namespace Korvan::LibLumetQt::DropletPipeline {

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

void BufferModel::rebuild()
{
    if (!m_enabled)
        return;
    m_aggregator.clearSourceModels();
    // The old buffers go before the new ones are built, so a run never holds two sets at once.
    m_buffers.clear();
    const auto count = m_sources.size();
    m_buffers.resize(count);

    std::vector<std::exception_ptr> errors(count);
    const auto buildOne = [this, &errors](std::size_t position) {
        try {
            m_buffers[position] = std::make_unique<SimpleModelBuffer>(*m_sources[position], position);
        } catch (...) {
            errors[position] = std::current_exception();
            m_buffers[position] = std::make_unique<SimpleModelBuffer>(*m_sources[position], position, SimpleModelBuffer::Empty{});
        }
    };
    if (std::thread::hardware_concurrency() > 1 && count >= 2) {
        // One task per chamber: chambers are large and of similar size.
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1), [&buildOne](const tbb::blocked_range<std::size_t>& positions) {
            for (auto position = positions.begin(); position != positions.end(); ++position)
                buildOne(position);
        });
    } else {
        for (std::size_t position = 0; position < count; ++position)
            buildOne(position);
    }

    for (auto& buffer : m_buffers)
        m_aggregator.addSourceModel(buffer.get());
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
}

const SimpleModelBuffer& BufferModel::buffer(std::size_t position) const
{
    Expects(position < m_buffers.size());
    return *m_buffers[position];
}

} // namespace Korvan::LibLumetQt::DropletPipeline
