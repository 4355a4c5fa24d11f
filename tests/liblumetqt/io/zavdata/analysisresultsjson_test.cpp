/*
 * Tests the readers of analysis-result JSON (droplets with positions and per-channel fluorescence,
 * artifact positions, a mean volume) and the helpers gatherResults and collectResults that combine
 * std::expected values. WholeDocument is a reference reader that parses the whole text with
 * nlohmann::json and applies every rule directly. The last test runs each production reader and
 * this reference over a long list of documents, each also with an extra leading member, and
 * requires the same printed results or the same exception type and text. The other tests pin
 * single rules: early-format dense channel renumbering, truncation of fractions, range errors
 * naming the field, and a nesting limit checked before parsing.
 */
#include "liblumetqt/io/zavdata/analysisresultsjson.h"
#include "liblumetqt/io/zavdata/gatherresults.h"

#include "libutils/nestingdepth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <expected>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

using namespace Korvan::LibLumetQt::IO;

namespace {

std::map<std::size_t, std::size_t> channelsOf(const Korvan::LibLumet::Droplet& droplet)
{
    // An ordered map of channel to value lets a droplet's fluorescence be compared with a literal
    // whatever container fluo is.
    std::map<std::size_t, std::size_t> values;
    for (const auto& [channel, value] : droplet.fluo)
        values.emplace(channel, value);
    return values;
}

} // namespace

TEST(GatherResults, KeepsValuesInOrderOrTheLeftmostError)
{
    using R = std::expected<int, std::string>;
    using S = std::expected<std::string, std::string>;
    // Values of different types are kept in argument order in one tuple.
    const auto all = gatherResults(R(1), S("two"), R(3));
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, std::make_tuple(1, std::string("two"), 3));

    // Two errors are given; the leftmost, "second", is the one reported.
    const auto failed = gatherResults(R(1), S(std::unexpect, "second"), R(std::unexpect, "third"));
    EXPECT_EQ(failed.error(), "second");
}

TEST(CollectResults, StopsAtTheFirstError)
{
    std::vector<int> visited;
    // Records every value it is called with, so the test can see where collecting stopped.
    const auto half = [&](int value) -> std::expected<int, std::string> {
        visited.push_back(value);
        if (value % 2 != 0)
            return std::unexpected("odd " + std::to_string(value));
        return value / 2;
    };
    EXPECT_EQ(collectResults(std::vector<int>{2, 4, 8}, half).value(), (std::vector<int>{1, 2, 4}));
    visited.clear();
    EXPECT_EQ(collectResults(std::vector<int>{2, 3, 5, 6}, half).error(), "odd 3");
    // 2 is halved, 3 fails, and 5 and 6 are never visited.
    EXPECT_EQ(visited, (std::vector<int>{2, 3}));
}

TEST(AnalysisResultsJson, ReadsDropletsWithTheEarlyDenseChannelNumbers)
{
    // Without a version member, a fluo object with exactly three channels is read in the early
    // dense form: channel n is stored as 2n, so 0, 1, 2 become 0, 2, 4. Four channels, null or an
    // empty array are not renumbered, and x 12.9 is cut to 12.
    const auto droplets = readDroplets(R"({"data": {"droplets": [
        {"x": 12.9, "y": 3, "fluo": {"0": 10, "1": 11, "2": 12}},
        {"x": 1, "y": 2, "fluo": {"0": 10, "1": 11, "2": 12, "3": 13}},
        {"x": 1, "y": 2, "fluo": null},
        {"x": 1, "y": 2, "fluo": []}]}})");
    ASSERT_EQ(droplets.size(), 4u);
    EXPECT_EQ(droplets[0].x, 12);
    EXPECT_EQ(droplets[0].y, 3);
    EXPECT_EQ(channelsOf(droplets[0]), (std::map<std::size_t, std::size_t>{{0, 10}, {2, 11}, {4, 12}}));
    EXPECT_EQ(channelsOf(droplets[1]), (std::map<std::size_t, std::size_t>{{0, 10}, {1, 11}, {2, 12}, {3, 13}}));
    EXPECT_TRUE(droplets[2].fluo.empty());
    EXPECT_TRUE(droplets[3].fluo.empty());

    // With version 2 the same three channels keep their numbers.
    const auto version2 = readDroplets(R"({"data": {"version": 2, "droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "2": 3}}]}})");
    EXPECT_EQ(channelsOf(version2.at(0)), (std::map<std::size_t, std::size_t>{{0, 1}, {1, 2}, {2, 3}}));
}

