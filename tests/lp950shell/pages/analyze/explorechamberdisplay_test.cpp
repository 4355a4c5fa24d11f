/*
 * Tests the explore page on a generated image run. open() loads 3 chambers, builds an
 * ExploreWidget, hands it the axis parameters, shows it at 1600x1000 and selects the first sorted
 * row. The helpers then reach the chamber image, the population combo and the 2D plots inside the
 * explore display. The tests follow how a combo choice, a zone pick, a polygon and an exclusion
 * travel between the image, the combo and the plots. They also check that a missing permission
 * disables only the image. Message boxes are captured by the scripted-dialogs member.
 */
#include "pages/analyze/explorechamberdisplay.h"
#include "pages/analyze/explorewidget.h"
#include "pages/analyze/populationcombo.h"
#include "visualization/chamberdisplay.h"
#include "visualization/chamberwidgets/chamberwithpopulationwidget.h"
#include "visualization/dotplotpolygontripletholder.h"
#include "visualization/dotplots/dotplot2dwithzonesandpolygon.h"

#include "widgets/leftmenu.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/imagerunfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <qwt_plot_curve.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::Gui {
namespace {

using LibLumet::Index;
using LibLumetQt::ExperimentMvc::SortedIndex;
using Visualization::Dotplots::Dotplot2dWithZonesAndPolygon;

// The explore page on a run of 3 chambers of 12 droplets, 4 of them in population "P0", shown with
// the first chamber chosen.
class ExplorePageTest : public ::testing::Test
{
protected:
    // The widget application must exist before any widget is built.
    void SetUp() override { TestSupport::ensureWidgetApplication(); }

    void open(bool mayAnalyse = true)
    {
        TestSupport::ImageRunOptions options;
        options.chambers = 3;
        // Without analysis permission the stub is rebuilt with true and the run carries records;
        // the old stub is reset first, so the two never coexist.
        if (!mayAnalyse) {
            stub.reset();
            stub = std::make_unique<LibElectronicRecords::Testing::InstalledStub>(true);
            options.withRecords = true;
        }
        dataSet.loadExperiment(TestSupport::imageRun(options));
        page = std::make_unique<ExploreWidget>(&dataSet);
        page->processNewChannelConfiguration(dataSet.axisParameters());
        page->resize(1600, 1000);
        page->show();
        // Selecting sorted row 0 makes the first chamber the one shown.
        page->setChamberSelection({SortedIndex(0)});
    }

