/*
 * Tests ChamberDataTable through ViewResultsTable on the fixture data and through PlainTable on
 * small models. It covers the frozen first column, the sorting switch, cursor moves and the
 * delegate set for each column. The frozen column is a separate QTreeView that shares the table's
 * selection model, follows column 0's width and the vertical scroll, and stays in place during
 * horizontal scrolling. The last tests call ChamberNameWithFlagDelegate's static helpers and paint
 * it into an image to check name shortening, flag colour and the exclusion overlay.
 */
#include "lp950shell/experimentmvc/chamberviewfixture.h"

#include "experimentmvc/chamberdatatable.h"
#include "experimentmvc/chambernamewithflagdelegate.h"
#include "experimentmvc/viewresultstable.h"
#include "guisupport/widgetapplication.h"

#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace Korvan::Gui::ExperimentMvc {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;

// The smallest concrete table, with its protected navigation reachable.
class PlainTable : public ChamberDataTable
{
public:
    using ChamberDataTable::ChamberDataTable;
    // Qt's moveCursor starts from the current index, which each test sets beforehand; {} passes no
    // keyboard modifiers.
    QModelIndex moveLeft() { return moveCursor(MoveLeft, {}); }
    QModelIndex moveRight() { return moveCursor(MoveRight, {}); }
    // The override returns a blank widget; no test here looks at the controls.
    QWidget* createControlWidget() override { return new QWidget(); }
};

class ChamberTableTest : public TestSupport::ChamberViewFixture
{
protected:
    void SetUp() override
    {
        ChamberViewFixture::SetUp();
        table = std::make_unique<ViewResultsTable>(&dataSet);
        // The 220-pixel height leaves room for a vertical scroll range, which the tests below
        // assert before relying on it.
        table->resize(600, 220);
        table->show();
        table->expandAll();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    }

    std::unique_ptr<ViewResultsTable> table;
};

TEST_F(ChamberTableTest, BuildingTheTableDoesNotSortTheRows)
{
    // The pooling row stays first, as the data set ordered it.
    EXPECT_EQ(table->model()->rowCount(table->model()->index(0, 0)), 2);
    EXPECT_FALSE(table->header()->isSortIndicatorShown());
}

TEST_F(ChamberTableTest, FrozenColumnStaysWhileScrollingSidewaysAndFollowsVertically)
{
    QTreeView* frozen = table->frozenView();
    ASSERT_NE(frozen, nullptr);
    ASSERT_GT(table->horizontalScrollBar()->maximum(), 0);
    const QRect before = frozen->geometry();
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    // Scrolling to the far right leaves the frozen view where it was: at the frame's inner edge,
    // as wide as column 0, with every other column hidden in it.
    EXPECT_EQ(frozen->geometry(), before);
    EXPECT_EQ(before.x(), table->frameWidth());
    EXPECT_EQ(before.width(), table->columnWidth(0));
    for (int c = 1; c < table->model()->columnCount(); ++c)
        EXPECT_TRUE(frozen->isColumnHidden(c)) << c;

    ASSERT_GT(table->verticalScrollBar()->maximum(), 0);
    // Vertical scrolling is mirrored both ways: 20 set on the table shows in the frozen view, and
    // 10 set on the frozen view shows in the table.
    table->verticalScrollBar()->setValue(20);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 20);
    frozen->verticalScrollBar()->setValue(10);
    EXPECT_EQ(table->verticalScrollBar()->value(), 10);
}

TEST_F(ChamberTableTest, FrozenColumnFollowsColumnZeroResizesOnly)
{
    // Only section 0 drives the frozen view. Its column and its width follow to 200, while
    // resizing section 3 leaves the frozen width unchanged.
    table->header()->resizeSection(0, 200);
    EXPECT_EQ(table->frozenView()->columnWidth(0), 200);
    EXPECT_EQ(table->frozenView()->width(), 200);
    table->header()->resizeSection(3, 60);
    EXPECT_EQ(table->frozenView()->width(), 200);
}

TEST_F(ChamberTableTest, FrozenViewSharesTheSelection)
{
    // Both views hold one selection model, so a pushed selection shows in the frozen column
    // without any copying.
    EXPECT_EQ(table->frozenView()->selectionModel(), table->selectionModel());
    table->setChamberSelection({SortedIndex(2)});
    EXPECT_TRUE(table->frozenView()->selectionModel()->isRowSelected(2, {}));
}

