/*
 * Tests Future::recover, whose callback receives the finished source future whether it holds a
 * value or an exception, and reads it through get. A returned value or future becomes the result,
 * and an exception thrown from the callback becomes the result's exception.
 */
#include "libutils/future.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Korvan::LibUtils;
using Futures::Future;

TEST(Futures, RecoverRunsAfterValuesAndExceptionsAlike)
{
    auto value = Futures::async([] { return 6; }).recover([](const Future<int>& done) { return done.get() * 7; });
    EXPECT_EQ(value.get(), 42);

    auto failed = Futures::async([]() -> int { throw std::runtime_error("step failed"); });
    auto seen = failed.recover([](const Future<int>& done) {
        try {
            done.get();
            return std::string("value");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
    });
    EXPECT_EQ(seen.get(), "step failed");

    // Rethrowing passes the exception on; returning a future is flattened.
    auto rethrown = failed.recover([](const Future<int>& done) { return done.get(); });
    EXPECT_THROW(rethrown.get(), std::runtime_error);
    // value already holds 42 and is read a second time; the returned future is flattened, giving
    // 43.
    auto flattened = value.recover([](const Future<int>& done) { return Futures::async([v = done.get()] { return v + 1; }); });
    EXPECT_EQ(flattened.get(), 43);
}