TEST(AnalysisResultsJson, ArtifactsAndMeanVolume)
{
    const std::string text = R"({"data": {"droplets": [], "artifacts": [{"x": 4, "y": 5}], "mean_volume": 0.75}})";
    EXPECT_EQ(readArtifacts(text), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{4, 5}}));
    EXPECT_EQ(readMeanVolume(text), 0.75);
    const auto results = readAnalysisResults(text);
    EXPECT_TRUE(results.droplets.empty());
    EXPECT_EQ(results.artifacts.size(), 1u);
    EXPECT_EQ(results.meanVolume, 0.75);

    // Absent artifacts read as none and an absent mean volume as nullopt.
    EXPECT_TRUE(readArtifacts(R"({"data": {"droplets": []}})").empty());
    EXPECT_EQ(readMeanVolume(R"({"data": {"droplets": []}})"), std::nullopt);
}

// The reader experiment archive reads droplets and artifacts over one parse and no volume: the
// result is what the two readers give, and a failure is the one the artifacts reader meets first.
TEST(AnalysisResultsJson, DropletsAndArtifactsReadAsTheirOwnReadersReadThem)
{
    for (const std::string& text : {
             std::string(R"({"data": {"droplets": [{"x": 12.9, "y": 3, "fluo": {"0": 10}}], "artifacts": [{"x": 4, "y": 5}]}})"),
             // A repeated channel and a volume of another kind: the slower reader reads it.
             std::string(R"({"data": {"droplets": [{"x": 1, "y": 2, "fluo": {"0": 1, "0": 2}}], "artifacts": null, "mean_volume": "big"}})"),
             std::string(R"({"data": {"droplets": []}})"),
         }) {
        SCOPED_TRACE(text);
        // The mean volume is never read here, so even the "big" string in the second document does
        // not fail and the result holds nullopt.
        const auto results = readDropletsAndArtifacts(text);
        EXPECT_EQ(results.droplets, readDroplets(text));
        EXPECT_EQ(results.artifacts, readArtifacts(text));
        EXPECT_EQ(results.meanVolume, std::nullopt);
    }
    // Both the droplet x and the artifact x are out of range; the error names artifacts[0].x, so
    // artifacts are checked before droplets.
    try {
        (void)readDropletsAndArtifacts(R"({"data": {"droplets": [{"x": 1e20, "y": 1, "fluo": {}}], "artifacts": [{"x": -1, "y": 2}]}})");
        ADD_FAILURE() << "read";
    } catch (const std::out_of_range& e) {
        // rfind at position 0 returns 0 only when the message starts with the field path.
        EXPECT_EQ(std::string(e.what()).rfind("artifacts[0].x", 0), 0u) << e.what();
    }
}

TEST(AnalysisResultsJson, MalformedDocumentsThrow)
{
    for (const std::string& text : {
             // Each document breaks one rule: not JSON, no data member, droplets as an object, a
             // missing or textual x, fluo as a non-empty array or a number, a channel name that is
             // not a number, channel 300, and a negative version.
             std::string("not json"),
             std::string(R"({"droplets": []})"),
             std::string(R"({"data": {"droplets": {}}})"),
             std::string(R"({"data": {"droplets": [{"y": 1, "fluo": {}}]}})"),
             std::string(R"({"data": {"droplets": [{"x": "a", "y": 1, "fluo": {}}]}})"),
             std::string(R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": [1]}]}})"),
             std::string(R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": 3}]}})"),
             std::string(R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {"red": 3}}]}})"),
             std::string(R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {"300": 3}}]}})"),
             std::string(R"({"data": {"version": -1, "droplets": [{"x": 1, "y": 1, "fluo": {}}]}})"),
         }) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(readDroplets(text));
    }
    // Artifact positions have no negative range, so -1 throws.
    EXPECT_ANY_THROW(readArtifacts(R"({"data": {"artifacts": [{"x": -1, "y": 2}]}})"));
}

