/*
 * Drives Dotplot3d through a loaded pattern data set and checks what its renderer ends up holding.
 * The checks cover one cluster per three-bit pattern with its colour and droplet count, the dirty
 * flag that defers drawing while the plot is hidden, the axis and bound slots, zone wireframes, an
 * armed pointer action and saving a picture. Each test first calls load, which builds the plot on
 * the first three axis parameters, and then usually show and select, since the clusters only fill
 * once the plot is shown and chambers are chosen. TearDown delivers the renderer's queued start-up
 * before the fixture's widgets go.
 */
#include "visualization/dotplots/dotplot3d.h"

#include "lp950shell/visualization/dotplots/chamberselection.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include "liblumetgui/pointeractions/actionstatemanager.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/zoning.h"
#include "threedee/billboardgeometry.h"
#include "threedee/line.h"
#include "threedee/pointbillboard.h"
#include "threedee/renderer.h"

#include <Qt3DExtras/QText2DEntity>

#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

using namespace Korvan;
using Gui::Visualization::Dotplots::Dotplot3d;

namespace {

// Per chamber, the number of droplets of each pattern (bit b: bright in the b-th channel).
using Patterns = std::map<std::uint64_t, std::size_t>;

class Dotplot3dTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A widget application has to exist before any widget is made; host is the parent widget
        // the plot is built in and shown with.
        TestSupport::ensureWidgetApplication();
        host = std::make_unique<QWidget>();
    }

    // The windows go only after Qt 3D's queued start-up call, as under a running event loop.
    void TearDown() override { ThreeDee::Renderer::deliverRenderThreadStartUp(); }

    // Turns each chamber's pattern counts into a pattern run over the given channel ids, loads it
    // and makes the plot on the data set. Only the first three axis parameters become axes, so
    // with four channels the fourth has no axis.
    void load(const std::vector<Patterns>& chambers, const std::vector<std::uint64_t>& channels)
    {
        std::vector<TestSupport::PatternChamber> patternChambers(chambers.size());
        for (std::size_t c = 0; c < chambers.size(); ++c)
            patternChambers[c].counts = chambers[c];
        dataSet.loadExperiment(TestSupport::patternRun(patternChambers, channels, {}));
        plot = new Dotplot3d(host.get(), &dataSet);
        const auto parameters = LibLumetQt::Data::axisParametersOf(&dataSet);
        plot->setAxes({parameters[0], parameters[1], parameters[2]});
        host->resize(500, 400);
        plot->resize(500, 400);
    }

    void show()
    {
        host->show();
        plot->show();
        // Processing events lets the show events reach the plot; a plot made dirty while hidden
        // draws here, as the hidden-plot test checks.
        QCoreApplication::processEvents();
    }

    void select(std::initializer_list<std::size_t> positions) { TestSupport::selectChambers(*plot, positions); }

    // The renderer's clusters, indexed by pattern in the tests below: eight of them for three
    // channels.
    const std::vector<ThreeDee::PointBillBoard*>& clusters() const { return plot->renderer()->clusters(); }

    // Declared before dataSet, so it is constructed before the data set and destroyed after it.
    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    std::unique_ptr<QWidget> host;
    Dotplot3d* plot = nullptr;
};

TEST_F(Dotplot3dTest, ThreeChannelsUnderThresholdsDrawAZoneFiveDropletInItsColour)
{
    // Pattern 5 sets bits 0 and 2. Chamber 0 holds two such droplets and three of pattern 0, and
    // chamber 1 holds four of pattern 5.
    load({Patterns{{5, 2}, {0, 3}}, Patterns{{5, 4}}}, {0, 2, 4});
    show();
    select({0, 1});
    // Three channels give 2^3 = 8 clusters. Cluster 5 gathers 2 + 4 = 6 droplets from both
    // selected chambers, and cluster 0 holds the 3 dim ones.
    ASSERT_EQ(clusters().size(), 8U);
    EXPECT_EQ(clusters()[5]->color(), QColor("#A6539B"));
    EXPECT_EQ(clusters()[5]->geometry()->count(), 6);
    EXPECT_EQ(clusters()[0]->geometry()->count(), 3);
    EXPECT_FALSE(plot->isDirty());
    // The axis title is the plot's axis label followed by the axis letter.
    EXPECT_EQ(plot->renderer()->axisTitle(0)->text(), plot->getAxisLabel(0) + " (x)");
}

