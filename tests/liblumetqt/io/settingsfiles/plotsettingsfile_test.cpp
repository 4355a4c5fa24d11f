/*
 * Checks the plot settings text format from both sides: a fixed PlotSets value must be written as
 * exactly the checked-in example file and read back equal, also with the decimal-comma guard in
 * scope. Refusals are tested by taking one accepted JSON document, changing a single thing in it
 * through with(), and requiring readPlotSettings to return an empty optional without throwing.
 * Further tests pin the reading rules, a write-then-read round trip that loses bounds, and the
 * writer's narrowing error for a channel above the signed 64-bit range.
 */
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"
#include "support/decimalcommalocale.h"

#include <gsl/narrow>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>

using namespace Korvan::LibLumetQt;
using namespace Korvan::LibLumetQt::IO;
using nlohmann::json;

namespace {

std::string dataFile(const std::string& name)
{
    // Binary mode keeps line endings byte for byte, because the written text is compared with the
    // file exactly; a file that cannot be opened reads as an empty string.
    std::ifstream file(std::string(KORVAN_TEST_DATA_DIR) + "/settingsfiles/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One histogram page holding cell (0, 0) and one 2D dotplot page holding cell (0, 1); the 1D page
// list stays empty. Both example tests compare against this value, so it must change together with
// example.lmp.
Data::PlotSets examplePlotSets()
{
    Data::PlotSets sets;
    sets.histograms.push_back({{Data::GridCell{0, 0}, Data::HistogramPlotSet{std::nullopt, 2, true}}});
    sets.dotplots2D.push_back({{Data::GridCell{0, 1}, Data::Dotplot2DSet{std::nullopt, 0, 4}}});
    return sets;
}

json entry(std::uint64_t x, std::uint64_t y, const json& params)
{
    // Every page entry takes this shape: {"plot": {"x": x, "y": y}, "params": params}.
    return {{"plot", {{"x", x}, {"y", y}}}, {"params", params}};
}

json baseDocument()
{
    // Each of the three keys holds a list of pages and each page a list of entries, so a case
    // reaches an entry as d[key][0][0]. The document is accepted as it stands; each refused case
    // differs from it in one place.
    return {{"histogram_sets", {{entry(0, 0, {{"y_channel", 1}, {"scale_linear", false}})}}},
            {"dotplot1d_sets", {{entry(1, 0, {{"y_channel", 2}})}}},
            {"dotplot2d_sets", {{entry(0, 1, {{"x_channel", 0}, {"y_channel", 2}})}}}};
}

std::string with(const std::function<void(json&)>& change)
{
    json document = baseDocument();
    change(document);
    return document.dump();
}

TEST(PlotSettingsFile, TheExampleIsWrittenAsTheCheckedInText)
{
    EXPECT_EQ(writePlotSettings(examplePlotSets()), dataFile("example.lmp"));
    EXPECT_EQ(readPlotSettings(dataFile("example.lmp")), examplePlotSets());
}

TEST(PlotSettingsFile, TheExampleIsWrittenAndReadTheSameUnderADecimalComma)
{
    // Same checks as the test above, with the decimal-comma guard alive for the whole body, so the
    // file text must not depend on the locale; when the guard reports it could not be installed
    // the test returns without checking.
    Korvan::TestSupport::DecimalCommaLocale comma;
    if (!comma.installed())
        return; // reported by the locale guard
    EXPECT_EQ(writePlotSettings(examplePlotSets()), dataFile("example.lmp"));
    EXPECT_EQ(readPlotSettings(dataFile("example.lmp")), examplePlotSets());
}

struct RefusedCase
{
    // Also becomes the test name suffix through the naming lambda at the end of the instantiation,
    // so it must be a valid test name.
    const char* name;
    std::string text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}


class PlotSettingsRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(PlotSettingsRefused, ReadsNothingAndRaisesNothing)
{
    std::optional<Data::PlotSets> read;
    // A refusal must show up as an empty optional; an exception escaping here fails the case even
    // for a document that is rightly refused.
    ASSERT_NO_THROW(read = readPlotSettings(GetParam().text));
    EXPECT_FALSE(read);
}

// NestedTooDeep opens 100000 arrays inside the histogram list and TrailingContent adds a stray
// bracket after a valid document; the other cases each drop a required member, set one to null, or
// give a member the wrong JSON kind, such as 0 for a boolean or "2" for a channel.
INSTANTIATE_TEST_SUITE_P(
    Documents, PlotSettingsRefused,
    ::testing::Values(RefusedCase{"NotJson", "plots"}, RefusedCase{"RootArray", "[]"},
                      RefusedCase{"NestedTooDeep", R"({"histogram_sets": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
                      RefusedCase{"TrailingContent", baseDocument().dump() + "]"},
                      RefusedCase{"No2DPages", with([](json& d) { d.erase("dotplot2d_sets"); })},
                      RefusedCase{"Null2DPages", with([](json& d) { d["dotplot2d_sets"] = nullptr; })},
                      RefusedCase{"PageNotAList", with([](json& d) { d["dotplot1d_sets"] = {json::object()}; })},
                      RefusedCase{"NumericScale", with([](json& d) { d["histogram_sets"][0][0]["params"]["scale_linear"] = 0; })},
                      RefusedCase{"TextChannel", with([](json& d) { d["dotplot1d_sets"][0][0]["params"]["y_channel"] = "2"; })},
                      RefusedCase{"NoPlot", with([](json& d) { d["dotplot2d_sets"][0][0].erase("plot"); })},
                      RefusedCase{"NoParams", with([](json& d) { d["dotplot2d_sets"][0][0].erase("params"); })},
                      RefusedCase{"CellWithoutY", with([](json& d) { d["histogram_sets"][0][0]["plot"].erase("y"); })},
                      RefusedCase{"NoXChannel", with([](json& d) { d["dotplot2d_sets"][0][0]["params"].erase("x_channel"); })},
                      RefusedCase{"EntryNotAnObject", with([](json& d) { d["histogram_sets"][0][0] = 3; })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlotSettingsFile, ThreeEmptyListsAreThreeEmptyLists)
{
    // Three empty lists are accepted and equal a default-constructed PlotSets, whereas No2DPages
    // shows that a missing list is refused.
    const auto read = readPlotSettings(R"({"histogram_sets": [], "dotplot1d_sets": [], "dotplot2d_sets": []})");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Data::PlotSets{});
}

TEST(PlotSettingsFile, EntriesAreReadAsTheFormSays)
{
    const auto read = readPlotSettings(with([](json& d) {
        // The page gets three entries, two of them for cell (0, 0), so it ends with two cells. (1,
        // 1) reads channel 2.7 as 2 and ignores the "bounds" member, so its bounds stay empty.
        d["histogram_sets"][0] = {entry(0, 0, {{"y_channel", 3}}), entry(1, 1, {{"y_channel", 2.7}, {"scale_linear", false}, {"bounds", 4}}),
                                  entry(0, 0, {{"y_channel", 5}})};
    }));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->histograms.size(), 1u);
    const auto& page = read->histograms[0];
    ASSERT_EQ(page.size(), 2u);
    // The later entry for a cell wins; no "scale_linear" is linear.
    EXPECT_EQ(page.at(Data::GridCell{0, 0}), (Data::HistogramPlotSet{std::nullopt, 5, true}));
    EXPECT_EQ(page.at(Data::GridCell{1, 1}), (Data::HistogramPlotSet{std::nullopt, 2, false}));
    EXPECT_EQ(read->dotplots2D[0].at(Data::GridCell{0, 1}), (Data::Dotplot2DSet{std::nullopt, 0, 2}));
}

TEST(PlotSettingsFile, PlotSetsReadBackWithoutBounds)
{
    // Every histogram and 2D cell gets bounds, and histogram cells alternate linearScale by column
    // parity so both flag values are written.
    Data::PlotSets sets = Data::makeDefaultPlotSets({0, 1, 2, 3, 4});
    const Data::PlotBounds bounds{1, 2, 3, 4};
    for (auto& page : sets.histograms)
        for (auto& [cell, set] : page)
        {
            set.bounds = bounds;
            set.linearScale = cell.x % 2 == 0;
        }
    for (auto& page : sets.dotplots2D)
        for (auto& [cell, set] : page)
            set.bounds = bounds;
    // An empty 1D page must come back as an empty page rather than vanish.
    sets.dotplots1D.emplace_back();

    const auto read = readPlotSettings(writePlotSettings(sets));
    ASSERT_TRUE(read);
    // Bounds are not kept by the file, so the expected value drops them before comparing;
    // everything else must survive the round trip.
    for (auto& page : sets.histograms)
        for (auto& [cell, set] : page)
            set.bounds.reset();
    for (auto& page : sets.dotplots2D)
        for (auto& [cell, set] : page)
            set.bounds.reset();
    EXPECT_EQ(*read, sets);
}

TEST(PlotSettingsFile, ATwoDimensionalChannelBeyondTheSignedRangeIsRefusedByTheWriter)
{
    Data::PlotSets sets;
    // 1 << 63 is 9223372036854775808, one above the largest signed 64-bit value, placed as the 2D
    // x channel; writing must throw gsl::narrowing_error.
    sets.dotplots2D.push_back({{Data::GridCell{0, 0}, Data::Dotplot2DSet{std::nullopt, std::uint64_t{1} << 63, 0}}});
    EXPECT_THROW((void)writePlotSettings(sets), gsl::narrowing_error);
}

} // namespace
