/*
 * Calls Dotplot3dExtraction directly on loaded data sets and checks the point classes it returns.
 * With three channels under thresholds, it expects eight coloured classes of droplet points, one
 * per pattern. It also checks the order of points across the selected chambers, the single class
 * colour used with four channels or a polygon zoning, and the one class left by a zoning without
 * zones. The empty and throwing edge cases close the file. dataSetOf and polygonZoning build the
 * inputs, and colorNames makes class colours comparable with hex literals.
 */
#include "visualization/dotplots/dotplot3dextraction.h"

#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"
#include "support/plotdatasetfixture.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/polygons.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

using namespace Korvan;
namespace Extraction = Korvan::Gui::Visualization::Dotplots::Dotplot3dExtraction;

namespace {

// Per chamber, the number of droplets of each pattern (bit b: bright in the b-th channel).
using Patterns = std::map<std::uint64_t, std::size_t>;

class Dotplot3dExtraction : public ::testing::Test
{
protected:
    // The research edition.
    LibElectronicRecords::Testing::InstalledStub stub{false};
};

// Ensures a widget application first, then loads a pattern run built from each chamber's counts
// over the given channel ids into a data set the caller owns.
std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSetOf(const std::vector<Patterns>& chambers,
                                                               const std::vector<std::uint64_t>& channels)
{
    TestSupport::ensureWidgetApplication();
    std::vector<TestSupport::PatternChamber> patternChambers(chambers.size());
    for (std::size_t c = 0; c < chambers.size(); ++c)
        patternChambers[c].counts = chambers[c];
    auto dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
    dataSet->loadExperiment(TestSupport::patternRun(patternChambers, channels, {}));
    return dataSet;
}

LibLumetQt::Zoning::Polygons polygonZoning(std::size_t chambers)
{
    // A polygon zoning over channels 0, 2 and 4 with one square zone running from 1000 to 20000 on
    // both of its axes.
    LibLumetQt::Zoning::Polygons polygons({0, 2, 4}, chambers, true);
    polygons.addZone(0, 2, QPolygonF(QVector<QPointF>{{1000, 1000}, {20000, 1000}, {20000, 20000}, {1000, 20000}}));
    return polygons;
}

QStringList colorNames(const QList<ThreeDee::DataPopulation>& classes)
{
    QStringList names;
    for (const auto& c : classes)
        names << c.color.name(QColor::HexRgb).toUpper();
    return names;
}

TEST_F(Dotplot3dExtraction, ThreeChannelsUnderThresholdsDrawEachDropletInItsZoneColour)
{
    const auto dataSet = dataSetOf({Patterns{{5, 2}, {0, 1}}, Patterns{{5, 3}, {3, 1}}}, {0, 2, 4});
    // Chamber 1 is selected before chamber 0.
    const auto classes = Extraction::selectionClasses(*dataSet, {LibLumet::Index(1), LibLumet::Index(0)}, {0, 2, 4});
    ASSERT_EQ(classes.size(), 8);
    EXPECT_EQ(colorNames(classes), (QStringList{"#4B4F5D", "#2B4B9B", "#67B32E", "#6DC6D9", "#E52620", "#A6539B",
                                                "#F3E600", "#B2B2B2"}));
    // Class 5 holds chamber 1's three pattern-5 droplets, then chamber 0's two. A bright channel
    // sits at 5000 and a dim one at 100, so pattern 5 gives (5000, 100, 5000), and pattern 3, with
    // bits 0 and 1 set, gives (5000, 5000, 100).
    EXPECT_EQ(classes[5].points.size(), 5);
    EXPECT_EQ(classes[5].points.front(), QVector3D(5000, 100, 5000));
    EXPECT_EQ(classes[0].points.size(), 1);
    EXPECT_EQ(classes[3].points.size(), 1);
    EXPECT_EQ(classes[3].points.front(), QVector3D(5000, 5000, 100));
}

TEST_F(Dotplot3dExtraction, EachClassHoldsTheSelectedChambersDropletsInSelectionOrder)
{
    TestSupport::ensureWidgetApplication();
    TestSupport::PlotFixture fixture;
    fixture.chambers = {TestSupport::dropletsOfPattern(5, 2), TestSupport::dropletsOfPattern(5, 3)};
    const auto dataSet = TestSupport::plotDataSet(fixture);
    const auto classes = Extraction::selectionClasses(*dataSet, {LibLumet::Index(1), LibLumet::Index(0)}, {0, 2, 4});
    ASSERT_EQ(classes.size(), 8);
    QList<float> xs;
    for (const QVector3D& point : classes[5].points)
        xs << point.x();
    // Within a chamber, x rises by one per droplet. So 5000, 5001, 5002 are chamber 1's droplets
    // and the closing 5000, 5001 are chamber 0's, which shows that points follow selection order.
    EXPECT_EQ(xs, (QList<float>{5000, 5001, 5002, 5000, 5001}));
}

TEST_F(Dotplot3dExtraction, FourChannelsPutEveryDropletInTheFirstColour)
{
    const auto dataSet = dataSetOf({{{5, 2}, {15, 3}}}, {0, 2, 4, 6});
    // The axis channels come in the order 6, 0, 2. The last point is a pattern-15 droplet, bright
    // in all four channels.
    const auto classes = Extraction::selectionClasses(*dataSet, {LibLumet::Index(0)}, {6, 0, 2});
    ASSERT_EQ(classes.size(), 8);
    EXPECT_EQ(classes[0].points.size(), 5);
    EXPECT_EQ(classes[0].color, QColor("#4B4F5D"));
    EXPECT_EQ(classes[0].points.back(), QVector3D(5000, 5000, 5000));
    for (int k = 1; k < 8; ++k)
        EXPECT_TRUE(classes[k].points.isEmpty()) << k;
}

TEST_F(Dotplot3dExtraction, APolygonZoningAppliedOrBeingEditedPutsEveryDropletInTheFirstColour)
{
    {
        const auto dataSet = dataSetOf({{{5, 2}, {3, 1}}}, {0, 2, 4});
        // A polygon zoning that is only being edited already stops classification by zone: both
        // pattern-5 droplets and the pattern-3 one go to class 0.
        dataSet->experiment().temporaryZoning() = polygonZoning(1);
        EXPECT_FALSE(Extraction::classifiesByZone(*dataSet));
        const auto classes = Extraction::selectionClasses(*dataSet, {LibLumet::Index(0)}, {0, 2, 4});
        ASSERT_EQ(classes.size(), 8);
        EXPECT_EQ(classes[0].points.size(), 3);
    }
    {
        const auto dataSet = dataSetOf({{{5, 2}, {3, 1}}}, {0, 2, 4});
        // Once applied, the polygon zoning still gives eight classes, all in the first colour.
        dataSet->resetZoning(polygonZoning(1));
        const auto classes = Extraction::selectionClasses(*dataSet, {LibLumet::Index(0)}, {0, 2, 4});
        EXPECT_EQ(colorNames(classes), QStringList(QVector<QString>(8, "#4B4F5D").toList()));
        EXPECT_EQ(classes[0].points.size(), 3);
    }
}

TEST_F(Dotplot3dExtraction, AZoningWithoutZonesHasOneClass)
{
    const auto dataSet = dataSetOf({{{5, 2}}}, {0, 2, 4});
    // A polygon zoning with no zone added yields a single class holding both droplets.
    dataSet->resetZoning(LibLumetQt::Zoning::Polygons({0, 2, 4}, 1, true));
    const auto classes = Extraction::selectionClasses(*dataSet, {LibLumet::Index(0)}, {0, 2, 4});
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes[0].points.size(), 2);
}

TEST_F(Dotplot3dExtraction, NoChamberGivesNothingAndAMissingChannelThrowsAtTheJoin)
{
    const auto dataSet = dataSetOf({{{5, 2}}}, {0, 2, 4});
    EXPECT_TRUE(Extraction::selectionClasses(*dataSet, {}, {0, 2, 4}).isEmpty());
    // Channel 9 is not in the data set, so joining the axis channels throws std::out_of_range.
    EXPECT_THROW(Extraction::selectionClasses(*dataSet, {LibLumet::Index(0)}, {0, 2, 9}), std::out_of_range);
}

} // namespace
