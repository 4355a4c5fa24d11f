/*
 * Tests the setup page that edits the experiment's chambers. Removing asks a Yes/No/Cancel
 * question that counts the chambers about to go, and only Yes removes them. After a removal, the
 * first remaining row is selected in both the edition view and the data set. Adding is relayed as
 * addClicked, assay editors appear once an experiment is loaded and announced, and permissions set
 * through the regulated fixture reach the chamber table, the assay grid and the comment editor.
 * Buttons are found by object name, and ScriptedDialogs answers each question from its queue.
 */
#include "lp950shell/pages/setupfixture.h"

#include "experimentmvc/editionview.h"
#include "pages/setup/editdatawidget.h"
#include "pages/setup/experimentaldetailseditionwidget.h"

#include "guisupport/scripteddialogs.h"

#include "liblumetgui/widgets/commentwidget.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;
using Permission = LibElectronicRecords::Permission;
using Kind = TestSupport::ScriptedDialogs::Kind;

class EditDataWidgetTest : public TestSupport::SetupFixture
{
protected:
    explicit EditDataWidgetTest(bool regulated = false) : SetupFixture(regulated) {}

    // Looks the button up by its object name; a name with no match gives nullptr.
    QPushButton* button(const EditDataWidget& page, const char* name) const
    {
        return page.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    TestSupport::ScriptedDialogs dialogs;
};

// Same fixture built regulated, so loadRegulated decides the user's permissions.
class RegulatedEditDataWidgetTest : public EditDataWidgetTest
{
protected:
    RegulatedEditDataWidgetTest() : EditDataWidgetTest(true) {}
};

TEST_F(EditDataWidgetTest, RemoveAsksAndOnlyYesRemovesThenSelectsTheFirstRow)
{
    EditDataWidget page(&dataSet);
    // The row is chosen through sortedIndexOf, so chamber 1 is also the data set's selection.
    page.setChamberSelection({dataSet.sortedIndexOf(LibLumet::Index(1))});
    EXPECT_EQ(dataSet.selectedChambers(), (QList<LibLumet::Index>{LibLumet::Index(1)}));
    // No and Cancel each leave all four chambers in place.
    for (int answer : {int(QMessageBox::No), int(QMessageBox::Cancel)}) {
        dialogs.queueQuestionAnswer(answer);
        button(page, "EditViewRemoveChamberButton")->click();
        EXPECT_EQ(dataSet.chamberCount(), 4u);
    }
    ASSERT_EQ(dialogs.count(Kind::Question), 2u);
    const auto& question = dialogs.last(Kind::Question).question;
    EXPECT_EQ(question.text, QStringLiteral("This chamber will be removed from this experiment. Do you confirm?"));
    EXPECT_TRUE(question.withCancel);
    EXPECT_EQ(question.firstButton, QStringLiteral("Yes"));
    EXPECT_EQ(question.secondButton, QStringLiteral("No"));

    QSignalSpy selection(page.editionView(), &ExperimentMvc::AbstractTreeView::currentSelectionChanged);
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    button(page, "EditViewRemoveChamberButton")->click();
    EXPECT_EQ(dataSet.chamberCount(), 3u);
    // After a removal the first remaining row is selected, and the data set's selected chambers
    // match that row.
    EXPECT_EQ(page.editionView()->currentSelection(), (IndexList_t{SortedIndex(0)}));
    EXPECT_EQ(dataSet.toChamberIndices({SortedIndex(0)}), dataSet.selectedChambers());
}

TEST_F(EditDataWidgetTest, RemoveQuestionCountsTheChambersThatWillGo)
{
    const QString one = QStringLiteral("This chamber will be removed from this experiment. Do you confirm?");
    const QString two = QStringLiteral("These 2 chambers will be removed from this experiment. Do you confirm?");
    // The three rows: two chambers and the pooling of the other two.
    IndexList_t single;
    IndexList_t pooling;
    // Sorts the three rows by how many chambers each stands for: one chamber makes a single row,
    // more makes a pooling.
    for (std::size_t row = 0; row < 3; ++row)
        (dataSet.toChamberIndices({SortedIndex(row)}).size() == 1 ? single : pooling).append(SortedIndex(row));
    ASSERT_EQ(single.size(), 2);
    ASSERT_EQ(pooling.size(), 1);
    const struct
    {
        const char* what;
        IndexList_t rows;
        QString question;
    } cases[] = {
        {"one chamber", {single[0]}, one},
        {"two chambers", single, two},
        {"a pooling row stands for its chambers", pooling, two},
    };
    EditDataWidget page(&dataSet);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page.setChamberSelection(c.rows);
        // Answering No keeps all four chambers, so each case starts from the same data.
        dialogs.queueQuestionAnswer(QMessageBox::No);
        const auto before = dialogs.count(Kind::Question);
        button(page, "EditViewRemoveChamberButton")->click();
        ASSERT_EQ(dialogs.count(Kind::Question), before + 1);
        EXPECT_EQ(dialogs.last(Kind::Question).question.text, c.question);
        EXPECT_EQ(dataSet.chamberCount(), 4u);
    }
}