TEST(AnalysisResultsJson, NumbersOutOfRangeNameTheirField)
{
    // A message is the field path, the allowed range and the value as nlohmann dumps it; positions
    // use the int32 range, fluorescence the uint64 range, and version and artifact positions 0 to
    // the int32 maximum.
    const std::string bounds32 = " must be a whole number from -2147483648 to 2147483647, not ";
    const std::string bounds64 = " must be a whole number from 0 to 18446744073709551615, not ";
    const std::string natural32 = " must be a whole number from 0 to 2147483647, not ";
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {}}, {"x": 1e20, "y": 1, "fluo": {}}]}})", "droplets[1].x" + bounds32 + "1e+20"},
        {R"({"data": {"droplets": [{"x": 1, "y": -2147483649, "fluo": {}}]}})", "droplets[0].y" + bounds32 + "-2147483649"},
        {R"({"data": {"droplets": [{"x": 1, "y": 2147483648.5, "fluo": {}}]}})", "droplets[0].y" + bounds32 + "2147483648.5"},
        {R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {"0": 1, "2": 1e30}}]}})", "droplets[0].fluo[\"2\"]" + bounds64 + "1e+30"},
        {R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {"0": -5}}]}})", "droplets[0].fluo[\"0\"]" + bounds64 + "-5"},
        {R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {"0": -1.5}}]}})", "droplets[0].fluo[\"0\"]" + bounds64 + "-1.5"},
        {R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {"0": 18446744073709551616.0}}]}})",
         "droplets[0].fluo[\"0\"]" + bounds64 + "1.8446744073709552e+19"},
        {R"({"data": {"version": -1, "droplets": []}})", "version" + natural32 + "-1"},
        {R"({"data": {"version": 1e10, "droplets": []}})", "version" + natural32 + "10000000000.0"},
        {R"({"data": {"droplets": [], "artifacts": [{"x": 4, "y": 5}, {"x": -1, "y": 2}]}})", "artifacts[1].x" + natural32 + "-1"},
        {R"({"data": {"droplets": [], "artifacts": [{"x": 4, "y": 3e9}]}})", "artifacts[0].y" + natural32 + "3000000000.0"},
    };
    // A fraction is cut before the range check, so 2147483648.5 becomes 2147483648 and is one too
    // large; 18446744073709551616 arrives as a double and is dumped as 1.8446744073709552e+19.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)readAnalysisResults(c.text);
            ADD_FAILURE() << "read";
        } catch (const std::out_of_range& e) {
            // Only std::out_of_range is caught, so an exception of another type escapes and fails
            // the test.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }

    // Within range, the largest values and a fraction cut off still read.
    const auto edges = readAnalysisResults(
        R"({"data": {"version": 2, "droplets": [{"x": -2147483648, "y": 2147483647.9, "fluo": {"0": 18446744073709551615, "1": 7.5, "2": 0}}],
            "artifacts": [{"x": 0, "y": 2147483647}]}})");
    ASSERT_EQ(edges.droplets.size(), 1u);
    // -2147483648 is the int32 minimum and 2147483647.9 cuts to the maximum; 18446744073709551615
    // is the uint64 maximum and 7.5 cuts to 7.
    EXPECT_EQ(edges.droplets[0].x, -2147483648);
    EXPECT_EQ(edges.droplets[0].y, 2147483647);
    EXPECT_EQ(edges.droplets[0].fluo.at(0), std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(edges.droplets[0].fluo.at(1), 7u);
    EXPECT_EQ(edges.artifacts, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 2147483647}}));
}

