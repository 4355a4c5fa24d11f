/*
 * Tests the reading and writing of LMA settings documents, which are JSON texts holding a zoning,
 * populations and a post-processing set-up. readLogged runs readLmaDocument with console logging
 * captured, and a table of bad texts checks that each refusal gives nothing, raises nothing, and
 * logs its cause or stays silent. A large group pins the version field, which is read as the C
 * locale's text-to-double conversion reads it in any process locale; only versions above 1 read
 * the post-processing key. Generated documents from a fixed seed are written, read back and
 * written again to show the round trip keeps every part, also under a decimal-comma locale.
 */
#include "liblumetqt/io/settingsfiles/lmadocument.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include "support/decimalcommalocale.h"
#include "support/requiredlocales.h"
#include "support/streamcapture.h"

#include <QPolygonF>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

using namespace Korvan::LibLumetQt;
using namespace Korvan::LibLumetQt::IO;
using Korvan::LibLumet::Index;
using nlohmann::json;

namespace {

std::string dataFile(const std::string& name)
{
    // Read as bytes; a file that cannot be opened gives an empty text, so the comparison fails
    // instead of throwing.
    std::ifstream file(std::string(KORVAN_TEST_DATA_DIR) + "/settingsfiles/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the reader writes to the log while reading the text, and what it read.
std::pair<std::string, std::optional<LmaDocument>> readLogged(const std::string& text)
{
    // The capture is read in the return statement, after the sinks are removed and before the
    // capture is destroyed.
    Korvan::TestSupport::StreamCapture out(std::cout);
    Korvan::LibUtils::initConsoleLogging();
    auto document = readLmaDocument(text);
    Korvan::LibUtils::removeLogSinks();
    return {out.text(), std::move(document)};
}

LmaDocument exampleDocument()
{
    // Three channels and one chamber, locked together; each threshold is set for chamber 0, the
    // chamber written later.
    Zoning::PosNegThreshold thresholds({0, 1, 2}, 1, true);
    thresholds.setThreshold(0, Index(0), 1200);
    thresholds.setThreshold(1, Index(0), 800);
    thresholds.setThreshold(2, Index(0), 950);
    const Population::Population population({1, 3}, QStringLiteral("FAM+"), QColor(QStringLiteral("#2f39c0")));
    return {Zoning::Zoning(std::move(thresholds)), Population::PopulationHolder({population}), PostProcessors::None{}};
}

// A small complete document: two channels (four zones), two populations, a CNV set-up.
json baseDocument()
{
    return json::parse(R"({
        "version": "2.0",
        "zoning": {"type": "PosNegThreshold", "channels": [0, 1], "are_values_locked_together": true, "thresholds": [10, 20]},
        "populations": [
            {"name": "A", "color": "#ff0000", "zones": [1], "m_has_specific_negative_zones": false},
            {"name": "B", "color": "#00ff00", "zones": [2, 3], "m_has_specific_negative_zones": true, "negative_zones": [0]}
        ],
        "post_processing": {"type": "Cnv", "use_same_reference": false,
                            "targets": [{"color": "#0000ff", "target": 0, "reference": 1, "cn_ref": 2}]}
    })");
}

// Applies the change to a fresh copy of the base document and dumps it compactly, so each case
// differs from the base in one way.
std::string with(const std::function<void(json&)>& change)
{
    json document = baseDocument();
    change(document);
    return document.dump();
}

std::uint64_t thresholdOf(const Zoning::Zoning& zoning, std::size_t channel)
{
    // Only for threshold zonings: any other alternative throws std::bad_variant_access, and a
    // channel the chamber lacks makes at() throw.
    return std::get<Zoning::PosNegThreshold>(zoning).thresholds(Index(0)).at(channel);
}

TEST(LmaDocument, TheExampleIsWrittenAsTheCheckedInText)
{
    // Any change in the writer's spacing, key order or number format fails this comparison with
    // the checked-in file.
    EXPECT_EQ(writeLmaDocument(exampleDocument(), Index(0)), dataFile("example.lma"));
}

TEST(LmaDocument, TheBaseDocumentReads)
{
    const auto document = readLmaDocument(baseDocument().dump());
    ASSERT_TRUE(document);
    // Thresholds are looked up by channel number, so channel 1 holds the 20 listed second.
    EXPECT_EQ(thresholdOf(document->zoning, 1), 20u);
    ASSERT_EQ(document->populations.size(), 2u);
    // B is the second population, with its negative zone 0.
    EXPECT_EQ(document->populations.at(Population::Index(1)).negativeZones, std::vector<std::size_t>{0});
    const auto& cnv = std::get<PostProcessors::Cnv>(document->postProcessor);
    ASSERT_EQ(cnv.targets.size(), 1u);
    EXPECT_EQ(cnv.targets[0].reference, Population::Index(1));
}

struct RefusedCase
{
    const char* name;
    std::string text;
    // A piece of the log line, or empty when nothing may be logged.
    std::string logged;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}


class LmaRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(LmaRefused, ReadsNothingAndRaisesNothing)
{
    const auto& c = GetParam();
    std::pair<std::string, std::optional<LmaDocument>> result;
    // The read runs inside ASSERT_NO_THROW, so an exception that escapes fails the case instead of
    // ending the run.
    ASSERT_NO_THROW(result = readLogged(c.text));
    EXPECT_FALSE(result.second);
    // An empty logged piece demands that nothing at all was written to the log.
    if (c.logged.empty())
        EXPECT_EQ(result.first, "");
    else
        EXPECT_NE(result.first.find(c.logged), std::string::npos) << result.first;
}

// Many bad texts log only the JSON library's error id, such as type_error.304 for a root array or
// out_of_range.403 for a missing version key. A missing part, a type name in the wrong case, or a
// list of the wrong kind is refused in silence. A zone index equal to the zone count is refused:
// with two channels there are zones 0 to 3, so 4 names no zone. Unlike the set-ups refused further
// below, an unknown post-processing type refuses the whole document.
INSTANTIATE_TEST_SUITE_P(
    Documents, LmaRefused,
    ::testing::Values(
        RefusedCase{"NotJson", "zoning", "parse_error"},
        RefusedCase{"NestedTooDeep", R"({"version": "1.0", "zoning": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
                    "the document nests deeper than 64 levels"},
        RefusedCase{"TrailingContent", baseDocument().dump() + " {}", "parse_error"},
        RefusedCase{"Comment", "/* settings */" + baseDocument().dump(), "parse_error"},
        RefusedCase{"LoneByteOrderMarkStart", "\xEF" + baseDocument().dump(), "parse_error"},
        RefusedCase{"RootArray", "[]", "type_error.304"},
        RefusedCase{"NoVersion", with([](json& d) { d.erase("version"); }), "out_of_range.403"},
        RefusedCase{"VersionNumber", with([](json& d) { d["version"] = 2; }), "type must be string, but is number"},
        RefusedCase{"VersionText", with([](json& d) { d["version"] = "abc"; }), "invalid stod argument"},
        RefusedCase{"VersionOutOfRange", with([](json& d) { d["version"] = "1e999"; }), "stod argument out of range"},
        RefusedCase{"NoZoning", with([](json& d) { d.erase("zoning"); }), ""},
        RefusedCase{"ZoningArray", with([](json& d) { d["zoning"] = json::array(); }), ""},
        RefusedCase{"NoPopulations", with([](json& d) { d.erase("populations"); }), ""},
        RefusedCase{"PopulationsObject", with([](json& d) { d["populations"] = json::object(); }), ""},
        RefusedCase{"NoPostProcessingAtVersion2", with([](json& d) {
                        // With a version above 1 the post-processing key is required, so removing
                        // it refuses the document.
                        d["version"] = "2";
                        d.erase("post_processing");
                    }),
                    ""},
        RefusedCase{"UnknownZoningType", with([](json& d) { d["zoning"]["type"] = "Thresholds"; }), ""},
        RefusedCase{"ZoningTypeInLowerCase", with([](json& d) {
                        // Type names match case-sensitively, so "polygons" is unknown; the
                        // populations are emptied so that no zone reference can be the cause.
                        d["zoning"] = {{"type", "polygons"}, {"channels", {0, 1}}, {"are_values_locked_together", true}, {"zones", json::array()}};
                        d["populations"] = json::array();
                    }),
                    ""},
        // 2^64 zones do not fit a zone count.
        RefusedCase{"SixtyFourChannels", with([](json& d) {
                        // The threshold list grows with the channel list, so only the zone count
                        // can be wrong.
                        d["zoning"]["channels"] = json::array();
                        d["zoning"]["thresholds"] = json::array();
                        for (int channel = 0; channel < 64; ++channel) {
                            d["zoning"]["channels"].push_back(channel);
                            d["zoning"]["thresholds"].push_back(0);
                        }
                    }),
                    "narrowing"},
        RefusedCase{"ThresholdCountDiffers", with([](json& d) { d["zoning"]["thresholds"] = {10}; }), ""},
        RefusedCase{"PolygonZoneOnAnotherChannel", with([](json& d) {
                        // The zone uses y channel 2, which is missing from the zoning's channel
                        // list {0, 1}.
                        d["zoning"] = {{"type", "Polygons"},
                                       {"channels", {0, 1}},
                                       {"are_values_locked_together", true},
                                       {"zones", {{{"x_channel", 0}, {"y_channel", 2}, {"polygon", json::array()}}}}};
                        d["populations"] = json::array();
                    }),
                    ""},
        RefusedCase{"ZoneAtTheZoneCount", with([](json& d) { d["populations"][0]["zones"] = {4}; }), "names a zone"},
        RefusedCase{"NegativeZoneAtTheZoneCount", with([](json& d) { d["populations"][1]["negative_zones"] = {0, 4}; }),
                    "names a zone"},
        RefusedCase{"NegativeZonesNotAList", with([](json& d) { d["populations"][1]["negative_zones"] = nullptr; }), ""},
        RefusedCase{"LockedAsNumber", with([](json& d) { d["zoning"]["are_values_locked_together"] = 1; }),
                    "type must be boolean, but is number"},
        RefusedCase{"UseSameReferenceAsNumber", with([](json& d) { d["post_processing"]["use_same_reference"] = 1; }),
                    "type must be boolean, but is number"},
        RefusedCase{"CnvInLowerCase", with([](json& d) { d["post_processing"]["type"] = "cnv"; }), ""},
        RefusedCase{"TargetAsNumber", with([](json& d) { d["post_processing"]["targets"] = {3}; }), ""},
        RefusedCase{"CopyNumberAsText", with([](json& d) { d["post_processing"]["targets"][0]["cn_ref"] = "2"; }),
                    "type must be number, but is string"},
        // The zoning is missing, so the wrongly typed name after it is never looked at.
        RefusedCase{"WrongTypeAfterAnAbsentPart", with([](json& d) {
                        d.erase("zoning");
                        d["populations"][0]["name"] = 5;
                    }),
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LmaDocument, TextThatIsNotUtf8IsRefused)
{
    std::string text = baseDocument().dump();
    // The letter A is replaced by the single byte 0xFF, which can never appear in UTF-8.
    text.replace(text.find("\"A\""), 3, "\"\xff\"");
    const auto [logged, document] = readLogged(text);
    EXPECT_FALSE(document);
    EXPECT_NE(logged.find("parse_error"), std::string::npos) << logged;
}

TEST(LmaDocument, AByteOrderMarkIsSkipped)
{
    // All three bytes of the UTF-8 byte order mark are skipped, unlike the lone first byte that
    // the table refuses.
    EXPECT_TRUE(readLmaDocument("\xEF\xBB\xBF" + baseDocument().dump()));
}

TEST(LmaDocument, TheVersionIsTheLeadingNumberOfItsText)
{
    struct Case
    {
        const char* version;
        bool postProcessingRead;
    };
    // Post-processing is read only when the leading number is above 1. "2.0beta" and " \t2" give 2
    // and "1.01" gives 1.01, while "1", "1.0" and "0.5" do not qualify. The base document's Cnv
    // set-up is kind 1 and None is kind 0.
    for (const auto& c : {Case{"2.0", true}, Case{"2.0beta", true}, Case{" \t2", true}, Case{"1.0", false}, Case{"1", false},
                          Case{"0.5", false}, Case{"1.01", true}}) {
        const auto document = readLmaDocument(with([&](json& d) { d["version"] = c.version; }));
        ASSERT_TRUE(document) << c.version;
        EXPECT_EQ(PostProcessors::kind(document->postProcessor), c.postProcessingRead ? 1u : 0u) << c.version;
    }
}

TEST(LmaDocument, VersionOneIgnoresThePostProcessingKey)
{
    const auto document = readLmaDocument(with([](json& d) {
        d["version"] = "1.0";
        // The set-up is malformed, but at version 1 it is never looked at, so the document still
        // reads.
        d["post_processing"] = {{"type", "Unknown"}, {"targets", 5}};
    }));
    ASSERT_TRUE(document);
    EXPECT_TRUE(std::holds_alternative<PostProcessors::None>(document->postProcessor));
}

TEST(LmaDocument, TheVersionIsReadWithoutTheLocale)
{
    // Copied, because the text setlocale returns may be overwritten by its next call.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // A decimal comma would make a locale-bound reader stop at the dot of "1.5".
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        KORVAN_SKIP_WITHOUT_LOCALE("de_DE.UTF-8 (or another with a decimal comma)");
    const double version = Impl::leadingVersionNumber("1.5");
    // Restored before the check, so a failed check does not leave the comma locale in place for
    // later tests.
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(version, 1.5);
}

// The version is read as the C locale's text-to-double conversion reads it, whatever locale the
// process runs in: hexadecimal after 0x, a comma ends the number.
TEST(LmaDocument, TheVersionReadsAlikeInEveryLocale)
{
    struct Case
    {
        const char* version;
        double number;
    };
    // "2,5" gives 2 because a comma ends the number. "0x", "0xg" and "0x-1" give 0 because, with
    // no hexadecimal digit after the x, only the leading 0 is read. "0X1.8" gives 1.5.
    const Case cases[] = {{"0x2", 2.0},  {"2", 2.0},    {"2.0", 2.0},   {" 2", 2.0},     {"2,5", 2.0},
                          {"0X1.8", 1.5}, {"-0x2", -2.0}, {"+0x2", 2.0}, {"0x", 0.0}, {"0xg", 0.0}, {"0x-1", 0.0}};
    const std::string old = std::setlocale(LC_ALL, nullptr);
    const auto readAll = [&](const char* locale) {
        SCOPED_TRACE(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.version);
            EXPECT_EQ(Impl::leadingVersionNumber(c.version), c.number);
            const auto document = readLmaDocument(with([&](json& d) { d["version"] = c.version; }));
            ASSERT_TRUE(document);
            // Versions above 1 read the Cnv set-up as kind 1, so 0x2 and 0X1.8 do, while -0x2 and
            // every reading of 0 do not.
            EXPECT_EQ(PostProcessors::kind(document->postProcessor), c.number > 1.0 ? 1u : 0u);
        }
    };
    // The C locale runs first as the reference, and the comma locale must then give the same
    // numbers.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    readAll("C");
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        // Restored before skipping, since the C locale set above is still in force.
        std::setlocale(LC_ALL, old.c_str());
        KORVAN_SKIP_WITHOUT_LOCALE("de_DE.UTF-8");
    }
    readAll("de_DE.UTF-8");
    std::setlocale(LC_ALL, old.c_str());
}

namespace {

// What a text-to-double conversion made of a version text.
struct VersionReading
{
    // operator<< indexes its names with this enum, so their order must match the enumerators.
    enum Kind { Number, NoNumber, OutOfRange } kind = Number;
    double number = 0.0;

    friend bool operator==(const VersionReading& a, const VersionReading& b)
    {
        if (a.kind != b.kind)
            return false;
        // For the two failure kinds the number means nothing and is not compared.
        if (a.kind != Number)
            return true;
        // -0 is not 0, and a NaN is a NaN with its sign.
        return std::signbit(a.number) == std::signbit(b.number)
            && (a.number == b.number || (std::isnan(a.number) && std::isnan(b.number)));
    }
    friend std::ostream& operator<<(std::ostream& out, const VersionReading& r)
    {
        // The trailing space separates the kind from the number printed after it.
        const char* kinds[] = {"number ", "no number", "out of range"};
        out << kinds[r.kind];
        if (r.kind == Number)
            out << r.number;
        return out;
    }
};

// std::stod as it reads under the C locale: strtod, no number read, or ERANGE.
VersionReading standardConversion(const std::string& text)
{
    // strtod sets errno only on a range error, so errno is cleared first.
    errno = 0;
    char* stop = nullptr;
    const double number = std::strtod(text.c_str(), &stop);
    // An end pointer left at the start means nothing was converted, which std::stod reports as
    // invalid_argument.
    if (stop == text.c_str())
        return {VersionReading::NoNumber};
    // ERANGE covers both overflow and underflow, so 1e999 and the subnormal 1e-310 both count as
    // out of range, as the corners below require.
    if (errno == ERANGE)
        return {VersionReading::OutOfRange};
    return {VersionReading::Number, number};
}

VersionReading versionReading(const std::string& text)
{
    try {
        // The messages are the ones std::stod gives, and they are checked so that an exception
        // from somewhere else is noticed.
        return {VersionReading::Number, Impl::leadingVersionNumber(text)};
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "invalid stod argument");
        return {VersionReading::NoNumber};
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "stod argument out of range");
        return {VersionReading::OutOfRange};
    }
}

} // namespace

