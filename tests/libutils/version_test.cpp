/*
 * Tests the four-number version and the build version that adds a build number. Parsing accepts
 * only exact digit-and-dot shapes and reports one fixed message for any other shape. Numbers
 * beyond 32 bits throw out_of_range instead. Printing gives full, head and build texts that carry
 * no locale grouping.
 */
#include "libutils/buildversion.h"
#include "libutils/korvanversion.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>

using namespace Korvan::LibUtils;

namespace {
// Every refused shape must produce exactly these messages, so the tests compare them whole.
const std::wstring generationError = L"Expected version format is: generation.major.minor.state";
const std::wstring buildError = L"Expected version format is: major.minor.sprint.stage-build";
} // namespace

TEST(Version, ParsesFourNumbersAndRefusesOtherShapes)
{
    const struct
    {
        const char* text;
        std::optional<KorvanVersion> expected;
    } cases[] = {
        {"1.2.3.4", KorvanVersion(1, 2, 3, 4)},
        {"01.2.3.4", KorvanVersion(1, 2, 3, 4)},
        {"0.0.0.0", KorvanVersion(0, 0, 0, 0)},
        {"4294967295.0.0.4294967295", KorvanVersion(4294967295U, 0, 0, 4294967295U)},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"+1.2.3.4", std::nullopt},
        {"1.-2.3.4", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"1.2.3.4-5", std::nullopt},
        {"1..2.3.4", std::nullopt},
        {"1.2.3.4\n", std::nullopt},
        {"1.2.3.a", std::nullopt},
        {"", std::nullopt},
    };
    // Leading zeros are accepted and dropped, but any sign, space, extra separator or trailing
    // character refuses the text.
    for (const auto& c : cases) {
        const auto parsed = parseGenerationVersion(c.text);
        if (c.expected) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, *c.expected) << c.text;
        } else {
            ASSERT_FALSE(parsed.has_value()) << c.text;
            EXPECT_EQ(parsed.error(), generationError) << c.text;
        }
    }
}

TEST(Version, ParsesBuildVersionsAndRefusesOtherShapes)
{
    // The build number follows a single hyphen after exactly four numbers.
    const auto parsed = parseBuildVersion("1.2.3.4-56");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->version, KorvanVersion(1, 2, 3, 4));
    EXPECT_EQ(parsed->build, 56U);
    for (const char* bad : {"1.2.3.4", "1.2.3.4-", "1.2.3-4", "1.2.3.4-5-6", "1.2.3.4 -5", "v1.2.3.4-5"}) {
        const auto failed = parseBuildVersion(bad);
        ASSERT_FALSE(failed.has_value()) << bad;
        EXPECT_EQ(failed.error(), buildError) << bad;
    }
}

TEST(Version, NumbersAbove32BitsThrowOutOfRange)
{
    // One more than 4294967295 fits an unsigned long here, yet must be refused.
    EXPECT_THROW((void)parseGenerationVersion("4294967296.0.0.0"), std::out_of_range);
    // A number too long for any integer type throws the same way.
    EXPECT_THROW((void)parseGenerationVersion("1.2.3.99999999999999999999999"), std::out_of_range);
    // Both the build number and the version part are range-checked.
    EXPECT_THROW((void)parseBuildVersion("1.2.3.4-4294967296"), std::out_of_range);
    EXPECT_THROW((void)parseBuildVersion("4294967296.2.3.4-5"), std::out_of_range);
}

TEST(Version, PrintsHeadFullAndBuildTexts)
{
    const BuildVersion build(2, 1, 0, 14, 305);
    EXPECT_EQ(build.toWString(), L"2.1.0.14-305");
    EXPECT_EQ(build.toUtf8(), "2.1.0.14-305");
    EXPECT_EQ(build.version.toWString(), L"2.1.0.14");
    // The head text holds only the first three numbers.
    EXPECT_EQ(versionHeadText(build.version), L"2.1.0");
    EXPECT_EQ(parseGenerationVersion("01.2.3.4")->toWString(), L"1.2.3.4");

    std::wostringstream stream;
    // writeVersionHead returns the stream, so further output can be chained, and the version
    // itself streams in its full form.
    writeVersionHead(stream, build.version) << L"|" << build.version;
    EXPECT_EQ(stream.str(), L"2.1.0|2.1.0.14");

    KorvanVersion v(9, 9, 9, 7);
    // setFirstThree replaces only the leading numbers and keeps the fourth, which is 7 here.
    v.setFirstThree(3, 4, 5);
    EXPECT_EQ(v, KorvanVersion(3, 4, 5, 7));
}

TEST(Version, BuildTextIgnoresTheGlobalLocale)
{
    // A facet that groups every digit with commas, so 4567 would read 4,5,6,7 if the global locale
    // reached the text.
    struct Grouping : std::numpunct<wchar_t>
    {
        std::string do_grouping() const override { return "\1"; }
        wchar_t do_thousands_sep() const override { return L','; }
    };
    // The previous global locale is restored before asserting, so later tests see the locale they
    // expect.
    const auto previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    const auto text = BuildVersion(1, 2, 3, 4567, 89012).toWString();
    std::locale::global(previous);
    EXPECT_EQ(text, L"1.2.3.4567-89012");
}
