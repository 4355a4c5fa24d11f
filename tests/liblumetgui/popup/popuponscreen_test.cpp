// What a user sees of a pop-up (and of the waiting tile) on a real X display. The ctest entry popup_on_display runs these under
// Xvfb, where no compositing manager runs: a translucent window would show black there.
#include "guisupport/widgetapplication.h"

#include "liblumetgui/popup/beneathpicture.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/widgets/waitingwidget.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QBackingStore>
#include <QExposeEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace Korvan::LibLumetGui {
namespace {

// A window of two known colours, left and right of its middle.
class TwoColours : public QWidget
{
public:
    TwoColours()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
    }

    void setColours(QColor left, QColor right)
    {
        m_left = left;
        m_right = right;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), m_left);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), m_right);
    }

private:
    QColor m_left{200, 120, 40};
    QColor m_right{40, 160, 220};
};

// A view that draws into a window of its own, as the 3D view does: in one colour.
class OwnWindow : public QWindow
{
public:
    explicit OwnWindow(QColor colour)
        : m_colour(colour)
        , m_store(this)
    {
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed())
            return;
        const QRect area(QPoint(0, 0), size());
        m_store.resize(size());
        m_store.beginPaint(area);
        QPainter painter(m_store.paintDevice());
        painter.fillRect(area, m_colour);
        painter.end();
        m_store.endPaint();
        m_store.flush(area);
    }

private:
    QColor m_colour;
    QBackingStore m_store;
};

// The backdrop's rgba(0, 0, 0, 0.33) over a colour.
QColor dimmed(QColor colour)
{
    const int alpha = static_cast<int>(0.33 * 255);
    const auto dim = [&](int c) { return c * (255 - alpha) / 255; };
    return QColor(dim(colour.red()), dim(colour.green()), dim(colour.blue()));
}

std::string describe(QColor c)
{
    std::ostringstream out;
    out << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
    return out.str();
}

::testing::AssertionResult near(QColor seen, QColor wanted)
{
    const int difference = std::max({std::abs(seen.red() - wanted.red()), std::abs(seen.green() - wanted.green()),
                                     std::abs(seen.blue() - wanted.blue())});
    if (difference <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen shows " << describe(seen) << " where " << describe(wanted)
                                         << " was expected";
}

class PopUpOnADisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display (the ctest entry popup_on_display runs these under Xvfb)";
        m_previousBackground = LibLumetQt::backgroundRect();
        LibLumetQt::backgroundRect() = area;
        window = std::make_unique<TwoColours>();
        window->setGeometry(area);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    void TearDown() override
    {
        if (window)
            LibLumetQt::backgroundRect() = m_previousBackground;
    }

    static void settle() { QTest::qWait(300); }

    // The pop-up shown over the window, painted, and its picture of the window's colours taken.
    void showOver(PopUpWidget& popup)
    {
        popup.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        settle();
        // Where the display cannot show it translucent, the pop-up paints what lies beneath.
        EXPECT_EQ(popup.beneathPicture() != nullptr, !translucentWindowsShow());
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }

    QColor at(QPoint global) const { return screen.pixelColor(global); }

    // A point of the container, clear of its tool bar and content.
    static QPoint insideContainer(const PopUpWidget& popup)
    {
        return popup.container()->mapToGlobal(QPoint(6, popup.container()->height() - 6));
    }

    // Far from the container and its shadow: at the window's four corners.
    const QPoint leftTop{110, 110};
    const QPoint leftBottom{110, 790};
    const QPoint rightTop{1090, 110};
    const QPoint rightBottom{1090, 790};
    const QRect area{100, 100, 1000, 700};
    const QColor left{200, 120, 40};
    const QColor right{40, 160, 220};
    std::unique_ptr<TwoColours> window;
    QImage screen;

private:
    QRect m_previousBackground;
};

TEST_F(PopUpOnADisplay, AQuestionDimsTheWindowBehindItByAThirdAroundAWhiteBox)
{
    auto question = PopUpWidget::makeQuestion(window.get(), QStringLiteral("Are you sure?"), false, QStringLiteral("Yes"),
                                              QStringLiteral("No"), QString(), QPixmap());
    showOver(*question);

    EXPECT_TRUE(near(at(leftTop), dimmed(left)));
    EXPECT_TRUE(near(at(leftBottom), dimmed(left)));
    EXPECT_TRUE(near(at(rightTop), dimmed(right)));
    EXPECT_TRUE(near(at(rightBottom), dimmed(right)));
    EXPECT_TRUE(near(at(insideContainer(*question)), Qt::white));
}

TEST_F(PopUpOnADisplay, PlotSettingsLeaveTheWindowBehindThemAsItIs)
{
    // As the plots make their settings pop-up.
    PopUpWidget settings(window.get(), new QWidget, QSize(600, 420), nullptr, false, LibLumetQt::backgroundRect());
    settings.moveable = true;
    settings.setTransparentBackdrop();
    showOver(settings);

    EXPECT_TRUE(near(at(leftTop), left));
    EXPECT_TRUE(near(at(leftBottom), left));
    EXPECT_TRUE(near(at(rightTop), right));
    EXPECT_TRUE(near(at(rightBottom), right));
    EXPECT_TRUE(near(at(insideContainer(settings)), Qt::white));
}

