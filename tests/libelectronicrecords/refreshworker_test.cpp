/*
 * Tests a worker that runs one stored action on its own thread once a delay given to schedule has
 * passed. Each test counts runs in an atomic counter and polls with eventually until the expected
 * count appears; single-run tests then sleep a little longer to show that no extra run follows.
 */
#include "libelectronicrecords/refreshworker.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace std::chrono_literals;
using Korvan::TestSupport::eventually;
using Korvan::LibElectronicRecords::RefreshWorker;

TEST(RefreshWorker, RunsOnceWhenTheDelayHasPassed)
{
    std::atomic<int> runs = 0;
    // Atomic because the action writes it on the worker's thread while the test thread reads it.
    std::atomic<std::chrono::steady_clock::time_point> ranAt{};
    RefreshWorker worker([&] {
        ranAt = std::chrono::steady_clock::now();
        ++runs;
    });
    const auto scheduled = std::chrono::steady_clock::now();
    worker.schedule(60ms);
    ASSERT_TRUE(eventually([&] { return runs.load() == 1; }));
    EXPECT_GE(ranAt.load() - scheduled, 60ms);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(runs.load(), 1);
}

TEST(RefreshWorker, ANewScheduleReplacesThePendingOne)
{
    std::atomic<int> runs = 0;
    RefreshWorker worker([&] { ++runs; });
    worker.schedule(1h);
    worker.schedule(10ms);
    ASSERT_TRUE(eventually([&] { return runs.load() == 1; }));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(runs.load(), 1);
}

TEST(RefreshWorker, StoppingWithAFarDeadlineReturnsAtOnceWithoutRunning)
{
    std::atomic<int> runs = 0;
    const auto started = std::chrono::steady_clock::now();
    {
        RefreshWorker worker([&] { ++runs; });
        worker.schedule(1h);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(runs.load(), 0);
}

TEST(RefreshWorker, AnActionMayScheduleTheNextRun)
{
    std::atomic<int> runs = 0;
    // Set only after construction; the first schedule comes after the assignment, so the action
    // never reads null.
    RefreshWorker* self = nullptr;
    RefreshWorker worker([&] {
        if (++runs < 3)
            self->schedule(5ms);
    });
    self = &worker;
    worker.schedule(5ms);
    ASSERT_TRUE(eventually([&] { return runs.load() == 3; }));
}

} // namespace
