/*
 * Tests the Futures thread pool and the expected_task chaining built on it. Futures::async queues
 * work and returns a Future that several consumers may read, and then, whenAll and forEach combine
 * such futures. Exceptions travel to whoever calls get. Two helpers guard the deadlock tests:
 * withinSeconds ends the process if a check hangs, and fibonacci makes every task wait for tasks
 * it queued itself. The expected_task tests repeat the Expected chaining checks with work that
 * runs on the pool.
 */
#include "libutils/expectedtask.h"
#include "libutils/future.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Korvan::LibUtils;
using Futures::Future;

namespace {

// A deadlocked pool would hang the whole suite; end it with a clear message instead.
template <typename F>
void withinSeconds(int seconds, const char* what, F f)
{
    // Shared by reference with the watchdog, which polls it every 10 ms, so seconds * 100 polls
    // make up the limit; 60 seconds gives 6000 polls.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < seconds * 100 && !done.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done.load()) {
            std::fprintf(stderr, "%s did not finish within %d s: the pool is deadlocked\n", what, seconds);
            // The caller is stuck, so no test failure could be reported; std::_Exit ends the
            // process at once without running destructors or waiting for the hung threads.
            std::_Exit(3);
        }
    });
    f();
    done = true;
    // The join is needed before returning, because the watchdog reads done from this frame and
    // destroying a joinable std::thread calls std::terminate.
    watchdog.join();
}

long fibonacci(int n)
{
    // For n below 2 the result is n itself, which makes fibonacci(16) equal 987.
    if (n < 2)
        return n;
    // Every level waits for a task it has just queued, behind many others.
    auto left = Futures::async([n] { return fibonacci(n - 1); });
    auto right = Futures::async([n] { return fibonacci(n - 2); });
    // The calling task blocks in get on both children, so the test only finishes if the pool keeps
    // running queued work while its workers wait.
    return left.get() + right.get();
}

} // namespace

TEST(Futures, ValuesFlowThroughContinuationsAndJoins)
{
    auto f = Futures::async([] { return 6; });
    auto g = f.then([](int v) { return std::to_string(v * 7); });
    EXPECT_EQ(g.get(), "42");
    EXPECT_EQ(f.get(), 6); // a future can be read by several consumers

    // The continuation returns a Future, and then flattens it: the result is a Future<int> holding
    // 6 + 1 = 7.
    auto flattened = f.then([](int v) { return Futures::async([v] { return v + 1; }); });
    EXPECT_EQ(flattened.get(), 7);

    std::vector<Future<int>> perChamber;
    for (int i = 0; i < 50; ++i)
        perChamber.push_back(Futures::async([i] { return i * i; }));
    // whenAll keeps the input order, so element i holds i * i.
    const auto all = Futures::whenAll(perChamber).get();
    ASSERT_EQ(all.size(), 50U);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(all[static_cast<size_t>(i)], i * i);

    // An empty input gives a ready, empty result.
    EXPECT_TRUE(Futures::whenAll(std::vector<Future<int>>{}).get().empty());

    std::atomic<int> sideEffects{0};
    std::vector<Future<void>> voids;
    for (int i = 0; i < 10; ++i)
        voids.push_back(Futures::async([&] { ++sideEffects; }));
    // For Future<void> inputs whenAll only waits; the ten side effects show that every task ran.
    Futures::whenAll(voids).get();
    EXPECT_EQ(sideEffects.load(), 10);

    EXPECT_EQ(Futures::makeReadyFuture(std::string("ready")).then([](const std::string& s) { return s.size(); }).get(), 5U);
}

TEST(Futures, ExceptionsReachTheConsumerAndSkipLaterSteps)
{
    std::atomic<bool> called{false};
    auto failed = Futures::async([]() -> int { throw std::runtime_error("chamber failed"); });
    auto next = failed.then([&](int v) {
        called = true;
        return v;
    });
    EXPECT_THROW(next.get(), std::runtime_error);
    EXPECT_FALSE(called.load());

    // The join reports the first failure only once every task has finished.
    std::atomic<bool> slowFinished{false};
    // failed has already thrown, while the second task sleeps 50 ms before setting slowFinished.
    std::vector<Future<int>> futures{failed, Futures::async([&] {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                         slowFinished = true;
                                         return 1;
                                     })};
    EXPECT_THROW(Futures::whenAll(futures).get(), std::runtime_error);
    EXPECT_TRUE(slowFinished.load());

    // get on a default-constructed Future throws std::future_error.
    EXPECT_THROW(Future<int>().get(), std::future_error);
}

TEST(Futures, TasksWaitingForTasksNeverDeadlockThePool)
{
    withinSeconds(60, "recursive waiting", [] { EXPECT_EQ(fibonacci(16), 987); });

    // Every worker blocks on a continuation whose source is queued behind the blockers.
    withinSeconds(60, "waiting on continuations", [] {
        // Four blockers per worker: every worker ends up blocked while the inner source and
        // continuation wait in the queue behind the remaining blockers.
        const auto workers = static_cast<int>(Futures::threadPoolSize());
        std::vector<Future<int>> blockers;
        for (int i = 0; i < workers * 4; ++i) {
            blockers.push_back(Futures::async([i] {
                auto source = Futures::async([i] { return i; });
                auto continuation = source.then([](int v) { return v + 1; });
                // The same continuation appears twice in the join, so one Future feeds two inputs.
                auto joined = Futures::whenAll(std::vector{continuation, continuation});
                return joined.get()[0];
            }));
        }
        const auto values = Futures::whenAll(blockers).get();
        for (int i = 0; i < workers * 4; ++i)
            EXPECT_EQ(values[static_cast<size_t>(i)], i + 1);
    });
}

