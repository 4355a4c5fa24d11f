/*
 * Tests the section menu of CentralTabWidget, a graphics scene with one TabItem per section whose
 * cells open pages. The fixture builds three sections with two, three and one sub-pages, each a
 * QLabel showing section/sub. It keeps the labels in insertion order, so pages[i] is the i-th page
 * overall, then shows the widget at 1000×400 and processes events to settle the layout. Helpers
 * map item-local points to view coordinates and send clicks, moves and paints to the view's
 * viewport, where the scene gets its mouse input.
 */
#include "shell/centraltabwidget/centraltabwidget.h"
#include "shell/centraltabwidget/graphicscenewithclick.h"
#include "shell/centraltabwidget/menu.h"
#include "shell/centraltabwidget/tabitem.h"
#include "shell/metatypes.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Korvan::Gui::CentralTabWidget;

namespace {

class SectionMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Korvan::TestSupport::ensureWidgetApplication();
        Korvan::Gui::registerMetaTypes();
        m_widget = std::make_unique<CentralTabWidget>();
        const std::vector<std::pair<QString, std::vector<QString>>> sections = {
            {"SETUP", {"Edit\nExperiment", "Compensation"}},
            {"ANALYZE DATA", {"Explore", "Zoning", "Plots"}},
            {"EXPORT", {"Export"}},
        };
        // Page order: SETUP gives pages 0 and 1, ANALYZE DATA gives 2 to 4 and EXPORT gives 5.
        for (const auto& [title, subTabs] : sections) {
            const std::size_t tab = m_widget->addTab(title);
            for (const auto& subTab : subTabs) {
                auto* page = new QLabel(title + "/" + subTab);
                pages.push_back(page);
                m_widget->addSubTab(tab, subTab, page);
            }
        }
        m_widget->resize(1000, 400);
        m_widget->show();
        QCoreApplication::processEvents();
    }

    QGraphicsView* view() const { return m_widget->menu()->view(); }
    GraphicSceneWithClick* scene() const { return m_widget->menu()->scene(); }
    // Items are indexed in the order their sections were added.
    TabItem* item(std::size_t i) const { return scene()->tabItems()[i]; }

    // Paints the view, which is what gives the sub-entries their cells.
    void paint() const { (void)view()->grab(); }

    QPoint viewPoint(std::size_t tab, const QPointF& itemPoint) const
    {
        // Item point to scene, then scene to view, so the point stays right after items are moved
        // or scaled.
        return view()->mapFromScene(item(tab)->mapToScene(itemPoint));
    }

    void press(Qt::MouseButton button, const QPoint& at) const
    {
        // A press and release at the point, with no modifiers.
        QTest::mouseClick(view()->viewport(), button, {}, at);
    }

    void move(const QPoint& at) const
    {
        // A move with no button held acts as a hover; sending it directly sets no button state.
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }

    std::unique_ptr<CentralTabWidget> m_widget;
    std::vector<QLabel*> pages;
};

} // namespace

TEST_F(SectionMenuTest, AnOpenSectionPushesItsRightNeighbours)
{
    // The first section starts open with no chosen cell, shown as -1.
    EXPECT_EQ(item(0)->state(), TabItem::State::Open);
    EXPECT_EQ(item(0)->chosenSubTab(), -1);
    m_widget->openTab(1, 0);
    EXPECT_DOUBLE_EQ(item(1)->pos().x(), 170);
    EXPECT_DOUBLE_EQ(item(2)->pos().x(), 410);
    EXPECT_EQ(item(0)->state(), TabItem::State::Normal);

    // Three entries, the open one and a hovered one widened, need 2 × 170 + 190 + 2 × 70 = 670.
    m_widget->resize(536, 400);
    QCoreApplication::processEvents();
    ASSERT_EQ(view()->width(), 536);
    // 536 / 670 = 0.8, so every entry is scaled by 0.8 and the third moves from 410 to 328.
    EXPECT_DOUBLE_EQ(item(2)->menuScale(), 0.8);
    EXPECT_DOUBLE_EQ(item(2)->pos().x(), 410 * 0.8);
    // 208 is 0.8 of 260.
    EXPECT_DOUBLE_EQ(item(1)->boundingRect().width(), 208);
}

