#pragma once

#include <functional>

namespace Korvan::TestSupport {

// Runs `body` in a forked child process and waits for it; aborts when the child fails. For
// benchmarks that write large inputs: the memory the writing takes never counts in this process.
// Call it before any thread or Qt application exists.
void runInChildProcess(const std::function<void()>& body);

} // namespace Korvan::TestSupport