TEST(Futures, GetOnTheLastHandleMovesTheValueOut)
{
    auto f = Futures::async([] { return std::make_unique<int>(5); });
    f.wait();
    // f is the only handle and has already finished, so get on the rvalue hands over the
    // non-copyable unique_ptr.
    std::unique_ptr<int> value = std::move(f).get();
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 5);
}

TEST(Futures, ForEachEndsEveryTaskBeforeItReturnsOrThrows)
{
    for (const bool failing : {false, true}) {
        // 64 slots, each set by its own task; ended counts the tasks that finished.
        std::vector<int> seen(64, 0);
        std::atomic<int> ended{0};
        const auto run = [&] {
            Futures::forEach(seen.size(), [&](std::size_t i) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                seen[i] = 1;
                ++ended;
                // In the failing pass only task 3 throws, yet all 64 tasks must still end before
                // forEach throws.
                if (failing && i == 3)
                    throw std::runtime_error("task 3");
            });
        };
        if (failing)
            EXPECT_THROW(run(), std::runtime_error);
        else
            EXPECT_NO_THROW(run());
        // Nothing runs on once the call is over: the tasks read this frame.
        EXPECT_EQ(ended.load(), 64) << failing;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 64) << failing;
    }
}

namespace {

using Task = libexpected_task::expected_task<int, std::wstring>;

Task failedTask()
{
    // A ready task holding the error text no service, which is ten characters long, so
    // map_error_basic turns it into 10 below.
    return libexpected_task::make_ready_expected_task(std::expected<int, std::wstring>(std::unexpect, L"no service"));
}

Task valueTask(int v)
{
    return libexpected_task::async_expected([v] { return std::expected<int, std::wstring>(v); });
}

} // namespace

TEST(ExpectedTask, AnErrorPassesEveryValueStepUntouched)
{
    std::atomic<int> calls{0};
    // Four steps of different kinds, including one that returns a ready expected_task<void> and a
    // final map with no input; the error passes all of them and no lambda runs.
    auto chained = failedTask()
                       .then_map_basic([&](int v) {
                           ++calls;
                           return v + 1;
                       })
                       .and_then_basic([&](int v) -> std::expected<double, std::wstring> {
                           ++calls;
                           return v * 0.5;
                       })
                       .and_then_with_expectedtask([&](double) {
                           ++calls;
                           return libexpected_task::make_ready_expected_task(std::expected<void, std::wstring>());
                       })
                       .then_map_basic([&] {
                           ++calls;
                           return std::string("done");
                       });
    const auto result = chained.get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), L"no service");
    EXPECT_EQ(calls.load(), 0);

    auto mapped = failedTask().map_error_basic([](const std::wstring& e) { return e.size(); }).get();
    ASSERT_FALSE(mapped.has_value());
    EXPECT_EQ(mapped.error(), 10U);

    std::wstring seen;
    // An or_else lambda that returns nothing only observes: it sees the error, and the task still
    // holds it.
    auto undone = failedTask().or_else([&](const std::wstring& e) { seen = e; }).get();
    EXPECT_EQ(seen, L"no service");
    ASSERT_FALSE(undone.has_value());
    EXPECT_EQ(undone.error(), L"no service");
}

TEST(ExpectedTask, AValuePassesEveryErrorStepUntouched)
{
    std::atomic<int> calls{0};
    // 20 skips both error steps, becomes 21, then 42, and the inner task adds 100 to give 142.
    auto chained = valueTask(20)
                       .map_error_basic([&](const std::wstring& e) {
                           ++calls;
                           return e + L"!";
                       })
                       .or_else([&](const std::wstring&) { ++calls; })
                       .then_map_basic([](int v) { return v + 1; })
                       .and_then_basic([](int v) { return std::expected<int, std::wstring>(v * 2); })
                       .and_then_with_expectedtask([](int v) { return valueTask(v + 100); });
    const auto result = chained.get();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 142);
    EXPECT_EQ(calls.load(), 0);

    // A later step can still fail, and an error from the inner task comes through.
    auto innerFails = valueTask(1).and_then_with_expectedtask([](int) { return failedTask(); }).get();
    ASSERT_FALSE(innerFails.has_value());
    EXPECT_EQ(innerFails.error(), L"no service");

    // or_else may also recover.
    auto recovered = failedTask().or_else([](const std::wstring&) { return std::expected<int, std::wstring>(0); }).get();
    // Returning an expected from or_else replaces the error, here with 0.
    EXPECT_EQ(recovered, (std::expected<int, std::wstring>(0)));
}

TEST(ExpectedTask, AnExceptionInAStepIsKeptForTheConsumer)
{
    // The lambda throws instead of returning; get rethrows the std::logic_error rather than
    // turning it into an error value.
    auto task = valueTask(1).then_map_basic([](int) -> int { throw std::logic_error("bug"); });
    EXPECT_THROW(task.get(), std::logic_error);
}