TEST(AnalysisResultsJson, ADeeplyNestedDocumentIsRefusedBeforeParsing)
{
    // 100000 nested arrays under artifacts, far beyond the limit named in the expected message.
    const std::string deep = R"({"data": {"droplets": [], "artifacts": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    EXPECT_THROW(
        {
            try {
                (void)readAnalysisResults(deep);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "the document nests deeper than 64 levels");
                // Rethrown after its text is checked so that EXPECT_THROW also sees its type.
                throw;
            }
        },
        std::invalid_argument);
}

// Droplet documents are read by a fast parser first, which hands anything unusual to the careful
// one: the results must be those of the careful reader's rules whichever read them.
TEST(AnalysisResultsJson, UnusualDocumentsReadByTheSameRules)
{
    using Channels = std::map<std::size_t, std::size_t>;
    // Each droplet is read alone under version 2, so no dense renumbering applies.
    const struct
    {
        const char* droplet;
        int x;
        Channels channels;
    } cases[] = {
        // A repeated member: the last one counts.
        {R"({"x": 1, "x": 2, "y": 0, "fluo": {"0": 5}})", 2, {{0, 5}}},
        // A repeated channel: the map holds two channels, so they are not the early dense three.
        {R"({"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "1": 3}})", 0, {{0, 1}, {1, 3}}},
        // Channel names read up to the first character that is not a digit.
        {R"({"x": 0, "y": 0, "fluo": {" 3": 1, "5b": 2}})", 0, {{3, 1}, {5, 2}}},
        {R"({"x": 0.99, "y": 0, "fluo": {"0": 1e3}, "other": [1, {"x": "no"}]})", 0, {{0, 1000}}},
        {R"({"x": -0.5, "y": 0, "fluo": {}})", 0, {}},
    };
    // Besides the commented cases, x 0.99 and -0.5 both cut toward zero to 0, 1e3 reads as 1000,
    // and an unknown member holding a nested "x" is ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.droplet);
        const auto droplets = readDroplets(std::string(R"({"data": {"version": 2, "droplets": [)") + c.droplet + "]}}");
        ASSERT_EQ(droplets.size(), 1u);
        EXPECT_EQ(droplets[0].x, c.x);
        EXPECT_EQ(channelsOf(droplets[0]), c.channels);
    }

    // An integer beyond 64 bits is refused with the text of the careful reader.
    try {
        (void)readDroplets(R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {"0": 18446744073709551616}}]}})");
        ADD_FAILURE() << "read";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "droplets[0].fluo[\"0\"] must be a whole number from 0 to 18446744073709551615, not 1.8446744073709552e+19");
    }
    // Artifacts given as null read as none; a mean volume given as an integer reads.
    const auto results = readAnalysisResults(R"({"data": {"droplets": [], "artifacts": null, "mean_volume": 2}})");
    EXPECT_TRUE(results.artifacts.empty());
    EXPECT_EQ(results.meanVolume, 2.0);
}

namespace {

// The rules of the droplet documents as a reader of the whole parsed document applies them: the
// readers above stream the text, and must accept, read and refuse exactly as this does.
namespace WholeDocument {

using Json = nlohmann::json;

// The depth check runs on the raw text first, so a deeply nested document is refused with
// invalid_argument before the parser recurses into it. Syntax faults then throw from Json::parse,
// and at("data") throws when the root is not an object or has no data member.
Json dataOf(const std::string& text)
{
    if (Korvan::LibUtils::jsonNestsDeeperThan(text))
        throw std::invalid_argument("the document nests deeper than " + std::to_string(Korvan::LibUtils::maxDocumentDepth) + " levels");
    auto document = Json::parse(text);
    return std::move(document.at("data"));
}

std::size_t channelNumber(const std::string& name)
{
    // Leading whitespace is skipped, then digits are read up to the first non-digit and the rest
    // of the name is ignored: " 3" gives 3, "5b" gives 5, "01" gives 1, and "red" throws
    // invalid_argument.
    std::size_t i = 0;
    while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i])))
        ++i;
    if (i == name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        throw std::invalid_argument("channel name is not a number: " + name);
    std::uint64_t value = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
        // Checked after every digit, so value is at most 0xFFFFFFFF before the next multiply and
        // 10 * value + 9 still fits in 64 bits; "99999999999" throws out_of_range here.
        if (value > 0xFFFFFFFFull)
            throw std::out_of_range("channel number out of range: " + name);
    }
    return static_cast<std::size_t>(value);
}

