/*
 * Tests AbstractTreeView, which keeps the current chamber selection as a key-ordered list of
 * SortedIndex keys. It is driven through ChamberListWidget on the fixture's data set and as a bare
 * view on small hand-built models. Clicks, pushed selections, sorts and model resets must each
 * leave the keys in step with the rows, and currentSelectionChanged must fire only when the key
 * list changes. The fake proxy tests drive the view through the by-name clearSelection and sorted
 * signals, and the copy tests check the tab-separated text that Ctrl+C puts on the clipboard.
 */
#include "lp950shell/experimentmvc/chamberviewfixture.h"

#include "experimentmvc/abstracttreeview.h"
#include "experimentmvc/chamberlistwidget.h"
#include "guisupport/widgetapplication.h"

#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace Korvan::Gui::ExperimentMvc {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;
using TestSupport::ChamberViewFixture;

class ChamberListTest : public ChamberViewFixture
{
protected:
    void SetUp() override
    {
        ChamberViewFixture::SetUp();
        list = std::make_unique<ChamberListWidget>(QString(), dataSet.chamberNameFilterModel());
        list->resize(300, 400);
        list->show();
        // Expanding makes the pooling's children visible, so visualRect gives them real rectangles
        // to click.
        list->expandAll();
        // Waiting for exposure makes sure the view is laid out before any click is aimed at it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    // A Control-click at the centre of the row's first cell toggles that row without dropping the
    // others.
    void ctrlClick(int row, const QModelIndex& parent = {})
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0, parent));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }

    // Reads the IndexList_t carried as the first argument of the most recent emission.
    IndexList_t lastEmitted(const QSignalSpy& spy) { return spy.last().at(0).value<IndexList_t>(); }

    std::unique_ptr<ChamberListWidget> list;
};

TEST_F(ChamberListTest, ControlClicksReportEachChangeInKeyOrder)
{
    ASSERT_EQ(list->model()->rowCount(), 4);
    QSignalSpy spy(list.get(), &AbstractTreeView::currentSelectionChanged);
    ctrlClick(3);
    ctrlClick(1);
    ctrlClick(2);
    // Each click emits once, and the list is kept in key order whatever the click order: clicking
    // 3, 1, 2 gives 1, 2, 3.
    ASSERT_EQ(spy.count(), 3);
    const IndexList_t expected{SortedIndex(1), SortedIndex(2), SortedIndex(3)};
    EXPECT_EQ(lastEmitted(spy), expected);
    EXPECT_EQ(list->currentSelection(), expected);
}

TEST_F(ChamberListTest, ChamberInsideAPoolingGivesThePoolingsRow)
{

    // The pooling sorts first.
    const QModelIndex pooling = list->model()->index(0, 0);
    ASSERT_EQ(list->model()->rowCount(pooling), 2);
    QSignalSpy spy(list.get(), &AbstractTreeView::currentSelectionChanged);
    // The click on the pooling's second child is expected back as SortedIndex(1, 0), ordered after
    // the top-level row 0.
    ctrlClick(1, pooling);
    ctrlClick(0);
    ASSERT_EQ(spy.count(), 2);
    const IndexList_t expected{SortedIndex(0), SortedIndex(1, 0)};
    EXPECT_EQ(lastEmitted(spy), expected);
}

TEST_F(ChamberListTest, PushedSelectionEmitsOnlyWhenItDiffers)
{
    QSignalSpy spy(list.get(), &AbstractTreeView::currentSelectionChanged);
    // Keys pushed out of order are sorted before they are emitted, and the current row moves to 2.
    list->setChamberSelection({SortedIndex(2), SortedIndex(0)});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastEmitted(spy), (IndexList_t{SortedIndex(0), SortedIndex(2)}));
    EXPECT_EQ(list->currentIndex().row(), 2);

    // Pushing the same keys again emits nothing.
    list->setChamberSelection({SortedIndex(2), SortedIndex(0)});
    EXPECT_EQ(spy.count(), 1);

    // An empty push clears the selection and leaves the current row where it was.
    list->setChamberSelection({});
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(lastEmitted(spy).isEmpty());
    EXPECT_EQ(list->currentIndex().row(), 2);
}

TEST_F(ChamberListTest, KeysFollowTheRowsAfterASortWithoutAnEmission)
{
    auto* names = list->model();
    list->setChamberSelection({SortedIndex(1)});
    // The name is read before the sort, so the row can be found again after it moves.
    const QString selectedName = names->index(1, 0).data().toString();
    QSignalSpy spy(list.get(), &AbstractTreeView::currentSelectionChanged);

    dataSet.modelSet().sortingModel()->sort(0, Qt::DescendingOrder);

    // A sort moves rows but leaves the same chamber selected, so no signal fires. The key is
    // rewritten to the row's new position, here 3.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_EQ(list->currentSelection().size(), 1);
    const SortedIndex key = list->currentSelection().front();
    EXPECT_EQ(key.toModelIndex(*names).data().toString(), selectedName);
    EXPECT_EQ(key, SortedIndex(3));
}

TEST_F(ChamberListTest, ModelResetLeavesNoStaleKeys)
{
    list->setChamberSelection({SortedIndex(0), SortedIndex(1)});
    ASSERT_EQ(list->currentSelection().size(), 2);
    // Reloading the fixture resets the model, and all keys are dropped rather than left pointing
    // at rows of the new data.
    loadFixture();
    EXPECT_TRUE(list->currentSelection().isEmpty());
}