// Every version text reads as the C locale's standard conversion reads it, in every locale, and
// the document follows: no number and out of range refuse it, a number above 1 reads the
// post-processing set-up.
TEST(LmaDocument, TheVersionReadsAsTheCLocaleConversion)
{
    // Each group probes a corner of strtod; the expected readings are computed from strtod itself
    // below, so the list carries no answers.
    const std::string texts[] = {
        // hexadecimal
        "0xinf", "0xnan", "-0xinf", "0x2", "0X1.8", "0x1p3", "0x1P-2", "-0x1.8p1", "0x", "0x.", "0xg", "0x1p", "00x2", "0b1",
        "0x1.fffffffffffffp1023", "0x1p1024",
        // infinities and NaN
        "inf", "INF", "+inf", "-Infinity", "infinity", "infin", "nan", "NaN", "-nan", "nan(123)", "nan(", "in", "na",
        // signs
        "+2", "-2", "+-2", "-+2", "--2", "++2", "+ 2", "- 2", "+", "-",
        // blanks before and text after the number
        " 2", " \t\n\v\f\r2.5", "2 ", "2.0 beta", "2.0beta", "\xc2\xa0" "2", "2,5", "2.0.1",
        // subnormals, underflow and overflow
        "1e-310", "-1e-310", "4.9406564584124654e-324", "0x1p-1074", "0x1p-1080", "2.2250738585072014e-308",
        "2.2250738585072011e-308", "1e-400", "0e-400", "1e308", "1.8e308", "1e999", "-1e999",
        // empty and partial
        "", " ", ".", ".5", "5.", "e5", ".e1", "1e", "1e+", "abc", "\xd9\xa1",
    };
    // The corners as the C library reads them, whatever else this machine's library does.
    const std::map<std::string, VersionReading> corners{
        {"0xinf", {VersionReading::Number, 0.0}},
        {"0xnan", {VersionReading::Number, 0.0}},
        {"-0xinf", {VersionReading::Number, -0.0}},
        {"1e-310", {VersionReading::OutOfRange}},
        {"1e999", {VersionReading::OutOfRange}},
        {"++2", {VersionReading::NoNumber}},
        {"", {VersionReading::NoNumber}},
    };
    // Saved before the locale is forced to C; an ASSERT inside readAll returns only from that
    // lambda, so the locale is still restored at the end.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    std::map<std::string, VersionReading> expected;
    // The expected readings are computed once, in the C locale, and reused for every locale.
    for (const std::string& text : texts)
        expected[text] = standardConversion(text);
    // Pins a few corners, so a C library that differs there fails here instead of quietly shifting
    // the expectations; "0xinf" reads only the 0 before the x, and "-0xinf" keeps the sign as -0.
    for (const auto& [text, reading] : corners)
        ASSERT_EQ(expected.at(text), reading) << "\"" << text << "\"";

    const auto readAll = [&](const char* locale) {
        SCOPED_TRACE(locale);
        for (const std::string& text : texts) {
            SCOPED_TRACE("\"" + text + "\"");
            const VersionReading wanted = expected.at(text);
            EXPECT_EQ(versionReading(text), wanted);
            // The whole document is read with the same version text, so the log and the outcome
            // must follow the reading.
            const auto [logged, document] = readLogged(with([&](json& d) { d["version"] = text; }));
            if (wanted.kind == VersionReading::NoNumber) {
                EXPECT_NE(logged.find("invalid stod argument"), std::string::npos) << logged;
            }
            if (wanted.kind == VersionReading::OutOfRange) {
                EXPECT_NE(logged.find("stod argument out of range"), std::string::npos) << logged;
            }
            // Only a number keeps the document; NaN reads as a number but is not above 1, so it
            // gives no set-up.
            ASSERT_EQ(document.has_value(), wanted.kind == VersionReading::Number);
            if (document) {
                EXPECT_EQ(PostProcessors::kind(document->postProcessor), wanted.number > 1.0 ? 1u : 0u);
            }
        }
    };
    readAll("C");
    // Without the comma locale the C run still counts, and the missing locale is only reported.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr)
        readAll("de_DE.UTF-8");
    else
        Korvan::TestSupport::reportMissingLocale("de_DE.UTF-8");
    std::setlocale(LC_ALL, old.c_str());
}