    ExploreChamberDisplay& display() const { return *page->display(); }
    Visualization::ChamberWidgets::ChamberWithPopulationWidget& image() const
    {
        return *display().chamberDisplay()->chamberImage();
    }
    QComboBox& combo() const { return *display().populationCombo()->comboBox(); }
    Dotplot2dWithZonesAndPolygon* plot(std::size_t k) const
    {
        // Null when the k-th plot is not a 2D plot with zones and polygon.
        return qobject_cast<Dotplot2dWithZonesAndPolygon*>(display().plots()->plots().at(k));
    }
    // The droplets drawn on a plot, over all its colour classes.
    std::size_t dotsOn(std::size_t k) const
    {
        std::size_t dots = 0;
        // Sums the data size of each created curve, one curve per colour class.
        for (std::size_t colorClass = 0; colorClass < plot(k)->curvesCreated(); ++colorClass)
            dots += plot(k)->curve(colorClass)->dataSize();
        return dots;
    }
    // Finds a push button by its visible text, or nullptr when none matches; the Exclude button is
    // reached this way.
    static QPushButton* button(const QWidget& parent, const QString& text)
    {
        for (auto* candidate : parent.findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

    // Installed at construction with false for the permitted case; open(false) replaces it.
    std::unique_ptr<LibElectronicRecords::Testing::InstalledStub> stub =
        std::make_unique<LibElectronicRecords::Testing::InstalledStub>(false);
    TestSupport::ScriptedDialogs dialogs;
    LibLumetQt::Data::ExperimentDataSet dataSet;
    std::unique_ptr<ExploreWidget> page;
};

TEST_F(ExplorePageTest, ThePlotsShowTheChosenChambersDropletsInTheGivenChannels)
{
    open();
    ASSERT_EQ(display().plots()->plots().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // All 12 droplets of the shown chamber appear on each plot.
        EXPECT_EQ(dotsOn(k), 12u) << k;
        EXPECT_EQ(plot(k)->chamberSelection(), (std::vector<Index>{*image().shownChamber()})) << k;
    }
    // The first plot pairs channels 0 and 2.
    EXPECT_EQ(plot(0)->xChannel(), 0u);
    EXPECT_EQ(plot(0)->yChannel(), 2u);
    // The combo starts empty: nothing is highlighted until the user chooses.
    EXPECT_EQ(combo().currentIndex(), -1);
    // The combo holds one entry, P0, though none is current.
    EXPECT_EQ(combo().count(), 1);
    EXPECT_FALSE(image().hasPopulationSelection());
}

TEST_F(ExplorePageTest, APopulationAndAZonePickReplaceEachOther)
{
    open();
    // Zones of population 0, which the plots must show once it is chosen.
    const auto zones = dataSet.population(LibLumetQt::Population::Index(0)).zones;
    ASSERT_FALSE(zones.empty());
    combo().setCurrentIndex(0);
    EXPECT_TRUE(image().hasPopulationSelection());
    // Showing the population's zones on the plots is no pick of the user's: the combo keeps it.
    EXPECT_EQ(combo().currentIndex(), 0);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(plot(k)->selectedZones(), zones) << k;

    // A zone picked on a plot empties the combo and keeps its own highlight.
    emit plot(1)->zoneChanged({3}, 4, 2);
    EXPECT_EQ(combo().currentIndex(), -1);
    EXPECT_TRUE(image().hasPopulationSelection());

    // Choosing the population again, then nothing, clears the highlight and the plots' zones.
    combo().setCurrentIndex(0);
    combo().setCurrentIndex(-1);
    EXPECT_FALSE(image().hasPopulationSelection());
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(plot(k)->selectedZones().empty()) << k;
}

TEST_F(ExplorePageTest, APolygonOnAPlotHighlightsUntilItIsRemoved)
{
    open();
    combo().setCurrentIndex(0);
    // A triangle drawn on the first plot replaces the population pick in the combo while keeping a
    // highlight on the image.
    emit plot(0)->updatePolygonVertices(
        LibLumetQt::PopulationSelection(QPolygonF({{0, 0}, {9000, 0}, {9000, 9000}}), 0, 2));
    EXPECT_EQ(combo().currentIndex(), -1);
    EXPECT_TRUE(image().hasPopulationSelection());
    // Removing the polygon leaves nothing highlighted, because the combo was already emptied.
    emit plot(0)->polygonRemoved();
    EXPECT_FALSE(image().hasPopulationSelection());
}

TEST_F(ExplorePageTest, AnExclusionRedrawsThePlotsAndIsAnnouncedOnce)
{
    open();
    QSignalSpy fromPage(page.get(), &ExploreWidget::exclusionChanged);
    // excludeAround marks an area of the image and the Exclude button applies it, removing one
    // droplet from every plot (12 to 11).
    image().excludeAround(QPoint(10, 10));
    QTest::mouseClick(button(*page, "Exclude"), Qt::LeftButton);
    EXPECT_EQ(fromPage.count(), 1);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(dotsOn(k), 11u) << k;

    // An exclusion removed on the other page comes back through onExclusionChanged.
    dataSet.setExlusionPolygons(*image().shownChamber(), {});
    page->onExclusionChanged();
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(dotsOn(k), 12u) << k;
    // The incoming notice redraws the plots without announcing exclusionChanged again.
    EXPECT_EQ(fromPage.count(), 1);
}

TEST_F(ExplorePageTest, ThePlotsFollowTheImagesColourModeAndTheAxes)
{
    open();
    // A colour mode set on the chamber display is passed to every plot.
    emit display().chamberDisplay()->changeColorMode(LibLumetQt::ColorModes::Full);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(plot(k)->colorMode(), LibLumetQt::ColorModes::Full) << k;

    auto parameters = dataSet.axisParameters();
    ASSERT_FALSE(parameters.isEmpty());
    // Raising the first axis maximum to 20000 must move the first plot's x scale to that upper
    // bound.
    parameters[0].max = 20000;
    page->onAxisUpdated(parameters);
    EXPECT_DOUBLE_EQ(plot(0)->axisScaleDiv(QwtPlot::xBottom).upperBound(), 20000);
}

TEST_F(ExplorePageTest, WithoutThePermissionOnlyTheImageIsDisabledAndExcludesNothing)
{
    open(false);
    page->updatePermissions();
    EXPECT_FALSE(display().chamberDisplay()->isEnabled());
    EXPECT_TRUE(display().plots()->isEnabled());
    EXPECT_TRUE(display().populationCombo()->isEnabled());
    EXPECT_TRUE(page->leftMenu()->isEnabled());

    // The handler refuses by itself, whatever the buttons say.
    QSignalSpy fromPage(page.get(), &ExploreWidget::exclusionChanged);
    // Calling onApplyExclusions directly bypasses the disabled image; it must still exclude
    // nothing, announce nothing and show exactly one message.
    image().excludeAround(QPoint(10, 10));
    image().onApplyExclusions();
    EXPECT_TRUE(dataSet.exclusionPolygons(*image().shownChamber()).empty());
    EXPECT_EQ(fromPage.count(), 0);
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Message), 1u);
    // Population highlighting still works without the permission.
    combo().setCurrentIndex(0);
    EXPECT_TRUE(image().hasPopulationSelection());
}

} // namespace
} // namespace Korvan::Gui