TEST_F(Dotplot3dTest, FourChannelsDrawEveryDropletInTheFirstColour)
{
    // With four channels, the droplets of patterns 5 and 15 all land in cluster 0, giving 2 + 3 =
    // 5.
    load({Patterns{{5, 2}, {15, 3}}}, {0, 2, 4, 6});
    show();
    select({0});
    ASSERT_EQ(clusters().size(), 8U);
    EXPECT_EQ(clusters()[0]->color(), QColor("#4B4F5D"));
    EXPECT_EQ(clusters()[0]->geometry()->count(), 5);
}

TEST_F(Dotplot3dTest, AHiddenPlotOnlyBecomesDirtyAndDrawsWhenShown)
{
    load({Patterns{{5, 2}}}, {0, 2, 4});
    // Selecting while hidden only marks the plot dirty and leaves the renderer empty; showing it
    // does the drawing.
    select({0});
    EXPECT_TRUE(plot->isDirty());
    EXPECT_TRUE(clusters().empty());
    show();
    EXPECT_FALSE(plot->isDirty());
    EXPECT_EQ(clusters().size(), 8U);
}

TEST_F(Dotplot3dTest, ANewXChannelTakesItsRangeAndReportsTheBounds)
{
    load({Patterns{{5, 2}, {0, 3}}}, {0, 2, 4});
    show();
    select({0});
    std::vector<std::array<size_t, 6>> bounds;
    // Records every boundsChanged emission as its six values.
    QObject::connect(plot, &Dotplot3d::boundsChanged,
                     [&bounds](size_t a, size_t b, size_t c, size_t d, size_t e, size_t f) { bounds.push_back({a, b, c, d, e, f}); });
    // Channel 4 is the third of the loaded channels {0, 2, 4}. The new x range is therefore that
    // of parameters[2], and the reported bounds start with its min and max, followed by the
    // unchanged y minimum.
    plot->newXChannel(4);
    ASSERT_GE(bounds.size(), 1U);
    const auto parameters = LibLumetQt::Data::axisParametersOf(&dataSet);
    const auto& z = parameters[2];
    EXPECT_EQ(bounds.front()[0], z.min);
    EXPECT_EQ(bounds.front()[1], z.max);
    EXPECT_EQ(bounds.front()[2], parameters[1].min);
    EXPECT_EQ(plot->axes()[0].channelId, 4U);
    EXPECT_EQ(plot->getAxisLabel(0), z.label);
    // Only axes 0 to 2 exist, so axis 3 gives an empty label.
    EXPECT_EQ(plot->getAxisLabel(3), QString());

    // A channel the data set does not have changes nothing.
    plot->newXChannel(9);
    EXPECT_EQ(plot->axes()[0].channelId, 4U);
}

TEST_F(Dotplot3dTest, BoundSlotsRedrawAndRefuseNegativeBounds)
{
    load({Patterns{{5, 2}}}, {0, 2, 4});
    // Called before show, so the new maximum is stored and the plot is marked dirty without
    // drawing.
    plot->newXMax(9000);
    EXPECT_EQ(plot->axes()[0].max, 9000U);
    EXPECT_TRUE(plot->isDirty());
    // A negative minimum leaves the y minimum at the data set's own value.
    plot->newYMin(-5);
    EXPECT_EQ(plot->axes()[1].min, LibLumetQt::Data::axisParametersOf(&dataSet)[1].min);
}

TEST_F(Dotplot3dTest, ADropletWithoutAnAxisChannelLeavesThePlotEmptyAndDirty)
{
    load({Patterns{{5, 2}}}, {0, 2, 4});
    auto axes = plot->axes();
    // Channel 6 was not loaded, so no droplet has a value on the z axis.
    axes[2].channelId = 6;
    plot->setAxes(axes);
    show();
    select({0});
    EXPECT_TRUE(clusters().empty());
    // Nothing is drawn and the dirty flag stays set, so a later draw is still pending.
    EXPECT_TRUE(plot->isDirty());
}

