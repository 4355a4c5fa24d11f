/*
 * Change signal shared by every pipeline stage; slots connect through a const reference and run
 * synchronously on emit.
 */
#include "liblumetqt/dropletpipeline/model.h"

namespace Korvan::LibLumetQt::DropletPipeline {

Model::~Model() = default;

boost::signals2::connection Model::connectChanged(const std::function<void()>& slot) const
{
    return m_changed.connect(slot);
}

void Model::emitChanged()
{
    m_changed();
}

} // namespace Korvan::LibLumetQt::DropletPipeline