template <typename T>
T wholeNumber(const Json& value, const std::string& field, T low = std::numeric_limits<T>::min(),
              T high = std::numeric_limits<T>::max())
{
    // std::cmp_less_equal compares signed and unsigned values exactly, so -1 tested against an
    // unsigned range is out of range instead of wrapping to a large number.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (std::cmp_less_equal(low, number) && std::cmp_less_equal(number, high))
            return static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (std::cmp_less_equal(low, number) && std::cmp_less_equal(number, high))
            return static_cast<T>(number);
    } else if (value.is_number_float()) {
        // A float is cut toward zero, then must lie in [low, high + 1). For int32, 2147483647.9
        // cuts to 2147483647, below 2147483648, and reads; for uint64, high + 1.0 rounds to 2^64
        // as a double, so 18446744073709551616.0 is refused.
        const double number = std::trunc(value.get<double>());
        if (number >= static_cast<double>(low) && number < static_cast<double>(high) + 1.0)
            return static_cast<T>(number);
    } else {
        // Strings, booleans, null and containers go to nlohmann's own conversion, which reads a
        // boolean as 0 or 1 and throws type_error for the others.
        return value.get<T>();
    }
    // For example "version must be a whole number from 0 to 2147483647, not -1": range bounds as
    // decimal integers, value as the parser's dump.
    throw std::out_of_range(field + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                            ", not " + value.dump());
}

std::vector<Korvan::LibLumet::Droplet> dropletsOf(const Json& data)
{
    const auto& droplets = data.at("droplets");
    // Without this check a null droplets member would iterate as empty and an object would iterate
    // over its values; both are refused instead.
    if (!droplets.is_array())
        throw Json::type_error::create(302, std::string("type must be array, but is ") + droplets.type_name(), &droplets);
    // An absent version counts as 1. It is read before any droplet, so its place in the text does
    // not matter; 1.9 cuts to 1 and true reads as 1, both keeping the dense rule.
    const auto version = data.contains("version") ? wholeNumber<std::int32_t>(data.at("version"), "version", 0) : 1;
    std::vector<Korvan::LibLumet::Droplet> result;
    for (const auto& element : droplets) {
        // result.size() is the index of the droplet being read, since it is pushed only after all
        // its fields are read, so errors name droplets[i] correctly.
        const auto field = [&](const std::string& name) { return "droplets[" + std::to_string(result.size()) + "]." + name; };
        Korvan::LibLumet::Droplet droplet;
        droplet.x = wholeNumber<std::int32_t>(element.at("x"), field("x"));
        droplet.y = wholeNumber<std::int32_t>(element.at("y"), field("y"));
        const auto& fluo = element.at("fluo");
        // Counted after parsing, where a repeated key has already collapsed to its last value, so
        // {"0", "1", "1"} has two members and is not renumbered.
        const bool denseThree = version == 1 && fluo.is_object() && fluo.size() == 3;
        // For null or an empty array the loop does not run, giving no channels; any other
        // non-object with an element fails when key() is asked of its iterator.
        for (auto member = fluo.begin(); member != fluo.end(); ++member) {
            const auto number = channelNumber(member.key());
            droplet.fluo.insert_or_assign(denseThree ? 2 * number : number,
                                          wholeNumber<std::uint64_t>(member.value(), field("fluo[\"" + member.key() + "\"]")));
        }
        result.push_back(std::move(droplet));
    }
    return result;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> artifactsOf(const Json& data)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> artifacts;
    if (!data.contains("artifacts"))
        return artifacts;
    // A null artifacts member iterates as empty and so reads as none; positions must be from 0 to
    // the int32 maximum and are stored widened into uint64 pairs.
    for (const auto& element : data.at("artifacts")) {
        const auto field = [&](const std::string& name) { return "artifacts[" + std::to_string(artifacts.size()) + "]." + name; };
        const auto x = wholeNumber<std::int32_t>(element.at("x"), field("x"), 0);
        const auto y = wholeNumber<std::int32_t>(element.at("y"), field("y"), 0);
        artifacts.emplace_back(x, y);
    }
    return artifacts;
}