TEST_F(EditDataWidgetTest, RemoveWithNothingSelectedAsksNothingAndChangesNothing)
{
    EditDataWidget page(&dataSet);
    page.setChamberSelection({});
    // Cleared so that any change made by the handler would show as modified.
    dataSet.setModified(false);
    // Emitting removeClicked bypasses the button, so the handler itself must return on an empty
    // selection.
    emit page.editionView()->removeClicked();
    EXPECT_EQ(dialogs.count(Kind::Question), 0u);
    EXPECT_EQ(dataSet.chamberCount(), 4u);
    EXPECT_FALSE(dataSet.isModified());
}

TEST_F(EditDataWidgetTest, RemovingTheLastChambersSelectsNothing)
{
    // Removing row 0 of this run leaves no chambers, and the view has no row left to select.
    dataSet.loadExperiment(TestSupport::setupRun(1));
    EditDataWidget page(&dataSet);
    page.setChamberSelection({SortedIndex(0)});
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    button(page, "EditViewRemoveChamberButton")->click();
    EXPECT_EQ(dataSet.chamberCount(), 0u);
    EXPECT_TRUE(page.editionView()->currentSelection().isEmpty());
}

TEST_F(EditDataWidgetTest, WithoutExperimentRemoveAsksNothing)
{
    LibLumetQt::Data::ExperimentDataSet empty;
    EditDataWidget emptyPage(&empty);
    emit emptyPage.editionView()->removeClicked();
    EXPECT_EQ(dialogs.count(Kind::Question), 0u);
}

TEST_F(RegulatedEditDataWidgetTest, WithoutTheRightRemoveAsksNothing)
{
    // With only AnalyseExperiment granted, the remove handler returns without asking, even when
    // reached through the signal.
    loadRegulated({Permission::AnalyseExperiment}, true);
    EditDataWidget page(&dataSet);
    page.setChamberSelection({SortedIndex(1)});
    emit page.editionView()->removeClicked();
    EXPECT_EQ(dialogs.count(Kind::Question), 0u);
    EXPECT_EQ(dataSet.chamberCount(), 4u);
}

TEST_F(EditDataWidgetTest, AddIsRelayedAndTheHeaderFollowsLoads)
{
    LibLumetQt::Data::ExperimentDataSet local;
    EditDataWidget page(&local);
    QSignalSpy add(&page, &EditDataWidget::addClicked);
    button(page, "EditViewAddChamberButton")->click();
    EXPECT_EQ(add.count(), 1);
    // No assay editor exists before a load. Loading and then calling
    // triggerExperimentLoadedOrAdded builds them, with editable targets.
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("target_id_editor_2")), nullptr);
    local.loadExperiment(TestSupport::setupRun(2));
    local.triggerExperimentLoadedOrAdded();
    auto* target = page.findChild<QLineEdit*>(QStringLiteral("target_id_editor_2"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->text(), QStringLiteral("T2"));
    EXPECT_FALSE(target->isReadOnly());
    EXPECT_EQ(page.nameBar()->maximumHeight(), 160);
}

TEST_F(RegulatedEditDataWidgetTest, PermissionsReachTableAssayAndComment)
{
    // With no permissions the chamber table and the comment editor stay enabled but the assay grid
    // does not; EditAssay then enables the grid.
    loadRegulated({});
    EditDataWidget page(&dataSet);
    page.updateValues();
    page.updatePermissions();
    EXPECT_TRUE(button(page, "EditViewPoolChambers")->parentWidget()->isEnabled());
    EXPECT_FALSE(page.assayStructureEditor()->gridContainer()->isEnabled());
    EXPECT_TRUE(page.commentEditor()->isEnabled());

    loadRegulated({Permission::EditAssay});
    page.updatePermissions();
    EXPECT_TRUE(page.assayStructureEditor()->gridContainer()->isEnabled());

    // With the second argument true, the table's container is disabled and its view accepts no
    // edit trigger.
    loadRegulated({Permission::EditAssay}, true);
    page.updatePermissions();
    EXPECT_FALSE(button(page, "EditViewPoolChambers")->parentWidget()->isEnabled());
    EXPECT_EQ(page.editionView()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

} // namespace
} // namespace Korvan::Gui