// With row selection Left only scrolls; a table selecting cells moves between columns.
TEST(ChamberTableNavigationTest, MovingLeftUnderTheFrozenColumnScrollsTheCellIntoView)
{
    TestSupport::ensureWidgetApplication();
    QStandardItemModel model(3, 10);
    PlainTable table(&model, nullptr);
    // Item selection is turned on so that Left moves the current cell between columns instead of
    // only scrolling.
    table.setSelectionBehavior(QAbstractItemView::SelectItems);
    table.resize(600, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // NoUpdate makes (1, 5) the current cell without selecting it.
    table.selectionModel()->setCurrentIndex(model.index(1, 5), QItemSelectionModel::NoUpdate);
    // Column 4 now starts 75 px under the frozen column's right edge.
    table.horizontalScrollBar()->setValue(table.header()->sectionPosition(4) - 225);
    const QModelIndex next = table.moveLeft();
    ASSERT_EQ(next.column(), 4);
    // After the move to column 4, the cell must start exactly at the frozen column's right edge
    // rather than under it.
    EXPECT_EQ(table.visualRect(next).x(), table.frozenView()->columnWidth(0));
    // Moving right does not scroll.
    const int value = table.horizontalScrollBar()->value();
    table.moveRight();
    EXPECT_EQ(table.horizontalScrollBar()->value(), value);
}

TEST_F(ChamberTableTest, HeaderClickSortsBothViewsUntilSortingIsTurnedOff)
{
    // The model's sorted signal is connected by its signature string.
    QSignalSpy sorted(table->model(), SIGNAL(sorted(int, Qt::SortOrder)));
    QSignalSpy selection(table.get(), &AbstractTreeView::currentSelectionChanged);
    const QHeaderView* header = table->header();
    // The click lands 10 px into section 2 and 20 px down, inside the header.
    QTest::mouseClick(table->header()->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, 20));
    // Once: the other header's arrow follows without sorting again.
    ASSERT_EQ(sorted.count(), 1);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(table->frozenView()->header()->sortIndicatorSection(), 2);
    // The click also hands the pages the (re-keyed) selection.
    EXPECT_EQ(selection.count(), 1);

    // Turning sorting off sets both sort indicators to -1 and disables sorting on both views. A
    // later header click then sorts nothing, and a second call leaves sorting off.
    table->setSortingAllowed(false);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    EXPECT_EQ(table->frozenView()->header()->sortIndicatorSection(), -1);
    EXPECT_FALSE(table->isSortingEnabled());
    EXPECT_FALSE(table->frozenView()->isSortingEnabled());
    sorted.clear();
    QTest::mouseClick(table->header()->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 10, 20));
    EXPECT_EQ(sorted.count(), 0);
    table->setSortingAllowed(false);
    EXPECT_FALSE(table->isSortingEnabled());
}

TEST_F(ChamberTableTest, ExpandingInTheFrozenColumnKeepsTheHorizontalPosition)
{
    // Collapsing first gives expand something to do, and the horizontal position of 300 must
    // survive the layout change it causes.
    table->collapseAll();
    table->horizontalScrollBar()->setValue(300);
    table->frozenView()->expand(table->model()->index(0, 0));
    EXPECT_TRUE(table->isExpanded(table->model()->index(0, 0)));
    EXPECT_EQ(table->horizontalScrollBar()->value(), 300);
}

// Typed columns get their editors from the factory; an unknown kind keeps the view's delegate.
TEST(ChamberTableDelegatesTest, TypedColumnsGetTheirEditorsAtOnce)
{
    TestSupport::ensureWidgetApplication();
    QStandardItemModel model(2, 4);
    // Header data under Qt::UserRole gives a column's kind. Kind 4 gets an editor; kind 7 and a
    // column with no kind get none, and column 0 gets the name delegate.
    model.setHeaderData(1, Qt::Horizontal, 4, Qt::UserRole);
    model.setHeaderData(2, Qt::Horizontal, 7, Qt::UserRole);
    PlainTable table(&model, nullptr);
    EXPECT_NE(table.itemDelegateForColumn(1), nullptr);
    EXPECT_EQ(table.itemDelegateForColumn(2), nullptr);
    EXPECT_EQ(table.itemDelegateForColumn(3), nullptr);
    EXPECT_NE(dynamic_cast<ChamberNameWithFlagDelegate*>(table.itemDelegateForColumn(0)), nullptr);

    // A column added after construction and given kind 3 has an editor by the time it is checked.
    model.insertColumn(4);
    model.setHeaderData(4, Qt::Horizontal, 3, Qt::UserRole);
    model.insertColumn(5);
    EXPECT_NE(table.itemDelegateForColumn(4), nullptr);
}