std::optional<double> meanVolumeOf(const Json& data)
{
    if (!data.contains("mean_volume"))
        return std::nullopt;
    // get<double> accepts an integer, so 2 reads as 2.0, while a string such as "big" throws.
    return data.at("mean_volume").get<double>();
}

AnalysisResults readAnalysisResults(const std::string& text)
{
    const auto data = dataOf(text);
    // Braced initialisation evaluates its elements left to right, so a droplet error is raised
    // before an artifact error, and both before a volume error.
    return AnalysisResults{dropletsOf(data), artifactsOf(data), meanVolumeOf(data)};
}

AnalysisResults readDropletsAndArtifacts(const std::string& text)
{
    const auto data = dataOf(text);
    // Artifacts are read into a local first so their errors come before any droplet error; the
    // volume is not read at all.
    auto artifacts = artifactsOf(data);
    return AnalysisResults{dropletsOf(data), std::move(artifacts), std::nullopt};
}

} // namespace WholeDocument

// What a read gave: the results printed, or the exception's type and text.
template <typename Read>
std::string outcome(Read&& read)
{
    // The printed form covers every field, so two reads give equal strings only when all droplets,
    // artifacts and the volume agree.
    try {
        const AnalysisResults results = read();
        std::string text = "read";
        for (const auto& droplet : results.droplets) {
            text += " (" + std::to_string(droplet.x) + "," + std::to_string(droplet.y);
            for (const auto& [channel, value] : droplet.fluo)
                text += " " + std::to_string(channel) + ":" + std::to_string(value);
            text += ")";
        }
        for (const auto& [x, y] : results.artifacts)
            text += " [" + std::to_string(x) + "," + std::to_string(y) + "]";
        if (results.meanVolume)
            text += " v" + std::to_string(*results.meanVolume);
        return text;
    } catch (const std::exception& e) {
        // typeid(e).name() gives the dynamic type, so a refusal matches only if both the exception
        // type and its message match.
        return std::string("refused ") + typeid(e).name() + ": " + e.what();
    }
}

// The document with a member the fast reader leaves to the careful one put first, which changes
// nothing it means.
std::string readCarefully(const std::string& text)
{
    // The member goes right after the first brace only when that brace is the first character
    // other than spaces and newlines; empty text, non-objects, text starting with a byte order
    // mark or with other text come back unchanged.
    const auto brace = text.find('{');
    if (brace == std::string::npos || text.find_first_not_of(" \n", 0) != brace)
        return text;
    return text.substr(0, brace + 1) + R"("note": "caf\u00e9",)" + text.substr(brace + 1);
}

} // namespace