TEST_F(PopUpOnADisplay, TheBackdropFollowsTheWindowRepaintingBeneathIt)
{
    PopUpWidget settings(window.get(), new QWidget, QSize(600, 420), nullptr, false, LibLumetQt::backgroundRect());
    settings.setTransparentBackdrop();
    showOver(settings);
    ASSERT_TRUE(near(at(leftTop), left));

    const QColor newLeft(30, 200, 90);
    const QColor newRight(230, 230, 60);
    window->setColours(newLeft, newRight);
    settle();
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(near(at(leftTop), newLeft));
    EXPECT_TRUE(near(at(rightBottom), newRight));
    EXPECT_TRUE(near(at(insideContainer(settings)), Qt::white));
}

TEST_F(PopUpOnADisplay, TheBackdropFollowsThePopUpMovedOverTheWindow)
{
    auto question = PopUpWidget::makeQuestion(window.get(), QStringLiteral("Are you sure?"), false, QStringLiteral("Yes"),
                                              QStringLiteral("No"), QString(), QPixmap());
    showOver(*question);
    // The window's area shrinks to its right part: the pop-up follows it.
    question->updateBackgroundRect(QRect(300, 100, 800, 700));
    settle();
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();

    EXPECT_TRUE(near(at(leftTop), left)) << "no longer covered";
    // Left and right of the window's middle, inside the moved pop-up: a picture left where it was
    // would show the left colour at both.
    EXPECT_TRUE(near(at(QPoint(320, 110)), dimmed(left)));
    EXPECT_TRUE(near(at(QPoint(620, 110)), dimmed(right)));
    EXPECT_TRUE(near(at(insideContainer(*question)), Qt::white));
}

TEST_F(PopUpOnADisplay, AnUnchangingWindowIsNotRenderedAgain)
{
    auto question = PopUpWidget::makeQuestion(window.get(), QStringLiteral("Are you sure?"), false, QStringLiteral("Yes"),
                                              QStringLiteral("No"), QString(), QPixmap());
    showOver(*question);
    if (!question->beneathPicture())
        GTEST_SKIP() << "this display composes translucent windows";
    const int refreshes = question->beneathPicture()->refreshes();
    settle();
    EXPECT_EQ(question->beneathPicture()->refreshes(), refreshes);
    window->update();
    settle();
    EXPECT_EQ(question->beneathPicture()->refreshes(), refreshes + 1);
}

// An error raised from inside a plot's settings comes up over the settings, not over the window
// alone: the settings' white box shows dimmed behind it.
TEST_F(PopUpOnADisplay, AQuestionOverAModalPopUpDimsThatPopUpToo)
{
    PopUpWidget settings(window.get(), new QWidget, QSize(600, 420), nullptr, false, LibLumetQt::backgroundRect());
    settings.setTransparentBackdrop();
    // As while the settings run modally.
    settings.setWindowModality(Qt::ApplicationModal);
    showOver(settings);
    auto question = PopUpWidget::makeQuestion(window.get(), QStringLiteral("Are you sure?"), false,
                                              QStringLiteral("Yes"), QStringLiteral("No"), QString(), QPixmap());
    // Run modally itself, as every pop-up of the static functions is.
    question->setWindowModality(Qt::ApplicationModal);
    showOver(*question);

    // Inside the settings' box, clear of the question's box and its shadow.
    const QPoint settingsBox = settings.container()->mapToGlobal(QPoint(20, 20));
    EXPECT_TRUE(near(at(settingsBox), dimmed(Qt::white)));
    EXPECT_TRUE(near(at(leftTop), dimmed(left)));
    EXPECT_TRUE(near(at(insideContainer(*question)), Qt::white));
}

// A view drawn by a window of its own does not render with the window: it shows behind the pop-up
// as the screen had it when the pop-up came up.
TEST_F(PopUpOnADisplay, AViewInAWindowOfItsOwnShowsDimmedBehindTheQuestion)
{
    const QColor viewColour(90, 200, 120);
    auto* view = QWidget::createWindowContainer(new OwnWindow(viewColour), window.get());
    view->setGeometry(20, 300, 200, 150);
    view->show();
    settle();
    auto question = PopUpWidget::makeQuestion(window.get(), QStringLiteral("Are you sure?"), false,
                                              QStringLiteral("Yes"), QStringLiteral("No"), QString(), QPixmap());
    showOver(*question);

    EXPECT_TRUE(near(at(view->mapToGlobal(QPoint(10, 10))), dimmed(viewColour)));
    EXPECT_TRUE(near(at(leftTop), dimmed(left)));
}

// The tile over a frozen window: its corners, outside the disc and its shadow, show the window.
TEST_F(PopUpOnADisplay, TheWaitingTileShowsTheWindowAroundItsDisc)
{
    WaitingWidget tile(window.get(), true);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    settle();
    EXPECT_EQ(tile.beneathPicture() != nullptr, !translucentWindowsShow());
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QRect onScreen = tile.geometry();
    // The tile lies over the window's middle, where its halves meet.
    EXPECT_TRUE(near(at(onScreen.topLeft() + QPoint(1, 1)), left));
    EXPECT_TRUE(near(at(onScreen.bottomRight() - QPoint(1, 1)), right));
    EXPECT_TRUE(near(at(onScreen.center() + QPoint(0, 20)), Qt::white)) << "the disc";
}

} // namespace
} // namespace Korvan::LibLumetGui
