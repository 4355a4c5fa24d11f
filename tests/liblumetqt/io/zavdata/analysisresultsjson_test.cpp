#include "liblumetqt/io/zavdata/analysisresultsjson.h"
#include "liblumetqt/io/zavdata/gatherresults.h"

#include <gtest/gtest.h>

#include <expected>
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
