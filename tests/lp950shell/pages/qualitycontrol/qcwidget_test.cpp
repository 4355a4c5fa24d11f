/*
 * Tests the quality-control and explore chamber pages, each built over one shared experiment data
 * set loaded from a three-chamber image run. Each test first calls load, which can switch to a
 * regulated run with a records stub. It then builds a page and drives it through
 * setChamberSelection, updatePermissions or a button click. The last test cross-connects the two
 * pages' exclusionChanged signals to each other's onExclusionChanged. It checks that an exclusion
 * committed on one page reaches the other without being echoed back.
 */
#include "pages/analyze/explorechamberdisplay.h"
#include "pages/analyze/explorewidget.h"
#include "pages/qualitycontrol/qcchamberwidget.h"
#include "pages/qualitycontrol/qcwidget.h"
#include "visualization/chamberdisplay.h"
#include "visualization/chamberwidgets/chamberwithannotationswidget.h"
#include "visualization/chamberwidgets/chamberwithpopulationwidget.h"

#include "experimentmvc/chamberlistwidget.h"
#include "widgets/leftmenu.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/imagerunfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::Gui {
namespace {

using LibLumet::Index;
using LibLumetQt::ExperimentMvc::SortedIndex;

// The two chamber pages on one data set, as the section screen builds them.
class ChamberPagesTest : public ::testing::Test
{
protected:
    // Must run before any page is built, since every page reads dataSet at construction. With
    // regulatedWithoutUser the default stub is destroyed before the replacement is made, so the
    // two stubs never exist at once, and the run is generated with records.
    void load(bool regulatedWithoutUser = false)
    {
        TestSupport::ensureWidgetApplication();
        TestSupport::ImageRunOptions options;
        // Three chambers, so every SortedIndex from 0 to 2 used by the tests names a real row.
        options.chambers = 3;
        if (regulatedWithoutUser) {
            stub.reset();
            stub = std::make_unique<LibElectronicRecords::Testing::InstalledStub>(true);
            options.withRecords = true;
        }
        dataSet.loadExperiment(TestSupport::imageRun(options));
    }