// Every reader, fast or careful, gives what the whole parsed document gives: the same droplets,
// or the same refusal, of the same type and text, first in the same order.
TEST(AnalysisResultsJson, StreamedReadsAcceptAndRefuseAsTheWholeDocumentDoes)
{
    // Each case body becomes the second droplet after a valid one, so its errors name droplets[1];
    // version 2 keeps channel numbers as written.
    const auto droplet = [](const std::string& body) { return R"({"data": {"version": 2, "droplets": [{"x": 1, "y": 2, "fluo": {"0": 5, "1": 6}}, )" + body + "]}}"; };
    const std::string cases[] = {
        // Usual documents.
        R"({"data": {"version": 2, "droplets": [{"x": 10, "y": 20, "fluo": {"0": 1000, "1": 2000}}, {"fluo": {"1": 3, "0": 4}, "y": -7, "x": -2147483648}], "artifacts": [{"x": 1, "y": 2}], "mean_volume": 0.5}})",
        R"({"data": {"droplets": []}})",
        R"( {"other": [1, {"data": 3}], "data": {"droplets": [{"x": 1, "y": 1, "fluo": {}, "z": [true, false, null, "s", -1.5e-3]}]}} )",
        "\xEF\xBB\xBF{\"data\": {\"droplets\": []}}",
        // The version, before or after the droplets, decides the early dense channel numbers.
        R"({"data": {"droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "2": 3}}]}})",
        R"({"data": {"droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "2": 3}}], "version": 2}})",
        R"({"data": {"version": 2, "droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "2": 3}}], "version": 1}})",
        R"({"data": {"droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "200": 3}}], "version": 3}})",
        R"({"data": {"droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "200": 3}}]}})",
        R"({"data": {"droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "2": 3}}], "version": true}})",
        R"({"data": {"droplets": [{"x": 0, "y": 0, "fluo": {"0": 1, "1": 2, "2": 3}}], "version": 1.9}})",
        R"({"data": {"droplets": [{"x": "a", "y": 0, "fluo": {}}], "version": "2"}})",
        R"({"data": {"droplets": [], "version": -1}})",
        // Channels named twice, or in other ways.
        droplet(R"({"x": 3, "y": 4, "fluo": {"0": 7, "0": 8, "1": 9}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"1": 7, "01": 8}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {" 3": 7, "5b": 8, "\u0034": 9}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"300": 7}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"99999999999": 7}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"red": 7}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"0": 1, "1": 1, "2": 1, "3": 1, "4": 1, "5": 1, "6": 1, "7": 1}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"0": 1, "1": 1, "2": 1, "3": 1, "4": 1, "5": 1, "6": 1}})"),
        // Fluorescence of other kinds.
        droplet(R"({"x": 3, "y": 4, "fluo": null})"),
        droplet(R"({"x": 3, "y": 4, "fluo": [ ]})"),
        droplet(R"({"x": 3, "y": 4, "fluo": [1]})"),
        droplet(R"({"x": 3, "y": 4, "fluo": 3})"),
        droplet(R"({"x": 3, "y": 4, "fluo": true})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"0": -0, "1": 7.9, "2": true, "3": 1e3}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"0": -1}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"0": "1"}})"),
        droplet(R"({"x": 3, "y": 4, "fluo": {"0": 18446744073709551615, "1": 18446744073709551616}})"),
        // Positions.
        droplet(R"({"x": 1e20, "y": 4, "fluo": {}})"),
        droplet(R"({"x": 2147483648, "y": 4, "fluo": {}})"),
        droplet(R"({"x": -2147483649, "y": 4, "fluo": {}})"),
        droplet(R"({"x": 12.9, "y": -0.5, "fluo": {}})"),
        droplet(R"({"x": -0, "y": false, "fluo": {}})"),
        droplet(R"({"x": 1e-400, "y": 4, "fluo": {}})"),
        droplet(R"({"x": 3, "x": 5, "y": 4, "fluo": {}})"),
        droplet(R"({"y": 4, "fluo": {}})"),
        droplet(R"({"x": 3, "y": 4})"),
        droplet(R"({"x": null, "y": 4, "fluo": {}})"),
        droplet(R"({"x": [], "y": 4, "fluo": {}})"),
        droplet(R"({})"),
        droplet("5"),
        droplet("null"),
        droplet(R"({"\u0078": 8, "y": 4, "fluo": {}})"),
        // The first faulty droplet is named, and a syntax fault anywhere comes before it.
        droplet(R"({"x": "a", "y": 4, "fluo": {}}, {"x": 1e20, "y": 4, "fluo": {}})"),
        R"({"data": {"droplets": [{"x": "a", "y": 4, "fluo": {}}], "version": 2}, "tail": [1,]})",
        R"({"data": {"droplets": [{"x": "a", "y": 4, "fluo": {}}]}, "tail": 1e400})",
        R"({"data": {"droplets": [{"x": 1e400, "y": 4, "fluo": {}}]}})",
        // Syntax faults.
        "", "not json", "{", R"({"data": {"droplets": []}} x)", R"({"data": {"droplets": [01]}})",
        R"({"data": {"droplets": [],}})", R"({"data": {"droplets": []} /* c */})", "{\"data\": {\"droplets\": [], \"s\": \"a\x01\"}}",
        "{\"data\": {\"droplets\": [], \"s\": \"\xC3\"}}", "{\"data\": {\"droplets\": [], \"s\": \"\xC3\xA9\"}}",
        R"({"data": {"droplets": [], "s": "\ud800"}})", R"({"data": {"droplets": [], "s": "\q"}})",
        // The document's frame.
        R"([{"data": {"droplets": []}}])", R"("data")", R"({"dat": {"droplets": []}})", R"({"data": [1]})", R"({"data": 2})",
        R"({"data": {"droplet": []}})", R"({"data": {"droplets": {}}})", R"({"data": {"droplets": null}})",
        R"({"data": {"droplets": [{"x": 1, "y": 1, "fluo": {}}]}, "data": {"droplets": [{"x": "a"}]}})",
        R"({"data": {"droplets": [{"x": "a"}]}, "data": {"droplets": [{"x": 2, "y": 2, "fluo": {}}]}})",
        R"({"data": {"droplets": [{"x": "a"}], "droplets": [{"x": 3, "y": 3, "fluo": {}}]}})",
        R"({"d\u0061ta": {"droplets": [{"x": 4, "y": 4, "fluo": {}}]}})",
        // Artifacts and volume, and which refusal comes first.
        R"({"data": {"droplets": [{"x": 1e20, "y": 1, "fluo": {}}], "artifacts": [{"x": -1, "y": 2}]}})",
        R"({"data": {"droplets": [], "artifacts": [{"x": 4, "y": 5}, {"x": 3e9, "y": 2}]}})",
        R"({"data": {"droplets": [], "artifacts": null, "mean_volume": 2}})",
        R"({"data": {"droplets": [], "artifacts": {"a": {"x": 1, "y": 2}}, "mean_volume": true}})",
        R"({"data": {"droplets": [], "artifacts": 3, "mean_volume": "big"}})",
        R"({"data": {"droplets": [], "artifacts": [5], "mean_volume": {}}})",
        R"({"data": {"droplets": [], "artifacts": [{"y": 1}]}})",
        R"({"data": [], "artifacts": [{"x": -1, "y": 1}]})",
        R"({"data": {"droplets": [], "artifacts": [)" + std::string(70, '[') + std::string(70, ']') + "]}}",
    };
    // Each case runs twice, as written and with a leading member, so both the fast and careful
    // paths are compared against the reference.
    for (const std::string& original : cases) {
        for (const std::string& text : {original, readCarefully(original)}) {
            SCOPED_TRACE(text);
            // Four pairings cover every reader: the full read, droplets with artifacts, droplets
            // alone, and artifacts with the volume.
            EXPECT_EQ(outcome([&] { return readAnalysisResults(text); }), outcome([&] { return WholeDocument::readAnalysisResults(text); }));
            EXPECT_EQ(outcome([&] { return readDropletsAndArtifacts(text); }),
                      outcome([&] { return WholeDocument::readDropletsAndArtifacts(text); }));
            EXPECT_EQ(outcome([&] { return AnalysisResults{readDroplets(text), {}, {}}; }),
                      outcome([&] { return AnalysisResults{WholeDocument::dropletsOf(WholeDocument::dataOf(text)), {}, {}}; }));
            // readArtifacts runs before readMeanVolume in the braced list, so an artifact refusal
            // is reported first; the reference side parses the text once per reader to keep that
            // order.
            EXPECT_EQ(outcome([&] { return AnalysisResults{{}, readArtifacts(text), readMeanVolume(text)}; }),
                      outcome([&] {
                          return AnalysisResults{{}, WholeDocument::artifactsOf(WholeDocument::dataOf(text)),
                                                 WholeDocument::meanVolumeOf(WholeDocument::dataOf(text))};
                      }));
        }
    }
}
