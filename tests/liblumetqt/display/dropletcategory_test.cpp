/*
 * Checks how a droplet's zones become a display category and how a category becomes a colour, for
 * one-channel plots (DropletCategory1d, categoryColor1d) and two-channel plots (DropletCategory2d,
 * categoryColor2d). The fixture loads two experiment data sets: standard, and other, whose
 * loadedRun call also passes the channel list {0, 1, 2}, so the same zone can give a different
 * category or colour depending on the set. The helpers build a category object for a single zone
 * and apply it to the experiment's temporary zoning. Tables of cases then check each category
 * together with its colour, and SCOPED_TRACE names any failing case.
 */
#include "liblumetqt/display/categorycolor.h"
#include "liblumetqt/display/dropletcategory1d.h"
#include "liblumetqt/display/dropletcategory2d.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "support/stubuserservice.h"
#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <gsl/narrow>

using namespace Korvan;
using LibLumetQt::ColorMode;
using LibLumetQt::Data::ExperimentDataSet;
namespace Modes = LibLumetQt::ColorModes;
namespace Records = LibElectronicRecords;

namespace {

// Passed to every colour call; the population-selection test expects category 0 to come back as
// exactly this colour.
const QColor highlight("#123456");

class DropletCategoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before the loads, so a GUI application already exists when the data sets are
        // created.
        TestSupport::ensureGuiApplication();
        standard.loadExperiment(TestSupport::loadedRun({{1, 4}}));
        other.loadExperiment(TestSupport::loadedRun({{1, 4}}, {0, 1, 2}));
    }

    std::size_t category1d(const ExperimentDataSet& set, ColorMode mode, std::uint64_t zone, std::uint64_t channel,
                           std::vector<std::uint64_t> selected = {})
    {
        // The category object is called with a zoning and returns the category. Its zone list
        // holds only `zone`, and `selected` (empty by default) is the list of selected zones that
        // the population-selection and polygon cases fill.
        return LibLumetQt::DropletCategory1d(&set, mode, {zone}, channel, std::move(selected))(set.experiment().temporaryZoning());
    }

    std::size_t category2d(const ExperimentDataSet& set, ColorMode mode, std::uint64_t zone, std::uint64_t x,
                           std::uint64_t y, std::vector<std::uint64_t> selected = {})
    {
        // Same as the one-channel helper, with x and y channels in place of one channel.
        return LibLumetQt::DropletCategory2d(&set, mode, {zone}, x, y, std::move(selected))(set.experiment().temporaryZoning());
    }

    Records::Testing::InstalledStub stub{false};
    ExperimentDataSet standard;
    ExperimentDataSet other;
};

} // namespace

TEST_F(DropletCategoryTest, OneChannelPlotsUnderThresholds)
{
    struct Case
    {
        bool standardChannels;
        ColorMode mode;
        std::uint64_t zone;
        std::uint64_t channel;
        std::size_t category;
        QColor colour;
    };
    // Read from the other set rather than written as a literal, so the expectation follows
    // whatever colour that set gives channel 2.
    const QColor channel2 = other.channelColor(2);
    const std::vector<Case> cases{
        // Blue-green-red: green (position 1) positive gives the green-only zone's category.
        {true, Modes::Duplex, 3, 2, 3, QColor("#67B32E")},
        {true, Modes::Duplex, 4, 2, 1, QColor("#4B4F5D")},
        {true, Modes::Simplex, 7, 4, 5, QColor("#E52620")},
        {true, Modes::Full, 6, 2, 7, QColor("#F3E600")},
        {true, Modes::Full, 0, 0, 1, QColor("#4B4F5D")},
        // A channel the experiment does not have.
        {true, Modes::Full, 6, 1, 1, QColor("#4B4F5D")},
        // Other channels: positive or not, in the channel's own colour.
        {false, Modes::Full, 4, 2, 2, channel2},
        {false, Modes::Duplex, 3, 2, 1, QColor("#4B4F5D")},
        {false, Modes::Full, 3, 4, 1, QColor("#4B4F5D")},
    };
    // Each case picks a data set and computes the category for its zone and channel. It then
    // checks the category and that category's colour, both taken from the same set and channel.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << c.zone << " channel " << c.channel << " mode " << c.mode);
        const auto& set = c.standardChannels ? standard : other;
        const auto category = category1d(set, c.mode, c.zone, c.channel);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(LibLumetQt::categoryColor1d(set, category, c.channel, highlight), c.colour);
    }
}