TEST(LmaDocument, ThresholdChannelsAreWrittenBackAscending)
{
    const auto document = readLmaDocument(with([](json& d) {
        // Channels are listed as 1 then 0, with thresholds 5 and 7. Channel 0 gets 7 and channel 1
        // gets 5, and writing lists the channels as 0, 1 with thresholds 7, 5.
        d["zoning"]["channels"] = {1, 0};
        d["zoning"]["thresholds"] = {5, 7};
    }));
    ASSERT_TRUE(document);
    EXPECT_EQ(thresholdOf(document->zoning, 0), 7u);
    EXPECT_EQ(thresholdOf(document->zoning, 1), 5u);
    const auto written = json::parse(writeLmaDocument(*document, Index(0)));
    EXPECT_EQ(written["zoning"]["channels"], json({0, 1}));
    EXPECT_EQ(written["zoning"]["thresholds"], json({7, 5}));
}

TEST(LmaDocument, AChannelListedTwiceKeepsItsLastThreshold)
{
    const auto document = readLmaDocument(with([](json& d) {
        // Channel 0 appears twice, with 5 and then 9; it is kept once, and the later 9 wins.
        d["zoning"]["channels"] = {0, 1, 0};
        d["zoning"]["thresholds"] = {5, 7, 9};
    }));
    ASSERT_TRUE(document);
    EXPECT_EQ(Zoning::channels(document->zoning), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(thresholdOf(document->zoning, 0), 9u);
}

TEST(LmaDocument, AnIntegerCopyNumberIsWrittenBackAsAReal)
{
    const auto document = readLmaDocument(baseDocument().dump());
    ASSERT_TRUE(document);
    EXPECT_EQ(std::get<PostProcessors::Cnv>(document->postProcessor).targets[0].cn_ref, 2.0);
    // The integer 2 in the base document is kept as the real 2.0 and written with a decimal point.
    EXPECT_NE(writeLmaDocument(*document, Index(0)).find("\"cn_ref\": 2.0"), std::string::npos);

    // Without cn_ref the value stays unset, and the key is left out of the written text.
    const auto unset = readLmaDocument(with([](json& d) { d["post_processing"]["targets"][0].erase("cn_ref"); }));
    ASSERT_TRUE(unset);
    EXPECT_FALSE(std::get<PostProcessors::Cnv>(unset->postProcessor).targets[0].cn_ref);
    EXPECT_EQ(writeLmaDocument(*unset, Index(0)).find("cn_ref"), std::string::npos);
}

TEST(LmaDocument, ANamedColourIsWrittenInHexadecimal)
{
    // A colour name is accepted when reading, and the writer gives its hexadecimal form, here
    // #ff0000.
    const auto document = readLmaDocument(with([](json& d) { d["populations"][0]["color"] = "red"; }));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->populations.at(Population::Index(0)).color, QColor(Qt::red));
    EXPECT_EQ(json::parse(writeLmaDocument(*document, Index(0)))["populations"][0]["color"], "#ff0000");
}

