#pragma once

#include "liblumetqt/postprocessing/postprocessor.h"

namespace Korvan::LibLumetQt::PostProcessors {

// The applied configuration, whose results are computed, shown and saved, and the temporary one
// that the set-up page edits until the user applies or resets it.
class PostProcessorManager
{
public:
    // Both configurations become the given one (an experiment or analysis settings were loaded).
    void setPostProcessor(PostProcessor configuration);
    void applyTemporary();
    void resetTemporary();
    // Both configurations follow the population list after the population was removed from it.
    void renumberAfterRemoval(Population::Index removed);

    const PostProcessor& appliedPostProcessor() const { return m_applied; }
    const PostProcessor& temporaryPostProcessor() const { return m_temporary; }
    PostProcessor& temporaryPostProcessor() { return m_temporary; }

private:
    PostProcessor m_applied;
    PostProcessor m_temporary;
};

} // namespace Korvan::LibLumetQt::PostProcessors
