/*
 * Tests TabWidget: tab style sheets chosen from the widget width, change signals only on a real
 * index change, hidden tabs that still count, and frozen tabs that ignore clicks. Each test builds
 * a three-tab widget of labels, shows and resizes it where geometry matters, and processes events
 * so the resize is handled before checking.
 */
#include "shell/metatypes.h"
#include "widgets/tabwidget.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

using namespace Korvan::Gui;

namespace {

// Meta types are registered before any spy records currentIndexChanged, whose argument is read
// back as std::size_t.
std::unique_ptr<TabWidget> threeTabs()
{
    Korvan::TestSupport::ensureWidgetApplication();
    registerMetaTypes();
    auto widget = std::make_unique<TabWidget>();
    for (const char* title : {"One", "Two", "Three"})
        widget->addTab(title, new QLabel(title));
    return widget;
}

} // namespace

TEST(TabWidget, TabGeometryFollowsTheWidth)
{
    struct Case
    {
        int width;
        QString sheet;
    };
    // The sheet changes at widths 1000 and 1400: below 1000 the tabs are 140 pixels wide with a
    // fixed height range, 1000 to 1399 gives 150 or 210 pixels, and from 1400 on 200 pixels.
    const std::vector<Case> cases = {
        {999, "QTabBar::tab#CustomTabBar {margin-right:4px;margin-left:4px;width: 140px;min-height: 30px; max-height:30px}"},
        {1000, "QTabBar::tab#CustomTabBar {margin-right:8px;margin-left:8px;width: 150px;height: 30px;}"},
        {1399, "QTabBar::tab#CustomTabBar {margin-right:12px;margin-left:12px;width: 210px;height: 30px;}"},
        {1400, "QTabBar::tab#CustomTabBar {margin-right:20px;margin-left:20px;width: 200px;height: 30px;}"},
    };
    auto widget = threeTabs();
    // Width-driven sheets are only produced when this flag is set.
    widget->resizeTabsWithWidth = true;
    widget->show();
    for (const auto& c : cases) {
        widget->resize(c.width, 500);
        QCoreApplication::processEvents();
        EXPECT_EQ(widget->styleSheet(), c.sheet) << c.width;
    }
}

TEST(TabWidget, WithoutWidthStyleTheSheetStays)
{
    auto widget = threeTabs();
    widget->setStyleSheet("QWidget{}");
    widget->show();
    widget->resize(1200, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->styleSheet(), "QWidget{}");
}

TEST(TabWidget, OnlyARealChangeIsAnnounced)
{
    auto widget = threeTabs();
    QSignalSpy changes(widget.get(), &TabWidget::currentIndexChanged);
    // Index 0 is already current, so nothing is emitted.
    widget->setCurrentIndex(0);
    EXPECT_EQ(changes.count(), 0);
    widget->setCurrentIndex(2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<std::size_t>(), 2u);
    EXPECT_EQ(qobject_cast<QLabel*>(widget->currentWidget())->text(), "Three");
}

TEST(TabWidget, HiddenTabsStayCountedAndFrozenTabsIgnoreClicks)
{
    auto widget = threeTabs();
    // A hidden tab keeps its place in count() and widgets().
    widget->hideTab(1);
    EXPECT_EQ(widget->count(), 3);
    EXPECT_EQ(widget->widgets().size(), 3);

    widget->show();
    // Shown and sized first so that the tab rectangles hold real positions to click.
    widget->resize(1200, 500);
    QCoreApplication::processEvents();
    // While frozen, a click on the third tab emits no change; after unfreezing the same click
    // emits one.
    widget->freeze();
    QSignalSpy changes(widget.get(), &TabWidget::currentIndexChanged);
    QTest::mouseClick(widget->tabBar(), Qt::LeftButton, {}, widget->tabBar()->tabRect(2).center());
    EXPECT_EQ(changes.count(), 0);
    widget->unfreeze();
    QTest::mouseClick(widget->tabBar(), Qt::LeftButton, {}, widget->tabBar()->tabRect(2).center());
    EXPECT_EQ(changes.count(), 1);
}