// Set-ups the post-processing check refuses: the document stays, its set-up becomes None.
TEST(LmaDocument, ARefusedPostProcessingSetUpBecomesNone)
{
    // Each set-up fails a check on its content, such as a target that is its own reference or a
    // reference 2 where only populations 0 and 1 exist. Such a failure keeps the document and its
    // two populations.
    const std::vector<std::pair<const char*, json>> refused = {
        {"no target", {{"type", "Cnv"}, {"use_same_reference", false}, {"targets", json::array()}}},
        {"target is its reference",
         {{"type", "Maf"}, {"use_same_reference", false}, {"targets", {{{"color", "#000000"}, {"target", 1}, {"reference", 1}}}}}},
        {"population the document lacks",
         {{"type", "Cnv"}, {"use_same_reference", false}, {"targets", {{{"color", "#000000"}, {"target", 0}, {"reference", 2}}}}}},
        {"no GEX reference",
         {{"type", "Gex"}, {"use_same_reference", false}, {"targets", {{{"color", "#000000"}, {"target", 0}, {"references", json::array()}}}}}},
        {"one linkage channel", {{"type", "LinkageAnalysis"}, {"channels", {0}}}},
        {"linkage channel the zoning lacks", {{"type", "LinkageAnalysis"}, {"channels", {0, 5}}}},
    };
    for (const auto& [name, setUp] : refused) {
        const auto document = readLmaDocument(with([&](json& d) { d["post_processing"] = setUp; }));
        ASSERT_TRUE(document) << name;
        EXPECT_TRUE(std::holds_alternative<PostProcessors::None>(document->postProcessor)) << name;
        EXPECT_EQ(document->populations.size(), 2u) << name;
    }
}

