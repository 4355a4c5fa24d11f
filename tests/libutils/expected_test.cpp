/*
 * Tests the free chaining functions of Expected and the GenericError record. transform and
 * and_then act only on a value, and transform_error and or_else act only on an error. A counter
 * captured by reference shows that the skipped steps never ran. The last test pins how gsl::narrow
 * and the Expects precondition react to bad input.
 */
#include "libutils/expected.h"
#include "libutils/genericerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

using namespace Korvan::LibUtils;

namespace {

enum class Codes : std::int32_t { none = 0, programEmpty = 4 };
// First alternative of the context variant, so an Error built from a code and a message alone
// holds it.
struct NoContext
{
};
using Error = GenericError<Codes, std::variant<NoContext, std::string>>;

using Result = Expected<int, std::wstring>;

} // namespace

TEST(ExpectedChaining, AnErrorPassesEveryValueStepUntouched)
{
    int calls = 0;
    const Result failed(unexpected(std::wstring(L"not a number")));
    // failed holds an error, so each of the three steps hands it on and none of the lambdas runs.
    const auto chained = transform(and_then(transform(failed,
                                                      [&](int v) {
                                                          ++calls;
                                                          return v + 1;
                                                      }),
                                            [&](int v) -> Expected<double, std::wstring> {
                                                ++calls;
                                                return v / 2.0;
                                            }),
                                   [&](double) { ++calls; });
    // A transform lambda that returns nothing gives Expected<void, E>, and the error type is kept.
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(chained)>, Expected<void, std::wstring>>);
    ASSERT_FALSE(chained.has_value());
    EXPECT_EQ(chained.error(), L"not a number");
    EXPECT_EQ(calls, 0);

    // A void result's error goes on the same way.
    const Expected<void, std::wstring> nothing(unexpected(std::wstring(L"gone")));
    EXPECT_EQ(and_then(nothing, [&] { ++calls; return Result(1); }).error(), L"gone");
    EXPECT_EQ(calls, 0);

    // The error can become a library error and back into text.
    const auto asLibraryError = transform_error(failed, [](const std::wstring& m) { return Error(Codes::programEmpty, m); });
    ASSERT_FALSE(asLibraryError.has_value());
    EXPECT_EQ(asLibraryError.error().code, Codes::programEmpty);
    EXPECT_EQ(asLibraryError.error().message, L"not a number");
    EXPECT_EQ(transform_error(asLibraryError, [](const Error& e) { return e.message; }).error(), L"not a number");
}

TEST(ExpectedChaining, AValuePassesEveryErrorStepUntouched)
{
    int calls = 0;
    const Result good(41);
    // good holds 41, so this lambda is skipped, yet the error type becomes std::size_t, which is
    // why or_else below takes a std::size_t.
    const auto mapped = transform_error(good, [&](const std::wstring& e) {
        ++calls;
        return e.size();
    });
    const auto handled = or_else(mapped, [&](std::size_t) -> Expected<int, std::size_t> {
        ++calls;
        return 0;
    });
    ASSERT_TRUE(handled.has_value());
    EXPECT_EQ(*handled, 41);
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(*and_then(good, [](int v) { return Result(v + 1); }), 42);
    EXPECT_EQ(*transform(good, [](int v) { return std::to_string(v); }), "41");

    // or_else runs for an error and may undo something and recover.
    const Result failed(unexpected(std::wstring(L"half done")));
    // On an error, or_else runs once and its Result(0) replaces the error, so calls goes from 0 to
    // 1.
    EXPECT_EQ(*or_else(failed, [&](const std::wstring&) { ++calls; return Result(0); }), 0);
    EXPECT_EQ(calls, 1);
}

TEST(ExpectedChaining, ReadingTheValueOfAnErrorThrowsWithTheError)
{
    const Result failed(unexpected(std::wstring(L"bad")));
    // valueOrThrow on an error throws std::bad_expected_access carrying the stored text; reaching
    // FAIL means nothing was thrown.
    try {
        (void)valueOrThrow(failed);
        FAIL() << "no exception";
    } catch (const std::bad_expected_access<std::wstring>& e) {
        EXPECT_EQ(e.error(), L"bad");
    }
}

TEST(GenericErrorTest, CodeAndMessageGiveTheEmptyContext)
{
    std::wstring message = L"None amplification step defined";
    const Error error(Codes::programEmpty, std::move(message));
    EXPECT_EQ(error.code, Codes::programEmpty);
    EXPECT_EQ(error.message, L"None amplification step defined");
    EXPECT_TRUE(std::holds_alternative<NoContext>(error.context));

    const Error withContext(Codes::none, L"x", std::string("/tmp/file"));
    const Error copy = withContext;
    EXPECT_EQ(std::get<std::string>(copy.context), "/tmp/file");
}

TEST(Contracts, NarrowingThrowsAndBrokenPreconditionsEndTheProcess)
{
    // gsl::narrow throws when the value changes on conversion: -1 has no unsigned form and 2 to
    // the 40th exceeds int32, while 255 fits uint8_t exactly.
    EXPECT_THROW((void)gsl::narrow<unsigned>(-1), gsl::narrowing_error);
    EXPECT_THROW((void)gsl::narrow<std::int32_t>(std::int64_t{1} << 40), gsl::narrowing_error);
    EXPECT_EQ(gsl::narrow<std::uint8_t>(255), 255);
    // The threadsafe style runs the death statement in a newly started child process; the failed
    // Expects must end it, and the empty pattern accepts any output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const int index = 3;
            Expects(index < 2);
        },
        "");
}
