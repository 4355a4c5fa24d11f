/*
 * Checks that bindToInstance yields a callable that runs a private member on the given object,
 * changing that object and returning the member's result.
 */
#include "libutils/memberfunctionbinder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Korvan::LibUtils;

namespace {
class Counter : public MemberFunctionBinder<Counter>
{
public:
    auto adder() { return bindToInstance(this, &Counter::add); }
    auto reader() const { return bindToInstance(this, &Counter::total); }

    int count = 0;

private:
    int add(int step, const std::string& why)
    {
        count += step;
        return static_cast<int>(why.size());
    }
    int total() const { return count; }
};
} // namespace

TEST(MemberFunctionBinder, CallsTheMemberOnTheBoundInstance)
{
    Counter counter;
    auto add = counter.adder();
    EXPECT_EQ(add(3, "four"), 4);
    EXPECT_EQ(add(2, ""), 0);
    // Both calls went to the same object, so the count is 3 + 2, which is 5.
    EXPECT_EQ(counter.count, 5);
    EXPECT_EQ(counter.reader()(), 5);
}