TEST(LmaDocument, ZoneIndexesAreCheckedAgainstTheZoning)
{
    // No channel: one zone, 0.
    const auto noChannel = [](std::uint64_t zone) {
        // Thresholds and channels are emptied together, so only the zone index changes between the
        // two calls.
        return with([zone](json& d) {
            d["zoning"]["channels"] = json::array();
            d["zoning"]["thresholds"] = json::array();
            d["populations"] = {{{"name", "A"}, {"color", "#ff0000"}, {"zones", {zone}}, {"m_has_specific_negative_zones", false}}};
            d["post_processing"] = {{"type", "None"}};
        });
    };
    EXPECT_TRUE(readLmaDocument(noChannel(0)));
    EXPECT_FALSE(readLmaDocument(noChannel(1)));

    // Polygons without zones: populations may name none.
    const auto noZone = [](const json& zones) {
        return with([&](json& d) {
            // A polygon zoning with an empty zone list has zero zones, so an empty population zone
            // list reads but any zone index is refused.
            d["zoning"] = {{"type", "Polygons"}, {"channels", {0, 1}}, {"are_values_locked_together", false}, {"zones", json::array()}};
            d["populations"] = {{{"name", "A"}, {"color", "#ff0000"}, {"zones", zones}, {"m_has_specific_negative_zones", false}}};
            d["post_processing"] = {{"type", "None"}};
        });
    };
    const auto empty = readLmaDocument(noZone(json::array()));
    ASSERT_TRUE(empty);
    EXPECT_EQ(Zoning::zoneCount(empty->zoning), 0u);
    EXPECT_FALSE(readLmaDocument(noZone({0})));
}

TEST(LmaDocument, AnEmptyPolygonIsAZoneWithAnEmptyPolygon)
{
    // The first zone has an empty polygon array and still counts as a defined zone on channels (1,
    // 0); points are read from their x and y members.
    const auto document = readLmaDocument(with([](json& d) {
        d["zoning"] = {{"type", "Polygons"},
                       {"channels", {1, 0}},
                       {"are_values_locked_together", false},
                       {"zones",
                        {{{"x_channel", 1}, {"y_channel", 0}, {"polygon", json::array()}},
                         {{"x_channel", 0}, {"y_channel", 1}, {"polygon", {{{"x", 1}, {"y", 2.5}}, {{"x", 3}, {"y", 4}}}}}}}};
        d["populations"][1]["zones"] = {1};
    }));
    ASSERT_TRUE(document);
    const auto& polygons = std::get<Zoning::Polygons>(document->zoning);
    EXPECT_EQ(polygons.channels(), (std::vector<std::size_t>{1, 0}));
    // The document stores a single chamber, so the zoning read back has a chamber count of 1.
    EXPECT_EQ(polygons.chamberCount(), 1u);
    ASSERT_EQ(polygons.zoneCount(), 2u);
    EXPECT_TRUE(polygons.isZoneDefined(0));
    EXPECT_TRUE(polygons.polygon(0, Index(0), {1, 0}).isEmpty());
    EXPECT_EQ(polygons.polygon(1, Index(0), {0, 1}), QPolygonF(QVector<QPointF>{QPointF(1, 2.5), QPointF(3, 4)}));
}

