/*
 * Tests LeftMenu, which holds the chamber list and the experiment name strip. The tests check that
 * the menu re-emits the list's selection signal with the same indexes, and that the list and name
 * strip widths follow the window size class reported to the style sheet registry.
 */
#include "lp950shell/experimentmvc/chamberviewfixture.h"

#include "experimentmvc/chamberlistwidget.h"
#include "widgets/leftmenu.h"

#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/experimentnamewidget.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

using ExperimentMvc::IndexList_t;
using LibLumetQt::ExperimentMvc::SortedIndex;

class LeftMenuTest : public TestSupport::ChamberViewFixture
{};

TEST_F(LeftMenuTest, ReEmitsTheListsSelectionUnchanged)
{
    LeftMenu menu(QString(), &dataSet);
    QSignalSpy listSpy(menu.chamberList(), &ExperimentMvc::AbstractTreeView::currentSelectionChanged);
    QSignalSpy menuSpy(&menu, &LeftMenu::currentSelectionChanged);
    // Given out of order, the selection comes back sorted as {1, 3}, and the menu's signal carries
    // exactly the list's value.
    menu.setChamberSelection({SortedIndex(3), SortedIndex(1)});
    ASSERT_EQ(menuSpy.count(), 1);
    ASSERT_EQ(listSpy.count(), 1);
    EXPECT_EQ(menuSpy.front().front().value<IndexList_t>(), listSpy.front().front().value<IndexList_t>());
    EXPECT_EQ(menuSpy.front().front().value<IndexList_t>(), (IndexList_t{SortedIndex(1), SortedIndex(3)}));

    // An empty selection is still emitted once, and it clears the list's selection model.
    menu.setChamberSelection({});
    ASSERT_EQ(menuSpy.count(), 2);
    EXPECT_TRUE(menuSpy.last().front().value<IndexList_t>().isEmpty());
    EXPECT_FALSE(menu.chamberList()->selectionModel()->hasSelection());
    menu.updateView();
}

TEST_F(LeftMenuTest, ListAndNameStripFollowTheSizeClass)
{
    // The selection mode given to the menu is passed to its chamber list.
    LeftMenu menu(QString(), &dataSet, nullptr, QAbstractItemView::SingleSelection);
    EXPECT_EQ(menu.chamberList()->objectName(), "ChamberListWidget");
    EXPECT_EQ(menu.chamberList()->selectionMode(), QAbstractItemView::SingleSelection);
    auto* name = menu.findChild<ExperimentNameWidget*>();
    ASSERT_NE(name, nullptr);
    auto& registry = StyleSheetRegistry::instance();
    // A 1200 by 800 window gives 200 pixel widths, a 1600 by 1000 window 300 pixels, for both the
    // list and the name strip.
    registry.onWindowResized(QSize(1200, 800));
    EXPECT_EQ(menu.chamberList()->width(), 200);
    EXPECT_EQ(name->maximumWidth(), 200);
    registry.onWindowResized(QSize(1600, 1000));
    EXPECT_EQ(menu.chamberList()->maximumWidth(), 300);
    EXPECT_EQ(name->maximumWidth(), 300);
}

} // namespace
} // namespace Korvan::Gui

