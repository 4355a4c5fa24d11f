/*
 * Tests column collapsing in the results tables and the spreading of check states over selected
 * rows. ViewResultsTable and PostProcResultsTable are built over the chamber fixture's data set
 * and judged by which columns stay visible. SpreadingTable is a bare ResultsTable over a plain
 * item model. RefusingModel lets one row reject its check state, to show how a tick in one
 * selected row is written to every selected row.
 */
#include "lp950shell/experimentmvc/chamberviewfixture.h"

#include "experimentmvc/postprocresultstable.h"
#include "experimentmvc/viewresultstable.h"
#include "guisupport/widgetapplication.h"

#include "liblumetqt/postprocessing/postprocessor.h"

#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <set>

namespace Korvan::Gui::ExperimentMvc {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;
using PopIndex = LibLumetQt::Population::Index;
namespace PP = LibLumetQt::PostProcessors;

// Collects the indices of columns not hidden, so collapsed and expanded layouts can be compared as
// sets.
std::set<int> visibleColumns(const QTreeView& view)
{
    std::set<int> shown;
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        if (!view.isColumnHidden(c))
            shown.insert(c);
    }
    return shown;
}

class ResultsTablesTest : public TestSupport::ChamberViewFixture
{};

// Of 20 columns, collapsing hides 7 to 11 and 15 to 19. Expanding shows all 20 again, and the
// state can also be read as the isExpanded property.
TEST_F(ResultsTablesTest, CollapsedResultsShowThreeColumnsPerPopulation)
{
    ViewResultsTable table(&dataSet);
    EXPECT_EQ(table.objectName(), "ViewResultsTable");
    ASSERT_EQ(table.model()->columnCount(), 20);
    table.collapseColumns();
    EXPECT_FALSE(table.isExpanded());
    EXPECT_EQ(visibleColumns(table), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 12, 13, 14}));
    table.expandColumns();
    EXPECT_TRUE(table.property("isExpanded").toBool());
    EXPECT_EQ(visibleColumns(table).size(), 20u);
}

// The regulated edition adds two columns, making 22, and the collapsed set shifts with them: 0 to
// 8, then 14 to 16.
TEST_F(ResultsTablesTest, RegulatedEditionStartsTheGroupsAfterTheValidityColumns)
{
    // The research stub is destroyed before the regulated one is created, so the two are never
    // installed at the same time.
    stub.reset();
    stub = std::make_unique<LibElectronicRecords::Testing::InstalledStub>(true);
    // The edition is fixed for the life of a data set's models.
    LibLumetQt::Data::ExperimentDataSet regulated;
    TestSupport::loadChamberFixture(regulated);
    ViewResultsTable table(&regulated);
    ASSERT_EQ(table.model()->columnCount(), 22);
    table.collapseColumns();
    EXPECT_EQ(visibleColumns(table), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16}));
}

// With two CNV targets there are 14 columns; collapsing keeps 0 to 5, 9 and 10. Switching to no
// post-processing leaves 0 to 3, and after expanding, switching back shows all 14.
TEST_F(ResultsTablesTest, PostProcessingCollapsesByTheAnalysisKind)
{
    PP::Cnv cnv;
    cnv.targets.push_back({{PopIndex(1), std::nullopt}, Qt::blue, PopIndex(0)});
    cnv.targets.push_back({{PopIndex(0), std::nullopt}, Qt::green, PopIndex(1)});
    dataSet.setPostProcessor(cnv);
    PostProcResultsTable table(&dataSet);
    ASSERT_EQ(table.model()->columnCount(), 14);
    table.collapseColumns();
    EXPECT_EQ(visibleColumns(table), (std::set<int>{0, 1, 2, 3, 4, 5, 9, 10}));

    // A new analysis arrives collapsed like the rest, and expanded while the table is.
    dataSet.setPostProcessor(PP::None{});
    EXPECT_EQ(visibleColumns(table), (std::set<int>{0, 1, 2, 3}));
    table.expandColumns();
    dataSet.setPostProcessor(cnv);
    EXPECT_EQ(visibleColumns(table).size(), 14u);
}