TEST(LmaDocument, NegativeZonesAreTakenWhateverTheFlag)
{
    const auto document = readLmaDocument(with([](json& d) {
        // A has the flag false and a list, while B has the flag true and no list; the list is
        // taken as given, and a missing one becomes empty.
        d["populations"][0]["negative_zones"] = {3};
        d["populations"][1].erase("negative_zones");
    }));
    ASSERT_TRUE(document);
    const auto& first = document->populations.at(Population::Index(0));
    EXPECT_FALSE(first.specificNegativeZones);
    EXPECT_EQ(first.negativeZones, std::vector<std::size_t>{3});
    const auto& second = document->populations.at(Population::Index(1));
    EXPECT_TRUE(second.specificNegativeZones);
    EXPECT_TRUE(second.negativeZones.empty());
}

// ---- Round trip over generated documents -------------------------------------------------

struct Generated
{
    std::string name;
    LmaDocument document;
    // The chamber whose values are written; the document read back holds only that chamber, as
    // chamber 0.
    Index chamber;
};

QPolygonF randomPolygon(std::mt19937& random)
{
    // Coordinates span negative and large values, and each polygon gets three to six corners.
    std::uniform_real_distribution<double> coordinate(-1000.0, 60000.0);
    QPolygonF polygon;
    const int corners = std::uniform_int_distribution<int>(3, 6)(random);
    for (int i = 0; i < corners; ++i)
        polygon << QPointF(coordinate(random), coordinate(random));
    return polygon;
}

std::vector<std::size_t> randomZones(std::mt19937& random, std::size_t zoneCount, std::size_t most)
{
    std::vector<std::size_t> zones;
    // Returns early because with zoneCount 0 the bound zoneCount - 1 would wrap to the largest
    // size_t. Zones are drawn with repetition, so a list may name the same zone twice.
    if (zoneCount == 0)
        return zones;
    const auto count = std::uniform_int_distribution<std::size_t>(0, most)(random);
    for (std::size_t i = 0; i < count; ++i)
        zones.push_back(std::uniform_int_distribution<std::size_t>(0, zoneCount - 1)(random));
    return zones;
}

Population::PopulationHolder randomPopulations(std::mt19937& random, std::size_t zoneCount, std::size_t count)
{
    std::vector<Population::Population> populations;
    for (std::size_t i = 0; i < count; ++i) {
        // Names hold an é in UTF-8 followed by the index, and colours keep only the low 24 bits of
        // a random number.
        Population::Population population(randomZones(random, zoneCount, 4), QString::fromUtf8("Pop \xc3\xa9%1").arg(i),
                                          QColor::fromRgb(static_cast<QRgb>(random() & 0xffffffu)));
        population.specificNegativeZones = random() % 2 == 0;
        // The flag and the list disagree in some populations on purpose.
        population.negativeZones = randomZones(random, zoneCount, 2);
        populations.push_back(std::move(population));
    }
    return Population::PopulationHolder(std::move(populations));
}

// Builds a set-up of the given kind over the given number of populations; the channels matter only
// for linkage. Kinds 1 to 4 give Cnv, Maf, Gex and LinkageAnalysis, and any other kind gives None.
PostProcessors::PostProcessor randomPostProcessor(std::mt19937& random, std::size_t kind, std::size_t populations,
                                                  const std::vector<std::size_t>& channels)
{
    using namespace PostProcessors;
    // Picks any population except the target by stepping past it. This needs at least two
    // populations, which generatedDocuments ensures for the kinds that pick references.
    const auto pickReference = [&](Population::Index target) {
        auto reference = std::uniform_int_distribution<std::size_t>(0, populations - 1)(random);
        if (reference == target.position)
            reference = (reference + 1) % populations;
        return Population::Index(reference);
    };
    const auto pickTarget = [&] { return Population::Index(std::uniform_int_distribution<std::size_t>(0, populations - 1)(random)); };
    const auto color = [&] { return QColor::fromRgb(static_cast<QRgb>(random() & 0xffffffu)); };
    // One to three target rows.
    const std::size_t rows = 1 + random() % 3;
    switch (kind) {
    case 1: {
        Cnv cnv;
        cnv.use_same_reference = random() % 2 == 0;
        for (std::size_t i = 0; i < rows; ++i) {
            Target<CnvAdditionalData> row;
            row.color = color();
            row.target = pickTarget();
            row.reference = pickReference(row.target);
            // cn_ref is set in about half the rows, so both a present and an absent value go
            // through the round trip.
            if (random() % 2 == 0)
                row.cn_ref = std::uniform_real_distribution<double>(0.5, 4.0)(random);
            cnv.targets.push_back(row);
        }
        return cnv;
    }
    case 2: {
        Maf maf;
        for (std::size_t i = 0; i < rows; ++i) {
            Target<MafAdditionalData> row;
            row.color = color();
            row.target = pickTarget();
            row.reference = pickReference(row.target);
            maf.targets.push_back(row);
        }
        return maf;
    }
    case 3: {
        Gex gex;
        gex.use_same_reference = true;
        for (std::size_t i = 0; i < rows; ++i) {
            Target<GexAdditionalData> row;
            row.color = color();
            row.target = pickTarget();
            // Two references per Gex row, each different from the target but possibly equal to
            // each other.
            row.references = {pickReference(row.target), pickReference(row.target)};
            gex.targets.push_back(row);
        }
        return gex;
    }
    case 4:
        // Linkage takes the zoning's channels in reverse order.
        return LinkageAnalysis{{channels.rbegin(), channels.rend()}};
    default:
        return None{};
    }
}

