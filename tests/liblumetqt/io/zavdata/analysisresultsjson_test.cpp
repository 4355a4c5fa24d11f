#include "liblumetqt/io/zavdata/analysisresultsjson.h"
#include "liblumetqt/io/zavdata/gatherresults.h"

#include <gtest/gtest.h>

#include <expected>
#include <limits>
#include <stdexcept>
#include <string>

using namespace Korvan::LibLumetQt::IO;

namespace {

std::map<std::size_t, std::size_t> channelsOf(const Korvan::LibLumet::Droplet& droplet)
{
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
    const auto all = gatherResults(R(1), S("two"), R(3));
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, std::make_tuple(1, std::string("two"), 3));

    const auto failed = gatherResults(R(1), S(std::unexpect, "second"), R(std::unexpect, "third"));
    EXPECT_EQ(failed.error(), "second");
}

TEST(CollectResults, StopsAtTheFirstError)
{
    std::vector<int> visited;
    const auto half = [&](int value) -> std::expected<int, std::string> {
        visited.push_back(value);
        if (value % 2 != 0)
            return std::unexpected("odd " + std::to_string(value));
        return value / 2;
    };
    EXPECT_EQ(collectResults(std::vector<int>{2, 4, 8}, half).value(), (std::vector<int>{1, 2, 4}));
    visited.clear();
    EXPECT_EQ(collectResults(std::vector<int>{2, 3, 5, 6}, half).error(), "odd 3");
    EXPECT_EQ(visited, (std::vector<int>{2, 3}));
}

TEST(AnalysisResultsJson, ReadsDropletsWithTheEarlyDenseChannelNumbers)
{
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
        const auto results = readDropletsAndArtifacts(text);
        EXPECT_EQ(results.droplets, readDroplets(text));
        EXPECT_EQ(results.artifacts, readArtifacts(text));
        EXPECT_EQ(results.meanVolume, std::nullopt);
    }
    try {
        (void)readDropletsAndArtifacts(R"({"data": {"droplets": [{"x": 1e20, "y": 1, "fluo": {}}], "artifacts": [{"x": -1, "y": 2}]}})");
        ADD_FAILURE() << "read";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()).rfind("artifacts[0].x", 0), 0u) << e.what();
    }
}

TEST(AnalysisResultsJson, MalformedDocumentsThrow)
{
    for (const std::string& text : {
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
    EXPECT_ANY_THROW(readArtifacts(R"({"data": {"artifacts": [{"x": -1, "y": 2}]}})"));
}

TEST(AnalysisResultsJson, NumbersOutOfRangeNameTheirField)
{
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)readAnalysisResults(c.text);
            ADD_FAILURE() << "read";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }

    // Within range, the largest values and a fraction cut off still read.
    const auto edges = readAnalysisResults(
        R"({"data": {"version": 2, "droplets": [{"x": -2147483648, "y": 2147483647.9, "fluo": {"0": 18446744073709551615, "1": 7.5, "2": 0}}],
            "artifacts": [{"x": 0, "y": 2147483647}]}})");
    ASSERT_EQ(edges.droplets.size(), 1u);
    EXPECT_EQ(edges.droplets[0].x, -2147483648);
    EXPECT_EQ(edges.droplets[0].y, 2147483647);
    EXPECT_EQ(edges.droplets[0].fluo.at(0), std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(edges.droplets[0].fluo.at(1), 7u);
    EXPECT_EQ(edges.artifacts, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 2147483647}}));
}

TEST(AnalysisResultsJson, ADeeplyNestedDocumentIsRefusedBeforeParsing)
{
    const std::string deep = R"({"data": {"droplets": [], "artifacts": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    EXPECT_THROW(
        {
            try {
                (void)readAnalysisResults(deep);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "the document nests deeper than 64 levels");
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