TEST_F(SectionMenuTest, AClickOnASubEntryOpensItsPage)
{
    m_widget->openTab(1, 0);
    paint();
    QSignalSpy opened(m_widget->menu(), &Menu::itemOpened);
    QSignalSpy shown(m_widget.get(), &CentralTabWidget::tabOpened);
    // Painting gave the second section one cell per sub-page, three in all.
    ASSERT_EQ(item(1)->subTabRects().size(), 3);
    // The third cell of the second section is sub-page 2, which is pages[4] after the two SETUP
    // pages.
    press(Qt::LeftButton, viewPoint(1, item(1)->subTabRects()[2].center()));
    ASSERT_EQ(opened.count(), 1);
    // The signal carries the section index, then the cell index.
    EXPECT_EQ(opened[0][0].value<std::size_t>(), 1u);
    EXPECT_EQ(opened[0][1].value<std::size_t>(), 2u);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(m_widget->currentPage(), pages[4]);
}

TEST_F(SectionMenuTest, RightAndMiddlePressesChangeNothing)
{
    QSignalSpy opened(m_widget->menu(), &Menu::itemOpened);
    // Both presses land on the second section's entry, yet the first section stays open.
    for (const auto button : {Qt::RightButton, Qt::MiddleButton})
        press(button, viewPoint(1, QPointF(90, 30)));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(item(0)->state(), TabItem::State::Open);
    EXPECT_NE(item(1)->state(), TabItem::State::Open);
}

TEST_F(SectionMenuTest, AClickBesideTheCellsOfAHoveredSectionOpensItsFirstEntry)
{
    // Hovering first makes the second section Hovered, and painting then gives it cells.
    move(viewPoint(1, QPointF(90, 30)));
    ASSERT_EQ(item(1)->state(), TabItem::State::Hovered);
    paint();
    QSignalSpy opened(m_widget->menu(), &Menu::itemOpened);
    // The title row lies above the cells.
    press(Qt::LeftButton, viewPoint(1, QPointF(130, 8)));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].value<std::size_t>(), 1u);
    // A click outside the cells opens cell 0, which is pages[2].
    EXPECT_EQ(opened[0][1].value<std::size_t>(), 0u);
    EXPECT_EQ(item(1)->state(), TabItem::State::Open);
    // Opening the section clears the hover.
    EXPECT_EQ(scene()->hoveredItem(), nullptr);
    EXPECT_EQ(m_widget->currentPage(), pages[2]);
}

TEST_F(SectionMenuTest, LeavingTheMenuClearsTheHover)
{
    move(viewPoint(2, QPointF(90, 30)));
    ASSERT_EQ(item(2)->state(), TabItem::State::Hovered);
    // The open first section still pushes it; hovering does not move the hovered one itself.
    EXPECT_DOUBLE_EQ(item(2)->pos().x(), 410);
    QEvent leave(QEvent::Leave);
    // Leave is sent to the viewport, where the menu watches the mouse.
    QApplication::sendEvent(view()->viewport(), &leave);
    EXPECT_EQ(item(2)->state(), TabItem::State::Normal);
}

TEST_F(SectionMenuTest, EveryEntryStaysInsideTheViewWhileOneIsOpenAndAnotherHovered)
{
    // Wider than the entries need, exactly their need, a scaled and a much narrower view.
    for (const int width : {1000, 670, 536, 300}) {
        // Tags each failure with the width being tested.
        SCOPED_TRACE(width);
        m_widget->resize(width, 400);
        QCoreApplication::processEvents();
        // Each width opens the third section and then hovers the first.
        m_widget->openTab(2, 0);
        move(viewPoint(0, QPointF(40, 30)));
        ASSERT_EQ(item(0)->state(), TabItem::State::Hovered);
        for (std::size_t i = 0; i < scene()->tabItems().size(); ++i) {
            // An entry's box is its scaled width taken up to the next whole pixel.
            const QRectF drawn = view()->viewportTransform().mapRect(item(i)->sceneBoundingRect());
            EXPECT_GE(drawn.left(), 0) << i;
            EXPECT_LE(drawn.right(), view()->viewport()->width() + 1) << i;
        }
        // Worked: 1000 and 670 give a scale of 1.0, 536 gives 0.8 and 300 gives about 0.448.
        EXPECT_DOUBLE_EQ(item(0)->menuScale(), std::min(1.0, width / 670.0));
    }
}