// The view's own reactions to the proxies' by-name signals.
class FakeProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        // The proxy wraps the three-column source model, so a test can give the view either one.
        proxy.setSourceModel(source.get());
    }

    std::unique_ptr<QStandardItemModel> source = TestSupport::threeColumnModel();
    TestSupport::FakeExperimentProxy proxy;
};

TEST_F(FakeProxyTest, ClearSelectionRequestEmptiesTheKeysSilently)
{
    AbstractTreeView view(&proxy, nullptr, "#FFFFFF");
    view.setChamberSelection({SortedIndex(1)});
    QSignalSpy spy(&view, &AbstractTreeView::currentSelectionChanged);
    // clearSelection empties the keys without a signal and leaves the selection model alone, so
    // row 1 stays highlighted.
    emit proxy.clearSelection();
    EXPECT_TRUE(view.currentSelection().isEmpty());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(1, {}));

    // A sort notice recomputes the keys from the selection model, still silently.
    emit proxy.sorted(0, Qt::AscendingOrder);
    // After the sort notice the keys match the highlighted row 1 again.
    EXPECT_EQ(view.currentSelection(), IndexList_t{SortedIndex(1)});
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(FakeProxyTest, SetModelConnectsTheNewModel)
{
    AbstractTreeView view(source.get(), nullptr, "#FFFFFF");
    // The model set after construction gets its signals connected, so clearSelection from the new
    // proxy still reaches the view.
    view.setModel(&proxy);
    view.setChamberSelection({SortedIndex(0)});
    emit proxy.clearSelection();
    EXPECT_TRUE(view.currentSelection().isEmpty());
}

// rows are selected by top-level key, hiddenColumns are hidden before the copy, and expected is
// the exact clipboard text.
struct CopyCase
{
    const char* name;
    std::vector<int> rows;
    std::vector<int> hiddenColumns;
    QString expected;
};

class CopyTest : public FakeProxyTest, public ::testing::WithParamInterface<CopyCase>
{};

TEST_P(CopyTest, ControlCCopiesHeaderAndSelectedCells)
{
    const CopyCase& c = GetParam();
    AbstractTreeView view(source.get(), nullptr, "#FFFFFF");
    for (int column : c.hiddenColumns)
        view.setColumnHidden(column, true);
    IndexList_t keys;
    for (int row : c.rows)
        keys.append(SortedIndex(row));
    view.setChamberSelection(keys);
    // Clearing the clipboard first keeps text left by an earlier case from passing this one.
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), c.expected);
}

// Each instance is named from its name field, so a failure identifies its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTest,
    ::testing::Values(CopyCase{"TwoRows", {0, 1}, {}, "Chamber Name\tpos\tSample name\nA\t1\ts1\nB\t2\ts2"},
                      CopyCase{"NothingSelected", {}, {}, "Chamber Name\tpos\tSample name"},
                      CopyCase{"HiddenLastColumn", {0}, {2}, "Chamber Name\tpos\t\nA\t1"},
                      CopyCase{"HiddenFirstColumn", {0, 1}, {0}, "pos\tSample name\t1\ts1\t2\ts2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeProxyTest, EmptyModelGivesAnEmptyViewAndAHeaderOnlyCopy)
{
    QStandardItemModel empty(0, 2);
    empty.setHorizontalHeaderLabels({"Chamber Name", "pos"});
    AbstractTreeView view(&empty, nullptr, "#FFFFFF");
    // An empty push on an empty model leaves no keys, and the copied text is the header line
    // alone, with no trailing newline.
    view.setChamberSelection({});
    EXPECT_TRUE(view.currentSelection().isEmpty());
    EXPECT_EQ(view.selectionText(), "Chamber Name\tpos");
}

// A full-row selection brings one index per cell; each row still gives one key.
TEST(CurrentSelectionHolderTest, RowsGiveOneKeyEachInKeyOrder)
{
    TestSupport::ensureWidgetApplication();
    QStandardItemModel model(0, 4);
    auto* pooling = new QStandardItem("P");
    pooling->appendRow({new QStandardItem("c0"), new QStandardItem, new QStandardItem, new QStandardItem});
    pooling->appendRow({new QStandardItem("c1"), new QStandardItem, new QStandardItem, new QStandardItem});
    model.appendRow({new QStandardItem("A"), new QStandardItem, new QStandardItem, new QStandardItem});
    model.appendRow({pooling, new QStandardItem, new QStandardItem, new QStandardItem});
    AbstractTreeView view(&model, nullptr, "#FFFFFF");
    QModelIndexList cells;
    // The four rows are handed over in scrambled order, each with all four of its cells, sixteen
    // indexes in all.
    for (const QModelIndex& row : {model.index(1, 0, model.index(1, 0)), model.index(1, 0), model.index(0, 0),
                                   model.index(0, 0, model.index(1, 0))}) {
        for (int c = 0; c < 4; ++c)
            cells << row.siblingAtColumn(c);
    }
    view.setCurrentSelectionFromRows(cells);
    // The sixteen cells collapse to four keys: top-level rows 0 and 1 first, then the two children
    // of the pooling at top-level row 1.
    const IndexList_t expected{SortedIndex(0), SortedIndex(1), SortedIndex(0, 1), SortedIndex(1, 1)};
    EXPECT_EQ(view.currentSelection(), expected);
}

} // namespace
} // namespace Korvan::Gui::ExperimentMvc