// Makes threshold zonings over zero to four channels, each with every set-up kind that fits. For
// two or more channels it also makes two polygon zonings, one with an emptied slot and one without
// zones.
std::vector<Generated> generatedDocuments()
{
    // The fixed seed makes every call return the same documents, which
    // DocumentsAreWrittenAndReadTheSameUnderADecimalComma needs in order to compare texts by
    // position.
    std::mt19937 random(20261212);
    std::vector<Generated> cases;
    std::uniform_int_distribution<std::size_t> threshold(0, 65535);
    for (std::size_t channelCount = 0; channelCount <= 4; ++channelCount) {
        std::vector<std::size_t> channels;
        // Odd channel numbers 1, 3, 5 and 7, so a channel's number differs from its position.
        for (std::size_t c = 0; c < channelCount; ++c)
            channels.push_back(c * 2 + 1);
        // Thresholds over three chambers, the middle one written.
        Zoning::PosNegThreshold thresholds(channels, 3, channelCount % 2 == 0);
        for (const auto channel : channels) {
            for (std::size_t chamber = 0; chamber < 3; ++chamber)
                thresholds.setThreshold(channel, Index(chamber), threshold(random));
        }
        // Thresholds give 2^channels zones, from 1 with no channel to 16 with four.
        const std::size_t zones = std::size_t{1} << channelCount;
        const std::size_t populationCount = channelCount + 1;
        for (std::size_t kind = 0; kind <= 4; ++kind) {
            const bool linkage = kind == 4;
            // Linkage needs two channels, and kinds 1 to 3 need two populations to pick a
            // reference, so with no channel only None is made.
            if (linkage && channelCount < 2)
                continue;
            if (!linkage && kind != 0 && populationCount < 2)
                continue;
            // Written at chamber 1, the middle of the three.
            cases.push_back({"thresholds over " + std::to_string(channelCount) + " channels, set-up " + std::to_string(kind),
                             {thresholds, randomPopulations(random, zones, populationCount),
                              randomPostProcessor(random, kind, populationCount, channels)},
                             Index(1)});
        }

        // Polygons on reversed channel order, one slot emptied, and a zoning without zones.
        if (channelCount >= 2) {
            std::vector<std::size_t> order(channels.rbegin(), channels.rend());
            // The channel order is reversed, for example {3, 1} with two channels, over two
            // chambers. Zone z takes its channels from positions z and z + 1 of the order, so with
            // two channels the zones alternate between (3, 1) and (1, 3).
            Zoning::Polygons polygons(order, 2, false);
            for (int zone = 0; zone < 4; ++zone) {
                const auto x = order[static_cast<std::size_t>(zone) % order.size()];
                const auto y = order[static_cast<std::size_t>(zone + 1) % order.size()];
                polygons.addZone(x, y, randomPolygon(random));
                // Each zone also gets a polygon of its own in chamber 1, the chamber that is
                // written.
                polygons.setPolygon(static_cast<std::size_t>(zone), Index(1), randomPolygon(random), {x, y});
            }
            // Zone 1 is emptied but its slot stays, so the populations may still name zones 0 to
            // 3.
            polygons.removeZone(1);
            cases.push_back({"polygons over " + std::to_string(channelCount) + " channels with an emptied slot",
                             {polygons, randomPopulations(random, 4, 3), randomPostProcessor(random, 3, 3, order)},
                             Index(1)});
            // A zoning with no zone at all, written at chamber 0, whose populations can name no
            // zone.
            cases.push_back({"polygons over " + std::to_string(channelCount) + " channels without zones",
                             {Zoning::Polygons(order, 1, true), randomPopulations(random, 0, 2), PostProcessors::None{}},
                             Index(0)});
        }
    }
    return cases;
}

// What must survive a round trip of a zoning: channels, flag, and every zone in the chamber
// written. An emptied slot comes back as a zone with an empty polygon on the slot's channels.
void expectSameZoning(const Zoning::Zoning& read, const Zoning::Zoning& written, Index chamber)
{
    // The alternatives are compared first, since the branches below call std::get on both.
    ASSERT_EQ(read.index(), written.index());
    EXPECT_EQ(Zoning::areValuesLockedTogether(read), Zoning::areValuesLockedTogether(written));
    // Only the written chamber is stored, so the zoning read back always has one chamber.
    EXPECT_EQ(Zoning::chamberCount(read), 1u);
    if (const auto* thresholds = std::get_if<Zoning::PosNegThreshold>(&written)) {
        // Chamber 0 of the read zoning must hold the thresholds of the chamber that was written.
        EXPECT_EQ(std::get<Zoning::PosNegThreshold>(read).thresholds(Index(0)), thresholds->thresholds(chamber));
        return;
    }
    const auto& original = std::get<Zoning::Polygons>(written);
    const auto& back = std::get<Zoning::Polygons>(read);
    EXPECT_EQ(back.channels(), original.channels());
    ASSERT_EQ(back.zoneCount(), original.zoneCount());
    for (std::size_t zone = 0; zone < original.zoneCount(); ++zone) {
        const auto pair = original.zoneChannels(zone);
        EXPECT_EQ(back.zoneChannels(zone), pair);
        // An emptied slot is expected back with an empty polygon on the same channel pair.
        const QPolygonF expected = original.isZoneDefined(zone) ? original.polygon(zone, chamber, pair) : QPolygonF();
        EXPECT_EQ(back.polygon(zone, Index(0), pair), expected) << "zone " << zone;
    }
}