// Each click on the expand button toggles the table's state. The post-processing table has its own
// button under a different object name.
TEST_F(ResultsTablesTest, ExpandButtonTogglesTheColumns)
{
    ViewResultsTable table(&dataSet);
    table.collapseColumns();
    std::unique_ptr<QWidget> controls(table.createControlWidget());
    auto* button = controls->findChild<QPushButton*>("ExpandViewResultsColumsButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isChecked());
    button->click();
    EXPECT_TRUE(table.isExpanded());
    button->click();
    EXPECT_FALSE(table.isExpanded());
    PostProcResultsTable post(&dataSet);
    std::unique_ptr<QWidget> postControls(post.createControlWidget());
    EXPECT_NE(postControls->findChild<QPushButton*>("ExpandPostProcResultsTableColumsButton"), nullptr);
}

// A model refusing the check state of one row, to show that the others are still written.
class RefusingModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // -1 matches no row, so by default every write goes through.
    int refusedRow = -1;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Only the check state role is refused; writes with other roles still reach the base
        // model.
        if (index.row() == refusedRow && role == Qt::CheckStateRole)
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
};

class SpreadingTable : public ResultsTable
{
public:
    explicit SpreadingTable(QAbstractItemModel* model)
        : ResultsTable(model, nullptr, "button", "tip")
    {
    }

protected:
    GroupLayout collapsedLayout() const override { return {4, 1, 0}; }
};

class CheckSpreadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        // Seven rows, each with a label column and an unchecked checkable column 1.
        for (int r = 0; r < 7; ++r) {
            auto* check = new QStandardItem();
            check->setCheckable(true);
            check->setData(false, Qt::CheckStateRole);
            model.appendRow({new QStandardItem(QString::number(r)), check});
        }
        // Built here, once the application exists.
        table = std::make_unique<SpreadingTable>(&model);
        // Rows 0 to 4 are selected and rows 5 and 6 are not, which the expected vectors below rely
        // on.
        table->setChamberSelection({SortedIndex(0), SortedIndex(1), SortedIndex(2), SortedIndex(3), SortedIndex(4)});
    }

    std::vector<bool> checks()
    {
        std::vector<bool> states;
        for (int r = 0; r < model.rowCount(); ++r)
            states.push_back(model.index(r, 1).data(Qt::CheckStateRole).toBool());
        return states;
    }

    RefusingModel model{0, 2};
    std::unique_ptr<SpreadingTable> table;
};

TEST_F(CheckSpreadingTest, TickInASelectedRowTicksEverySelectedRow)
{
    // Ticking row 2 ticks rows 0 to 4 and leaves 5 and 6 alone. Unticking row 0 afterwards clears
    // all five.
    model.setData(model.index(2, 1), true, Qt::CheckStateRole);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true, true, true, false, false}));
    // Still connected after spreading: the untick spreads as well.
    model.setData(model.index(0, 1), false, Qt::CheckStateRole);
    EXPECT_EQ(checks(), (std::vector<bool>(7, false)));
}

TEST_F(CheckSpreadingTest, TickInAnUnselectedRowChangesThatRowOnly)
{
    model.setData(model.index(6, 1), true, Qt::CheckStateRole);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(CheckSpreadingTest, DisplayOnlyChangeSpreadsNothing)
{
    // Signals are blocked, so this write to row 2 is stored but not spread; the tests below then
    // emit dataChanged by hand.
    model.blockSignals(true);
    model.setData(model.index(2, 1), true, Qt::CheckStateRole);
    model.blockSignals(false);
    emit model.dataChanged(model.index(2, 1), model.index(2, 1), {Qt::DisplayRole});
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true, false, false, false, false}));
    // Without roles the change may be a check state: it spreads.
    emit model.dataChanged(model.index(2, 1), model.index(2, 1), {});
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(CheckSpreadingTest, RefusedRowKeepsItsValueAndTheOthersAreWritten)
{
    // Row 1 rejects the spread tick and stays false, while rows 0, 2, 3 and 4 are still ticked.
    model.refusedRow = 1;
    model.setData(model.index(3, 1), true, Qt::CheckStateRole);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, true, true, true, false, false}));
}

} // namespace
} // namespace Korvan::Gui::ExperimentMvc
