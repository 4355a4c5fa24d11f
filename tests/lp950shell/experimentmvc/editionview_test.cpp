/*
 * Tests the edition view's button block over SetupFixture's data set. Each test selects rows
 * through setChamberSelection and clicks a button found by object name. It then checks chamber
 * order, poolings, questions answered from the ScriptedDialogs queue, audit messages and the
 * currentSelectionChanged signal. The regulated variant passes true to the fixture and loads a
 * regulated experiment with the permissions each test names.
 */
#include "lp950shell/pages/setupfixture.h"

#include "experimentmvc/editionview.h"

#include "guisupport/scripteddialogs.h"
#include "support/streamcapture.h"

#include "libutils/log.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace Korvan::Gui::ExperimentMvc {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;
using Permission = LibElectronicRecords::Permission;
using Kind = TestSupport::ScriptedDialogs::Kind;

class EditionViewTest : public TestSupport::SetupFixture
{
protected:
    // The regulated flag only selects the edition handed on to SetupFixture; the default gives the
    // research edition.
    explicit EditionViewTest(bool regulated = false) : SetupFixture(regulated) {}

    void SetUp() override
    {
        SetupFixture::SetUp();
        // The view is built after the base SetUp, so it starts over an already prepared data set.
        view = std::make_unique<EditionView>(&dataSet);
        // The unique_ptr owns the control widget, and button() searches inside it.
        controls.reset(view->createControlWidget());
    }

    // Returns null when no button has that object name, so tests assert non-null before using it.
    QPushButton* button(const char* name) const { return controls->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // A chamber that belongs to a pooling gets a row with a parent, the pooling row.
    SortedIndex rowOf(std::size_t chamber) const { return dataSet.sortedIndexOf(LibLumet::Index(chamber)); }
    // Maps rows back to chamber positions, so a move can be checked by which chambers end up where
    // and not by row numbers alone.
    std::vector<std::size_t> chambersAt(const IndexList_t& rows) const
    {
        std::vector<std::size_t> chambers;
        for (const auto chamber : dataSet.toChamberIndices(rows))
            chambers.push_back(chamber.position);
        return chambers;
    }
    void select(const IndexList_t& rows) { view->setChamberSelection(rows); }

    std::unique_ptr<EditionView> view;
    std::unique_ptr<QWidget> controls;
    TestSupport::ScriptedDialogs dialogs;
};

class RegulatedEditionViewTest : public EditionViewTest
{
protected:
    RegulatedEditionViewTest() : EditionViewTest(true) {}
};

// The capture starts before console logging is turned on, and the sinks are removed before its
// text is read, so only output written during f is returned.
template <typename F>
std::string consoleLogOf(F&& f)
{
    TestSupport::StreamCapture out(std::cout);
    LibUtils::initConsoleLogging();
    f();
    LibUtils::removeLogSinks();
    return out.text();
}

// Checks that all six buttons exist and have icons, and that add and remove emit exactly one
// signal per click.
TEST_F(EditionViewTest, ButtonBlockHasTheSixButtons)
{
    for (const char* name : {"EditViewMoveUpButton", "EditViewPoolChambers", "EditViewAddChamberButton",
                             "EditViewMoveDownButton", "EditViewUnpoolChambers", "EditViewRemoveChamberButton"}) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_FALSE(button(name)->icon().isNull()) << name;
    }
    EXPECT_TRUE(button("EditViewAddChamberButton")->isEnabled());
    QSignalSpy add(view.get(), &EditionView::addClicked);
    QSignalSpy remove(view.get(), &EditionView::removeClicked);
    button("EditViewAddChamberButton")->click();
    button("EditViewRemoveChamberButton")->click();
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(remove.count(), 1);
}

// With six chambers, moving up the block in rows 3 and 4 puts it in rows 2 and 3. The selection
// signal fires once with those new rows, and the same chambers sit there.
TEST_F(EditionViewTest, MoveUpKeepsABlockTogetherAndReEmitsItsNewRows)
{
    dataSet.loadExperiment(TestSupport::setupRun(6));
    const auto moved = chambersAt({SortedIndex(3), SortedIndex(4)});
    select({SortedIndex(3), SortedIndex(4)});
    QSignalSpy spy(view.get(), &AbstractTreeView::currentSelectionChanged);
    button("EditViewMoveUpButton")->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.front().front().value<IndexList_t>(), (IndexList_t{SortedIndex(2), SortedIndex(3)}));
    EXPECT_EQ(chambersAt({SortedIndex(2), SortedIndex(3)}), moved);
}