TEST_F(DropletCategoryTest, TwoChannelPlotsUnderThresholds)
{
    struct Case
    {
        bool standardChannels;
        ColorMode mode;
        std::uint64_t zone;
        std::uint64_t x;
        std::uint64_t y;
        std::size_t category;
        QColor colour;
    };
    // In the standard set, zone 7 on axes 0 and 4 gives category 6 in duplex mode but 8 in full
    // and simplex modes, and category 8 comes out in the same colour in both.
    const std::vector<Case> cases{
        {true, Modes::Duplex, 7, 0, 4, 6, QColor("#A6539B")},
        {true, Modes::Full, 7, 0, 4, 8, QColor("#B2B2B2")},
        {true, Modes::Simplex, 7, 0, 4, 8, QColor("#B2B2B2")},
        {true, Modes::Duplex, 2, 0, 4, 1, QColor("#4B4F5D")},
        // One channel on both axes counts once and stays within the eight zone colours.
        {true, Modes::Duplex, 4, 4, 4, 5, QColor("#E52620")},
        {false, Modes::Full, 5, 0, 2, 4, QColor("#B2B2B2")},
        {false, Modes::Duplex, 4, 0, 2, 3, other.channelColor(2)},
        {false, Modes::Simplex, 1, 0, 2, 2, other.channelColor(0)},
        {false, Modes::Full, 2, 0, 2, 1, QColor("#4B4F5D")},
        {false, Modes::Full, 5, 0, 6, 1, QColor("#4B4F5D")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << c.zone << " x " << c.x << " y " << c.y << " mode " << c.mode);
        const auto& set = c.standardChannels ? standard : other;
        const auto category = category2d(set, c.mode, c.zone, c.x, c.y);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(LibLumetQt::categoryColor2d(set, category, c.x, c.y, highlight), c.colour);
    }
}

TEST_F(DropletCategoryTest, SelectedPopulationAndPolygonZonings)
{
    // Population selection under thresholds: only the selected zones stand out.
    EXPECT_EQ(category1d(standard, Modes::PopulationSelection, 3, 0, {1, 3}), 0u);
    // With thresholds, population selection gives 0 when the droplet's zone is in the selection
    // and 1 otherwise. Zone 3 with {1, 3} gives 0, zone 2 gives 1, and with no selection zone 3
    // also gives 1.
    EXPECT_EQ(category1d(standard, Modes::PopulationSelection, 2, 0, {1, 3}), 1u);
    EXPECT_EQ(category1d(standard, Modes::PopulationSelection, 3, 0), 1u);
    EXPECT_EQ(category2d(other, Modes::PopulationSelection, 3, 0, 2, {3}), 0u);
    EXPECT_EQ(category2d(other, Modes::PopulationSelection, 3, 0, 2), 1u);
    // Category 0 is drawn in the highlight colour passed in.
    EXPECT_EQ(LibLumetQt::categoryColor2d(other, 0, 0, 2, highlight), highlight);

    // Under polygons every mode gives 0 or 1, by any of the droplet's zones.
    const LibLumetQt::Zoning::Zoning polygons{LibLumetQt::Zoning::Polygons({0, 2, 4}, 1, true)};
    // In every mode listed, the result depends only on the zones and the selection. Zones {0, 2}
    // share zone 2 with selection {2} and give 0. Zones {1} share nothing with {0, 3} and give 1.
    // An empty zone list gives 1 even with a selection.
    for (const ColorMode mode : {Modes::Full, Modes::Duplex, Modes::Simplex, Modes::PopulationSelection}) {
        EXPECT_EQ(LibLumetQt::DropletCategory1d(&standard, mode, {0, 2}, 0, {2})(polygons), 0u);
        EXPECT_EQ(LibLumetQt::DropletCategory1d(&standard, mode, {0, 2}, 0, {})(polygons), 1u);
        EXPECT_EQ(LibLumetQt::DropletCategory2d(&standard, mode, {1}, 0, 4, {0, 3})(polygons), 1u);
        EXPECT_EQ(LibLumetQt::DropletCategory2d(&standard, mode, {}, 0, 4, {0})(polygons), 1u);
    }

    // A droplet without zone under thresholds (zoned by the applied polygons while thresholds are
    // being edited) falls in no category rather than reading a zone it does not have.
    EXPECT_EQ(LibLumetQt::DropletCategory1d(&standard, Modes::Full, {}, 0, {})(standard.experiment().temporaryZoning()), 1u);
    // The two-channel form follows the same rule as the one-channel form just above.
    EXPECT_EQ(LibLumetQt::DropletCategory2d(&standard, Modes::Full, {}, 0, 4, {})(standard.experiment().temporaryZoning()), 1u);
}

TEST_F(DropletCategoryTest, ColourFunctionsRefuseCategoriesBeyondTheirLists)
{
    // Category 8 is the highest that categoryColor1d accepts for the standard set; 9 ends the
    // process.
    EXPECT_EQ(LibLumetQt::categoryColor1d(standard, 8, 0, highlight), QColor("#B2B2B2"));
    EXPECT_DEATH((void)LibLumetQt::categoryColor1d(standard, 9, 0, highlight), "");
    // categoryColor2d instead throws gsl::narrowing_error when the category, here 2^40, does not
    // survive conversion to a narrower type.
    EXPECT_THROW((void)LibLumetQt::categoryColor2d(standard, std::size_t{1} << 40, 0, 4, highlight), gsl::narrowing_error);
    // In the other set, category 5 on channel 1 gives that channel's own colour, as other channels
    // do in the tables above.
    EXPECT_EQ(LibLumetQt::categoryColor1d(other, 5, 1, highlight), other.channelColor(1));
}

TEST_F(DropletCategoryTest, ChamberQualityFlagThroughThePointer)
{
    // The static form taking a data-set pointer returns what the member form returns; index 1 ends
    // the process for this set.
    EXPECT_EQ(ExperimentDataSet::chamberQualityFlagOf(&standard, LibLumet::Index(0)), standard.chamberQualityFlag(LibLumet::Index(0)));
    EXPECT_DEATH((void)ExperimentDataSet::chamberQualityFlagOf(&standard, LibLumet::Index(1)), "");
}