    // Searches every QPushButton descendant, not only direct children, and returns the first whose
    // text matches exactly, or nullptr; callers use the result unchecked, so the label must exist
    // on the page.
    static QPushButton* button(const QWidget& parent, const QString& text)
    {
        for (auto* candidate : parent.findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

    // Declared before dataSet, so it is destroyed after it; it starts constructed with false and
    // load(true) swaps it for one constructed with true.
    std::unique_ptr<LibElectronicRecords::Testing::InstalledStub> stub =
        std::make_unique<LibElectronicRecords::Testing::InstalledStub>(false);
    TestSupport::ScriptedDialogs dialogs;
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

// Rows are pushed in the order 2, 0, 1: the image must show the chamber of SortedIndex(2), the
// first pushed, not the lowest, and the list keeps a single selected row.
TEST_F(ChamberPagesTest, QualityControlShowsTheFirstChamberOfThePushedRows)
{
    load();
    QWidget screen;
    QCWidget page(&dataSet, &screen);
    // Sized and shown before the selection, so the pixmap checked below belongs to a visible page.
    page.resize(1400, 900);
    page.show();
    page.setChamberSelection({SortedIndex(2), SortedIndex(0), SortedIndex(1)});
    auto* image = page.chamberPanel()->chamberImage();
    ASSERT_TRUE(image->shownChamber());
    // toChamberIndices maps the sorted row to the data set's chamber index, so the comparison
    // holds whatever order the rows are sorted in.
    EXPECT_EQ(image->shownChamber()->position, dataSet.toChamberIndices({SortedIndex(2)}).front().position);
    EXPECT_EQ(page.chamberList()->selectionModel()->selectedRows().size(), 1);
    EXPECT_FALSE(image->shownPixmap().isNull());
    EXPECT_EQ(page.objectName(), "QCWidget");
}

TEST_F(ChamberPagesTest, QualityControlExclusionButtonsFollowThePermission)
{
    load(true);
    QWidget screen;
    QCWidget page(&dataSet, &screen);
    // The regulated run without a user must disable both exclusion buttons while leaving Cancel
    // usable.
    page.updatePermissions();
    EXPECT_FALSE(button(page, "Exclude")->isEnabled());
    EXPECT_FALSE(button(page, "Restore")->isEnabled());
    EXPECT_TRUE(button(page, "Cancel")->isEnabled());
}

TEST_F(ChamberPagesTest, ExploreShowsOneChamberAndMarksOneRow)
{
    load();
    ExploreWidget page(&dataSet);
    page.resize(1400, 900);
    page.show();
    // Of rows 1 and 2 only the first pushed is displayed; the empty selection below must clear the
    // image rather than keep the last chamber.
    page.setChamberSelection({SortedIndex(1), SortedIndex(2)});
    auto* image = page.display()->chamberDisplay()->chamberImage();
    ASSERT_TRUE(image->shownChamber());
    EXPECT_EQ(*image->shownChamber(), dataSet.toChamberIndices({SortedIndex(1)}).front());
    EXPECT_EQ(page.leftMenu()->chamberList()->selectionModel()->selectedRows().size(), 1);
    page.setChamberSelection({});
    EXPECT_FALSE(image->shownChamber());
}

TEST_F(ChamberPagesTest, ExploreDisablesOnlyTheChamberDisplayWithoutThePermission)
{
    load(true);
    ExploreWidget page(&dataSet);
    // Without the permission only the chamber display is disabled; the left menu and the
    // surrounding display stay usable.
    page.updatePermissions();
    EXPECT_FALSE(page.display()->chamberDisplay()->isEnabled());
    EXPECT_TRUE(page.leftMenu()->isEnabled());
    EXPECT_TRUE(page.display()->isEnabled());
}

TEST_F(ChamberPagesTest, AnExclusionOnOnePageReachesTheOtherOnce)
{
    load();
    QWidget screen;
    QCWidget quality(&dataSet, &screen);
    ExploreWidget explore(&dataSet);
    // One connection each way: if receiving an exclusion re-emitted it, the spies below would
    // count more than one signal.
    QObject::connect(&quality, &QCWidget::exclusionChanged, &explore, &ExploreWidget::onExclusionChanged);
    QObject::connect(&explore, &ExploreWidget::exclusionChanged, &quality, &QCWidget::onExclusionChanged);
    for (QWidget* page : {static_cast<QWidget*>(&quality), static_cast<QWidget*>(&explore)}) {
        page->resize(1400, 900);
        page->show();
    }
    quality.setChamberSelection({SortedIndex(0)});
    explore.setChamberSelection({SortedIndex(0)});
    // Spies are created after the selections, so they count only what the Exclude click causes.
    QSignalSpy fromExplore(&explore, &ExploreWidget::exclusionChanged);
    QSignalSpy fromQuality(&quality, &QCWidget::exclusionChanged);

    auto* exploreImage = explore.display()->chamberDisplay()->chamberImage();
    // The exclusion is drawn on the explore image first; the Exclude click then commits it and is
    // what makes explore emit.
    exploreImage->excludeAround(QPoint(10, 10));
    QTest::mouseClick(button(explore, "Exclude"), Qt::LeftButton);
    EXPECT_EQ(fromExplore.count(), 1);
    EXPECT_EQ(fromQuality.count(), 0);
    const auto chamber = *exploreImage->shownChamber();
    // The polygon is stored in the shared data set for the chamber explore shows, which is
    // SortedIndex(0)'s chamber on both pages.
    EXPECT_EQ(dataSet.exclusionPolygons(chamber).size(), 1u);
    // The quality-control image shows the new exclusion and has lost the excluded droplet's cross
    // and its population circle (11 crosses, 2 artefacts, 3 circles).
    auto* qualityImage = quality.chamberPanel()->chamberImage();
    EXPECT_EQ(qualityImage->exclusionPolygons().size(), 1u);
    // 16 annotations is the sum 11 + 2 + 3 from the comment above.
    EXPECT_EQ(qualityImage->numberOfAnnotations(), 16);
}

} // namespace
} // namespace Korvan::Gui