// Each selection includes an edge row: row 0 for up, the last row 5 for down. The click must log
// no "clicked" line, emit no selection change and leave the order as it was.
TEST_F(EditionViewTest, MovesTouchingTheEdgeDoNothingAndLogNothing)
{
    dataSet.loadExperiment(TestSupport::setupRun(6));
    const auto order = chambersAt({SortedIndex(0), SortedIndex(1), SortedIndex(2), SortedIndex(3), SortedIndex(4), SortedIndex(5)});
    QSignalSpy spy(view.get(), &AbstractTreeView::currentSelectionChanged);
    struct Case
    {
        IndexList_t rows;
        const char* button;
    };
    for (const Case& c : {Case{{SortedIndex(0), SortedIndex(2)}, "EditViewMoveUpButton"},
                          Case{{SortedIndex(3), SortedIndex(5)}, "EditViewMoveDownButton"}}) {
        select(c.rows);
        // Cleared after select, so only emissions caused by the click are counted.
        spy.clear();
        const std::string log = consoleLogOf([&] { button(c.button)->click(); });
        EXPECT_EQ(log.find("clicked"), std::string::npos) << c.button;
        EXPECT_EQ(spy.count(), 0) << c.button;
    }
    EXPECT_EQ(chambersAt({SortedIndex(0), SortedIndex(1), SortedIndex(2), SortedIndex(3), SortedIndex(4), SortedIndex(5)}), order);
}

// Chamber 1's dilution now differs from chamber 0's, so pooling asks first. Answering No leaves
// the one existing pooling, chamber 1's value of 10 and the audit trail unchanged.
TEST_F(RegulatedEditionViewTest, PoolingDifferentSettingsAsksAndCancelChangesNothing)
{
    loadRegulated({Permission::AnalyseExperiment});
    dataSet.experiment().chamber(LibLumet::Index(1)).channelData[0].dilutionFactor = 10.0;
    const auto before = auditMessages().size();
    select({rowOf(0), rowOf(1)});
    // The answer must be queued before the click, because the question is answered from this queue
    // during the click.
    dialogs.queueQuestionAnswer(QMessageBox::No);
    button("EditViewPoolChambers")->click();
    ASSERT_EQ(dialogs.count(Kind::Question), 1u);
    EXPECT_EQ(dialogs.last(Kind::Question).question.firstButton, QStringLiteral("Proceed"));
    EXPECT_EQ(dialogs.last(Kind::Question).question.secondButton, QStringLiteral("Cancel"));
    EXPECT_FALSE(dialogs.last(Kind::Question).question.withCancel);
    EXPECT_TRUE(dialogs.last(Kind::Question).text.startsWith(QStringLiteral("Some chambers selected for pooling")));
    EXPECT_EQ(dataSet.experiment().poolings().size(), 1u);
    EXPECT_EQ(dataSet.experiment().chamber(LibLumet::Index(1)).channelData.at(0).dilutionFactor, 10.0);
    EXPECT_EQ(auditMessages().size(), before);
}

// Answering Yes copies chamber 0's settings onto chamber 1, giving dilution 1.0 and sample name
// "S", then pools. Poolings go from 1 to 2, and exactly two audit entries are added: the settings
// copy first, then the new pooling.
TEST_F(RegulatedEditionViewTest, ProceedCopiesTheFirstChamberSettingsAuditedThenPools)
{
    loadRegulated({Permission::AnalyseExperiment});
    auto& second = dataSet.experiment().chamber(LibLumet::Index(1));
    second.channelData[0].dilutionFactor = 10.0;
    second.sampleName = L"Other";
    const auto before = auditMessages().size();
    select({rowOf(0), rowOf(1)});
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    button("EditViewPoolChambers")->click();
    // Fetched again after the click, to read the values as they stand after pooling.
    const auto& pooled = dataSet.experiment().chamber(LibLumet::Index(1));
    EXPECT_EQ(pooled.channelData.at(0).dilutionFactor, 1.0);
    EXPECT_EQ(pooled.sampleName, L"S");
    ASSERT_EQ(dataSet.experiment().poolings().size(), 2u);
    const auto messages = auditMessages();
    ASSERT_EQ(messages.size(), before + 2);
    EXPECT_TRUE(messages[before].starts_with(L"Chamber C1-A2_Other has been given the settings of chamber C1-A1_S"))
        << QString::fromStdWString(messages[before]).toStdString();
    EXPECT_TRUE(messages[before + 1].starts_with(L"New pooling has been created with chambers:"));
}

