/*
 * Checks the status, error and method helpers in isolation: numbers to StatusCode, which numbers
 * count as known, enumerator names and table indices, the text of an Error, and method names. An
 * unknown number comes back as an Error with InternalError, not as an enumerator. A number outside
 * sixteen bits throws from the narrowing step.
 */
#include "libhttpclient/error.h"
#include "libhttpclient/method.h"
#include "libhttpclient/statuscode.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

namespace {

using namespace Korvan::LibHttpCore;

TEST(StatusCode, KnownCodesConvertToTheirEnumerator)
{
    EXPECT_EQ(toStatusCode(200).value(), StatusCode::OK);
    EXPECT_EQ(toStatusCode(550).value(), StatusCode::FileTransferError);
    EXPECT_EQ(toStatusCode(461).value(), StatusCode::ConnectionClosed);
}

TEST(StatusCode, UnknownCodesAreInternalErrorsNamingTheNumber)
{
    // 0 and 65535 are the two ends of the sixteen-bit range; both fit, yet neither is known.
    for (const int code : {418, 299, 0, 102, 306, 509, 65535}) {
        const auto result = toStatusCode(code);
        ASSERT_FALSE(result.has_value()) << code;
        EXPECT_EQ(result.error().message, L"Unknown status code: " + std::to_wstring(code));
        EXPECT_EQ(result.error().status, StatusCode::InternalError);
    }
}

TEST(StatusCode, NumbersOutsideSixteenBitsRaiseTheNarrowingError)
{
    // -1 and 70000 fall outside 0 to 65535, so gsl::narrow throws before any lookup.
    EXPECT_THROW((void)toStatusCode(-1), gsl::narrowing_error);
    EXPECT_THROW((void)toStatusCode(70000), gsl::narrowing_error);
}

TEST(StatusCode, NamesAndIndicesFollowTheAscendingTable)
{
    EXPECT_EQ(statusCodeName(StatusCode::NotFound), L"NotFound");
    EXPECT_EQ(statusCodeName(StatusCode::NonAuthInfo), L"NonAuthInfo");
    EXPECT_EQ(statusCodeName(static_cast<StatusCode>(418)), L"");
    // Indices run from 0 for Continue to 63 for FileTransferError, matching the 64 known codes
    // counted below.
    EXPECT_EQ(statusCodeIndex(StatusCode::Continue), 0u);
    EXPECT_EQ(statusCodeIndex(StatusCode::FileTransferError), 63u);
    EXPECT_EQ(statusCodeIndex(static_cast<StatusCode>(418)), std::nullopt);
    int known = 0;
    // Walks every sixteen-bit value; exactly 64 of them are known.
    for (int value = 0; value <= 65535; ++value)
        known += isStatusCode(static_cast<std::uint16_t>(value)).has_value() ? 1 : 0;
    EXPECT_EQ(known, 64);
}

TEST(ErrorText, NamesTheStatusOrNone)
{
    struct Case
    {
        Error error;
        std::wstring text;
    };
    const Case cases[] = {
        {{L"x", StatusCode::NotFound}, L"LibServer error: {code: NotFound, message: x}"},
        {{L"x", std::nullopt}, L"LibServer error: {code: None, message: x}"},
        {{L"", StatusCode::ConnectionTimeout}, L"LibServer error: {code: ConnectionTimeout, message: }"},
    };
    // A missing status is printed as None.
    for (const auto& c : cases)
        EXPECT_EQ(errorText(c.error), c.text);
}

TEST(Method, NameTextsFollowTheEnumerators)
{
    EXPECT_EQ(methodName(Method::Get), "Get");
    EXPECT_EQ(methodName(Method::Del), "Del");
    EXPECT_EQ(methodName(Method::Patch), "Patch");
    // A value outside the enumerators gives an empty name.
    EXPECT_EQ(methodName(static_cast<Method>(7)), "");
}

} // namespace