TEST(ChamberTableDelegatesTest, EmptyModelGivesAnEmptyTable)
{
    TestSupport::ensureWidgetApplication();
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Chamber Name", "pos", "Sample name"});
    PlainTable table(&model, nullptr);
    table.resize(400, 300);
    table.show();
    // An empty model leaves no selection, and selectionText gives the header line alone.
    EXPECT_TRUE(table.currentSelection().isEmpty());
    EXPECT_EQ(table.selectionText(), "Chamber Name\tpos\tSample name");
}

struct NameCase
{
    int length;
    QString shown;
};

TEST(ChamberNameDelegateTest, LongNamesAreCutAfterThirtyTwoCharacters)
{
    const QString a31(31, 'a');
    const QString a32(32, 'a');
    // Names of up to 31 characters show unchanged. Names of 32 or more keep their first 32
    // characters followed by "...", and an empty name stays empty.
    for (const NameCase& c : {NameCase{0, ""}, NameCase{31, a31}, NameCase{32, a32 + "..."}, NameCase{40, a32 + "..."}})
        EXPECT_EQ(ChamberNameWithFlagDelegate::shownName(QString(c.length, 'a')), c.shown) << c.length;
}

TEST(ChamberNameDelegateTest, FlagColourAndExclusionFollowTheItem)
{
    TestSupport::ensureWidgetApplication();
    QStandardItemModel model;
    auto* red = new QStandardItem("red");
    // Qt::UserRole + 1 holds the flag colour name and Qt::UserRole + 2 the excluded flag.
    red->setData("Red", Qt::UserRole + 1);
    auto* disabled = new QStandardItem("disabled");
    disabled->setData("Green", Qt::UserRole + 1);
    disabled->setEnabled(false);
    auto* noColour = new QStandardItem("number");
    noColour->setData(3, Qt::UserRole + 1);
    auto* excluded = new QStandardItem("excluded");
    excluded->setData("Yellow", Qt::UserRole + 1);
    excluded->setData(true, Qt::UserRole + 2);
    for (auto* item : {red, disabled, noColour, excluded})
        model.appendRow(item);
    EXPECT_EQ(ChamberNameWithFlagDelegate::flagColour(model.index(0, 0)), "Red");
    // A disabled item and a colour value that is not a string both come out as Gray.
    EXPECT_EQ(ChamberNameWithFlagDelegate::flagColour(model.index(1, 0)), "Gray");
    EXPECT_EQ(ChamberNameWithFlagDelegate::flagColour(model.index(2, 0)), "Gray");
    EXPECT_FALSE(ChamberNameWithFlagDelegate::isExcluded(model.index(0, 0)));
    EXPECT_TRUE(ChamberNameWithFlagDelegate::isExcluded(model.index(3, 0)));

    // The excluded overlay paints over the flag: the flag square differs from the plain flag's.
    QTreeView view;
    view.setModel(&model);
    ChamberNameWithFlagDelegate delegate(&view);
    // Paints one row into a white 300 by 30 image and cuts out the 18 by 18 flag square at x 266
    // (300 - 16 - 18), y 6.
    const auto flagSquare = [&](int row) {
        QImage image(300, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 30);
        delegate.paint(&painter, option, model.index(row, 0));
        painter.end();
        return image.copy(QRect(300 - 16 - 18, 6, 18, 18));
    };
    // Row 0 is recoloured to Yellow, the excluded row's colour, so the overlay is the only
    // difference left between the two squares.
    model.setData(model.index(0, 0), "Yellow", Qt::UserRole + 1);
    EXPECT_NE(flagSquare(0), flagSquare(3));
    // The size hint keeps the row 30 pixels high, the same height as the rectangle painted above.
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height(), 30);
}

} // namespace
} // namespace Korvan::Gui::ExperimentMvc
