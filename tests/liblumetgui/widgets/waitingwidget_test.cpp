/*
 * Tests where the waiting animation tile is placed, that it runs, and its variant without a movie,
 * along with the taskbar progress reset. backgroundRect is a shared global that the tile reads
 * when shown, so the test saves it first and restores it afterwards.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/resources/guiresources.h"
#include "liblumetgui/widgets/taskbarprogress.h"
#include "liblumetgui/widgets/waitingwidget.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QMovie>

#include <gtest/gtest.h>

namespace Korvan::LibLumetGui {
namespace {

TEST(WaitingWidgetTest, SitsFortyPixelsUpAndLeftOfTheBackgroundCentre)
{
    TestSupport::ensureWidgetApplication();
    // Registers the GUI resources before the tile loads its movie.
    initResources();
    const QRect saved = LibLumetQt::backgroundRect();
    LibLumetQt::backgroundRect() = QRect();
    WaitingWidget tile(nullptr);
    tile.show();
    // An empty QRect has its centre at (0, 0), so the tile sits at (-40, -40).
    EXPECT_EQ(tile.pos(), QPoint(-40, -40));
    ASSERT_NE(tile.movie(), nullptr);
    EXPECT_TRUE(tile.movie()->isValid());
    EXPECT_EQ(tile.movie()->state(), QMovie::Running);
    tile.hide();

    LibLumetQt::backgroundRect() = QRect(100, 200, 801, 601);
    tile.show();
    // The rect (100, 200, 801, 601) has right 900 and bottom 800, so its centre is (500, 500); 40
    // less on each axis gives (460, 460).
    EXPECT_EQ(tile.pos(), QPoint(460, 460));
    tile.hide();
    LibLumetQt::backgroundRect() = saved;

    // With the second argument true, no movie is created.
    WaitingWidget still(nullptr, true);
    EXPECT_EQ(still.movie(), nullptr);
}

TEST(TaskbarProgressTest, ResetHidesAtZeroEveryTime)
{
    TaskbarProgress progress;
    progress.setValue(50);
    progress.show();
    EXPECT_TRUE(progress.isVisible());
    progress.reset();
    // A second reset on a bar that is already hidden still leaves it hidden at zero.
    progress.reset();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.value(), 0);
}

} // namespace
} // namespace Korvan::LibLumetGui