// Chambers 0 and 1 are unmodified and share their settings, so the pooling is made without any
// question.
TEST_F(EditionViewTest, PoolingSharedSettingsAsksNothing)
{
    select({rowOf(0), rowOf(1)});
    button("EditViewPoolChambers")->click();
    EXPECT_EQ(dialogs.count(Kind::Question), 0u);
    EXPECT_EQ(dataSet.experiment().poolings().size(), 2u);
}

// Case one selects a single chamber: nothing is asked and nothing is pooled. Case two pairs
// chamber 0, whose dilution is now 4, with a chamber already pooled. It is asked once and answered
// Proceed, yet no pooling is added, no message box appears and chamber 2 keeps dilution 1.0.
TEST_F(EditionViewTest, RefusedPoolingIsSilent)
{
    dataSet.experiment().chamber(LibLumet::Index(0)).channelData[0].dilutionFactor = 4.0;
    struct Case
    {
        IndexList_t rows;
        std::size_t questions;
    };
    // One chamber; a pooled chamber with another context (asked, then refused after Proceed).
    for (const Case& c : {Case{{rowOf(1)}, 0}, Case{{rowOf(0), rowOf(2)}, 1}}) {
        select(c.rows);
        const auto asked = dialogs.count(Kind::Question);
        dialogs.queueQuestionAnswer(QMessageBox::Yes);
        button("EditViewPoolChambers")->click();
        EXPECT_EQ(dialogs.count(Kind::Question) - asked, c.questions);
        EXPECT_EQ(dialogs.count(Kind::Message), 0u);
        EXPECT_EQ(dataSet.experiment().poolings().size(), 1u);
        EXPECT_EQ(dataSet.experiment().chamber(LibLumet::Index(2)).channelData.at(0).dilutionFactor, 1.0);
    }
}

// Unpooling does nothing from a pooled chamber's own row or from the pooling row mixed with a
// plain chamber. It removes the pooling only when the pooling row is selected alone.
TEST_F(EditionViewTest, UnpoolWorksFromThePoolingRowOnly)
{
    const SortedIndex pooledChamber = rowOf(2);
    ASSERT_TRUE(pooledChamber.parent().has_value());
    select({pooledChamber});
    button("EditViewUnpoolChambers")->click();
    EXPECT_EQ(dataSet.experiment().poolings().size(), 1u);

    select({SortedIndex(*pooledChamber.parent()), rowOf(0)});
    button("EditViewUnpoolChambers")->click();
    EXPECT_EQ(dataSet.experiment().poolings().size(), 1u);

    select({SortedIndex(*pooledChamber.parent())});
    button("EditViewUnpoolChambers")->click();
    EXPECT_TRUE(dataSet.experiment().poolings().empty());
}

// Regulated edition disables only adding here; pooling stays enabled.
TEST_F(RegulatedEditionViewTest, RegulatedEditionDisablesAdding)
{
    loadRegulated({Permission::AnalyseExperiment});
    EXPECT_FALSE(button("EditViewAddChamberButton")->isEnabled());
    EXPECT_TRUE(button("EditViewPoolChambers")->isEnabled());
}

// With the permissions loaded here, updatePermissions disables the whole block and turns editing
// off. Reloading with AnalyseExperiment alone and updating again restores both, with editing on
// double click.
TEST_F(RegulatedEditionViewTest, WithoutAnalysisRightTheBlockIsDisabledAndHandlersRefuse)
{
    loadRegulated({Permission::AnalyseExperiment, Permission::EditAssay}, true);
    view->updatePermissions();
    EXPECT_FALSE(controls->isEnabled());
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);

    const auto order = chambersAt({SortedIndex(1), SortedIndex(2)});
    select({SortedIndex(2)});
    // Invoking the slots by name bypasses the disabled buttons, so this checks that each handler
    // refuses on its own.
    for (const char* slot : {"onClickedMoveUp", "onClickedMoveDown", "onClickedPoolChambers"})
        QMetaObject::invokeMethod(view.get(), slot);
    EXPECT_EQ(chambersAt({SortedIndex(1), SortedIndex(2)}), order);
    select({SortedIndex(*rowOf(2).parent())});
    QMetaObject::invokeMethod(view.get(), "onClickedUnpoolChambers");
    EXPECT_EQ(dataSet.experiment().poolings().size(), 1u);

    loadRegulated({Permission::AnalyseExperiment});
    view->updatePermissions();
    EXPECT_TRUE(controls->isEnabled());
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::DoubleClicked);
}

} // namespace
} // namespace Korvan::Gui::ExperimentMvc
