/*
 * Tests conversion between wide text and UTF-8. The strict forms round-trip text from every plane
 * and throw range_error on malformed bytes or invalid code points. The lossy forms substitute a
 * marker instead. RuntimeError keeps its wide message and gives the UTF-8 form through what.
 */
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Korvan::LibUtils;

TEST(TextConversion, RoundTripsEveryPlane)
{
    const std::wstring text = L"abc \u00e9\u4e2d\u6587 \U0001F600 \U0010FFFF";
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    EXPECT_EQ(toUtf8(L"\u4e2d"), "\xe4\xb8\xad");
    EXPECT_EQ(toUtf8(L"\U0001F600"), "\xf0\x9f\x98\x80");
}

TEST(TextConversion, RejectsInvalidText)
{
    for (const std::string bad : {"\x80", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "a\xe4\xb8"})
        EXPECT_THROW(fromUtf8(bad), std::range_error) << "input size " << bad.size();
    // A lone surrogate and a value past the last code point are both refused when encoding.
    EXPECT_THROW(toUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), std::range_error);
    EXPECT_THROW(toUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), std::range_error);
}

TEST(RuntimeErrorTest, KeepsWideTextAndGivesUtf8)
{
    const RuntimeError empty(L"");
    EXPECT_STREQ(empty.what(), "");
    EXPECT_TRUE(empty.message().empty());

    std::wstring text = L"\u6587\u4ef6\u4e0d\u5b58\u5728";
    const RuntimeError error(std::move(text));
    EXPECT_EQ(error.message(), L"\u6587\u4ef6\u4e0d\u5b58\u5728");
    EXPECT_EQ(std::string(error.what()), toUtf8(error.message()));
    EXPECT_TRUE(text.empty()) << "the message is moved in";

    // Text that is not valid Unicode cannot become a message: the conversion error comes instead.
    EXPECT_THROW(RuntimeError(std::wstring(1, static_cast<wchar_t>(0xDC00))), std::range_error);
}

TEST(TextConversion, LossyFormsReplaceWhatIsInvalid)
{
    // The lossy encoder writes '?' for a bad unit, while the lossy decoder writes U+FFFD, here
    // once for each byte of the cut-off sequence at the end.
    EXPECT_EQ(toUtf8Lossy(std::wstring{L'a', static_cast<wchar_t>(0xD800), L'\u00e9'}), "a?\xc3\xa9");
    EXPECT_EQ(fromUtf8Lossy("a\xff\xc3\xa9\xe4\xb8"), std::wstring(L"a\uFFFD\u00e9\uFFFD\uFFFD"));
    EXPECT_EQ(fromUtf8Lossy("ok \xf0\x9f\x98\x80"), L"ok \U0001F600");
}