TEST_F(Dotplot3dTest, ZonesOfSeveralChambersWithOwnValuesAreNotDrawnAndApplyingAZoningRemovesThem)
{
    load({Patterns{{5, 2}}, Patterns{{3, 2}}}, {0, 2, 4});
    show();
    select({0});
    // One selected zone on one chamber gives 12 volume lines.
    plot->selectZones({5});
    EXPECT_EQ(plot->renderer()->volumeLines().size(), 12U);

    // With the zoning's values no longer locked together and two chambers selected, zone 3 is
    // dropped from the selection while zone 5 is kept, and the line count stays at 12.
    LibLumetQt::Zoning::setValuesLockedTogether(dataSet.experiment().appliedZoning(), false);
    select({0, 1});
    plot->selectZones({3, 5});
    EXPECT_EQ(plot->selectedZones(), (LibLumet::ZoneContainer_t{5}));
    EXPECT_EQ(plot->renderer()->volumeLines().size(), 12U);

    select({0});
    // Applying the temporary zoning clears the selected zones and removes their lines.
    dataSet.applyTemporaryZoning();
    EXPECT_TRUE(plot->selectedZones().empty());
    EXPECT_TRUE(plot->renderer()->volumeLines().empty());
}

TEST_F(Dotplot3dTest, AClickInTheViewRunsTheArmedPointerActionOnThePlot)
{
    load({Patterns{{5, 2}}}, {0, 2, 4});
    TestSupport::ScriptedDialogs dialogs;
    auto& actions = Gui::ActionState::ActionStateManager::instance();
    // Arms the help-popup action; a press and a release at the same point on the renderer window
    // form the click.
    actions.arm(Gui::ActionState::ActionStateManager::DisplayHelpPopup);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot->renderer(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot->renderer(), &release);
    // Pending events are processed so that the action runs before the checks.
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Help), 1U);
    EXPECT_EQ(dialogs.last(TestSupport::ScriptedDialogs::Kind::Help).help.title, "Help for Dotplot3d");
    // After running, the action is disarmed and no override cursor remains.
    EXPECT_FALSE(actions.currentState());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Dotplot3dTest, SavingWithoutAPictureReportsItAndWritesNoFile)
{
    // Off a display the view cannot be grabbed, so the save has no picture. Under xcb it can be
    // grabbed, and the next test covers that case.
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        GTEST_SKIP() << "on a display the view can be grabbed";
    load({Patterns{{5, 2}}}, {0, 2, 4});
    show();
    select({0});
    TestSupport::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("plot.png").string());
    TestSupport::ScriptedDialogs dialogs;
    // The queued file answers the save dialog with a path inside a temporary folder.
    dialogs.queueFile(path);
    plot->saveAsImage();
    ASSERT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Message), 1U);
    // The failure is reported through exactly one message, and no file appears at the path.
    EXPECT_TRUE(dialogs.last(TestSupport::ScriptedDialogs::Kind::Message).text.startsWith("Unable to write into "));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Runs under xvfb-run (see tests/CMakeLists.txt).
TEST_F(Dotplot3dTest, OnADisplaySaveWritesAPictureHoldingTheClassColours)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "grabbing the 3D view needs an X server; ctest runs this under xvfb-run";
    // Puts 400 droplets of each of patterns 5 and 0, drawn with large points, so that both colours
    // cover many pixels.
    load({Patterns{{5, 400}, {0, 400}}}, {0, 2, 4});
    plot->setPointSize(12.0F);
    show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot->renderer()));
    select({0});
    // Waits two seconds so a frame has been rendered before the save grabs the view.
    QTest::qWait(2000);
    TestSupport::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("plot.png").string());
    TestSupport::ScriptedDialogs dialogs;
    dialogs.queueFile(path);
    plot->saveAsImage();
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Message), 0U);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // Counts the pixels whose summed absolute RGB difference from the colour is under 24. For
    // example, (160, 83, 155) against #A6539B = (166, 83, 155) differs by 6 and is counted.
    const auto near = [&image](const QColor& color) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                             std::abs(c.blue() - color.blue()) < 24;
            }
        return count;
    };
    // More than 20 pixels near each cluster colour show that both clusters were drawn.
    EXPECT_GT(near(QColor("#A6539B")), 20);
    EXPECT_GT(near(QColor("#4B4F5D")), 20);
}

} // namespace