TEST(LmaDocument, EveryWrittenDocumentReadsBackEqual)
{
    for (const auto& c : generatedDocuments()) {
        SCOPED_TRACE(c.name);
        const std::string text = writeLmaDocument(c.document, c.chamber);
        // A document without populations has no names to look for.
        if (!c.document.populations.populations().empty()) {
            EXPECT_NE(text.find("Pop \xc3\xa9"), std::string::npos) << "names are written as UTF-8, unescaped";
        }
        const auto [logged, read] = readLogged(text);
        // On failure both the log and the text are shown.
        ASSERT_TRUE(read) << logged << text;
        expectSameZoning(read->zoning, c.document.zoning, c.chamber);
        EXPECT_EQ(read->populations.populations(), c.document.populations.populations());
        EXPECT_EQ(read->postProcessor, c.document.postProcessor);
        std::visit([&](const auto& original) {
            // Compared only for set-up types that have this member, which the requires-expression
            // decides at compile time.
            if constexpr (requires { original.use_same_reference; }) {
                EXPECT_EQ(std::get<std::decay_t<decltype(original)>>(read->postProcessor).use_same_reference, original.use_same_reference);
            }
        }, c.document.postProcessor);
        // Reading and writing again changes nothing.
        EXPECT_EQ(writeLmaDocument(*read, Index(0)), text);
    }
}

TEST(LmaDocument, AZoningWithoutChambersIsWrittenWithZeroValues)
{
    Zoning::Polygons polygons({0, 1}, 1, false);
    polygons.addZone(0, 1, QPolygonF(QVector<QPointF>{QPointF(1, 1), QPointF(2, 2), QPointF(1, 2)}));
    // Removing the only chamber leaves a zone with no chamber behind it; the threshold zoning is
    // built with zero chambers.
    polygons.removeChamber(Index(0));
    const LmaDocument noChamberPolygons{polygons, {}, PostProcessors::None{}};
    const LmaDocument noChamberThresholds{Zoning::PosNegThreshold({0, 2}, 0, true), {}, PostProcessors::None{}};
    for (const auto* document : {&noChamberPolygons, &noChamberThresholds}) {
        const auto read = readLmaDocument(writeLmaDocument(*document, Index(0)));
        ASSERT_TRUE(read);
        // Reading must still find the same zone count: one polygon zone, and four zones for the
        // two threshold channels.
        EXPECT_EQ(Zoning::zoneCount(read->zoning), Zoning::zoneCount(document->zoning));
    }
}

// The JSON library would write an infinity or a NaN as null, which the reader refuses: the writer
// refuses such a value instead and makes no text.
TEST(LmaDocument, ANumberThatIsNotFiniteIsRefusedBeforeWriting)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad point sits in the second zone, which the message calls zone 2 because it counts from
    // 1; likewise the single target is named target 1.
    const auto polygonWith = [](QPointF point) {
        Zoning::Polygons polygons({0, 1}, 1, true);
        polygons.addZone(0, 1, QPolygonF(QVector<QPointF>{QPointF(1, 1), QPointF(2, 2), QPointF(1, 2)}));
        polygons.addZone(1, 0, QPolygonF(QVector<QPointF>{QPointF(1, 1), point, QPointF(1, 2)}));
        return LmaDocument{Zoning::Zoning(std::move(polygons)), {}, PostProcessors::None{}};
    };
    const auto copyNumber = [](double cnRef) {
        // The base document reads, so the optional holds a value before it is changed.
        auto document = readLmaDocument(baseDocument().dump());
        std::get<PostProcessors::Cnv>(document->postProcessor).targets[0].cn_ref = cnRef;
        return *document;
    };
    const struct
    {
        const char* what;
        LmaDocument document;
        const char* named;
    } cases[] = {
        {"x NaN", polygonWith({nan, 2}), "polygon of zone 2"},
        {"x inf", polygonWith({inf, 2}), "polygon of zone 2"},
        {"y -inf", polygonWith({2, -inf}), "polygon of zone 2"},
        {"cn_ref NaN", copyNumber(nan), "reference copy number of target 1"},
        {"cn_ref inf", copyNumber(inf), "reference copy number of target 1"},
        {"cn_ref -inf", copyNumber(-inf), "reference copy number of target 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const std::string text = writeLmaDocument(c.document, Index(0));
            ADD_FAILURE() << "written: " << text;
        } catch (const Korvan::LibUtils::RuntimeError& error) {
            const std::string message = Korvan::LibUtils::toUtf8(error.message());
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
            EXPECT_NE(message.find("not a finite number"), std::string::npos) << message;
        }
    }
    // The largest finite values are written and read back.
    const auto largest = polygonWith({std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()});
    const auto read = readLmaDocument(writeLmaDocument(largest, Index(0)));
    ASSERT_TRUE(read);
    expectSameZoning(read->zoning, largest.zoning, Index(0));
}

TEST(LmaDocument, DocumentsAreWrittenAndReadTheSameUnderADecimalComma)
{
    std::vector<std::string> texts;
    // Texts written under the current locale, before the comma locale is installed, serve as the
    // reference for the second pass.
    for (const auto& c : generatedDocuments())
        texts.push_back(writeLmaDocument(c.document, c.chamber));
    Korvan::TestSupport::DecimalCommaLocale comma;
    if (!comma.installed())
        return; // reported by the locale guard
    std::size_t i = 0;
    for (const auto& c : generatedDocuments()) {
        SCOPED_TRACE(c.name);
        const std::string text = writeLmaDocument(c.document, c.chamber);
        // The same document written under the comma locale must give exactly the same bytes.
        EXPECT_EQ(text, texts.at(i++));
        const auto [logged, read] = readLogged(text);
        ASSERT_TRUE(read) << logged;
        expectSameZoning(read->zoning, c.document.zoning, c.chamber);
        EXPECT_EQ(read->postProcessor, c.document.postProcessor);
    }
}

} // namespace
