/*
 * Keeps the applied and temporary post-processing set-ups in step: loading sets both, applying and
 * resetting copy one over the other, and a population removal renumbers both.
 */
#include "liblumetqt/postprocessing/postprocessormanager.h"

namespace Korvan::LibLumetQt::PostProcessors {

void PostProcessorManager::setPostProcessor(PostProcessor configuration)
{
    // Copied before the argument is moved into the temporary one below.
    m_applied = configuration;
    m_temporary = std::move(configuration);
}

void PostProcessorManager::applyTemporary()
{
    m_applied = m_temporary;
}

void PostProcessorManager::resetTemporary()
{
    m_temporary = m_applied;
}

void PostProcessorManager::renumberAfterRemoval(Population::Index removed)
{
    PostProcessors::renumberAfterRemoval(m_applied, removed);
    PostProcessors::renumberAfterRemoval(m_temporary, removed);
}

} // namespace Korvan::LibLumetQt::PostProcessors
