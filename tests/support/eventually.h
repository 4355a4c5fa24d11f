#pragma once

#include <chrono>
#include <thread>

namespace Korvan::TestSupport {

// Waits, polling every 2 ms, until the condition holds or the limit has passed; true when it held.
// For what another thread does at a moment the test cannot know.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds limit = std::chrono::seconds(3))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace Korvan::TestSupport
