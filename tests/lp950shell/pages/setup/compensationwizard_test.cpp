/*
 * Tests the two-step compensation wizard against a generated spillover run. Chamber selection
 * writes NTC and per-channel PTC chambers into a CompensationCalibration, and validating it moves
 * CompensationComputationWidget on to the threshold step. On that step, each channel's line edit
 * and plot line write the same stored threshold. Each test starts from a fresh data set and a
 * calibration holding only the run's channels. Dialogs go through ScriptedDialogs: tests read back
 * the messages and questions it recorded, and must queue an answer or modal script before the
 * click that needs it.
 */
#include "pages/setup/compensationchamberselection.h"
#include "pages/setup/compensationcomputationwidget.h"
#include "pages/setup/compensationthresholdselectionwidget.h"
#include "visualization/dotplots/manualdotplot1d.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/decimalcommalocale.h"
#include "support/spilloverfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libutils/runtimeerror.h"

#include "zoningeditor/plotitemthreshold.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace Korvan::Gui {
namespace {

using LibLumet::Index;
using Kind = TestSupport::ScriptedDialogs::Kind;

class CompensationWizardTest : public ::testing::Test
{
protected:
    // The widget application must exist before any widget is built, and load({}) then gives every
    // test the default four-chamber, three-channel run.
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        load({});
    }

    // Replaces the data set and resets the calibration. A test that calls load again, as the
    // two-channel test does, therefore starts from an empty calibration holding only the new run's
    // channels.
    void load(const TestSupport::SpilloverRun& run)
    {
        dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
        dataSet->loadExperiment(TestSupport::spilloverRun(run));
        calibration = CompensationCalibration{};
        calibration.channels = dataSet->channelIds();
    }

    // As the first test shows, id 1 is the NTC box and id k+2 is channel k's box. Ticking a box
    // does not validate; a test must still click validate.
    static void setBox(const CompensationChamberSelection& step, std::size_t chamber, int id, bool checked)
    {
        step.buttonsOf(Index(chamber))->button(id)->setChecked(checked);
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    CompensationCalibration calibration;
    TestSupport::ScriptedDialogs dialogs;
};

TEST_F(CompensationWizardTest, ChambersStartCheckedFromTheirSampleTypes)
{
    CompensationChamberSelection step(dataSet.get(), &calibration);
    const auto* table = step.table();
    // Column 3 is channel 1's column, matching button id 3.
    ASSERT_EQ(table->rowCount(), 4);
    ASSERT_EQ(table->columnCount(), 5);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("NNN"));
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QStringLiteral("F1"));
    EXPECT_EQ(table->verticalHeaderItem(2)->text(), QStringLiteral("C1-A3_S"));
    // NNN in the N column, PNN, NPN and NNP in their channel's column, nothing else.
    for (std::size_t chamber = 0; chamber < 4; ++chamber) {
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(step.buttonsOf(Index(chamber))->button(id)->isChecked(), static_cast<int>(chamber) + 1 == id)
                << chamber << " " << id;
    }
    // chambers_validation is emitted only when validation passes, so the spy counts accepted
    // clicks.
    QSignalSpy validated(&step, &CompensationChamberSelection::chambers_validation);
    step.validateButton()->click();
    EXPECT_EQ(validated.count(), 1);
    // ptcChambers is indexed by channel, so at(1) is channel 1's PTC: chamber 2, which has id 3
    // checked.
    EXPECT_EQ(calibration.ntcChambers, (std::vector<Index>{Index(0)}));
    EXPECT_EQ(calibration.ptcChambers.at(1), (std::vector<Index>{Index(2)}));
    EXPECT_TRUE(calibration.uncompensatedChannels.empty());
}

TEST_F(CompensationWizardTest, AChamberCheckedTwiceIsRefusedUntilUnchecked)
{
    CompensationChamberSelection step(dataSet.get(), &calibration);
    QSignalSpy validated(&step, &CompensationChamberSelection::chambers_validation);
    // Chamber 1 already has channel 0's box checked, so adding NNN gives it two controls and
    // validation is refused with a message.
    setBox(step, 1, 1, true);
    step.validateButton()->click();
    EXPECT_EQ(validated.count(), 0);
    EXPECT_EQ(dialogs.last(Kind::Message).text, QStringLiteral("The same chamber should not be selected for 2 different controls."));
    // A PTC of two channels is refused the same way.
    setBox(step, 1, 1, false);
    // Now chamber 1 is the PTC of channels 0 and 1 at once, which is refused too and adds a second
    // message.
    setBox(step, 1, 3, true);
    step.validateButton()->click();
    EXPECT_EQ(validated.count(), 0);
    EXPECT_EQ(dialogs.count(Kind::Message), 2u);
    setBox(step, 1, 3, false);
    // With the default boxes restored, validation passes and the lists match the starting table.
    step.validateButton()->click();
    EXPECT_EQ(validated.count(), 1);
    EXPECT_EQ(calibration.ntcChambers, (std::vector<Index>{Index(0)}));
    EXPECT_EQ(calibration.ptcChambers.at(0), (std::vector<Index>{Index(1)}));
    EXPECT_EQ(calibration.ptcChambers.at(1), (std::vector<Index>{Index(2)}));
}

TEST_F(CompensationWizardTest, ControlsForOneOrTwoChannelsOfThree)
{
    CompensationChamberSelection step(dataSet.get(), &calibration);
    QSignalSpy validated(&step, &CompensationChamberSelection::chambers_validation);
    // No NTC is fine; one compensated channel of three is not.
    setBox(step, 0, 1, false);
    setBox(step, 2, 3, false);
    setBox(step, 3, 4, false);
    step.validateButton()->click();
    EXPECT_EQ(dialogs.last(Kind::Message).text, QStringLiteral("Please select at least one chamber per PTC."));
    EXPECT_EQ(dialogs.count(Kind::Question), 0u);

    // With channel 1's PTC back, two channels of three are controlled, so a question is asked. No
    // keeps the step open; Yes validates with channel 2 listed as uncompensated.
    setBox(step, 2, 3, true);
    dialogs.queueQuestionAnswer(QMessageBox::No);
    step.validateButton()->click();
    ASSERT_EQ(dialogs.count(Kind::Question), 1u);
    const auto& question = dialogs.last(Kind::Question).question;
    EXPECT_EQ(question.text, QStringLiteral("You're about to perform a duplex compensation, do you want to continue?"));
    EXPECT_FALSE(question.withCancel);
    EXPECT_EQ(validated.count(), 0);
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    step.validateButton()->click();
    EXPECT_EQ(validated.count(), 1);
    EXPECT_TRUE(calibration.ntcChambers.empty());
    EXPECT_EQ(calibration.uncompensatedChannels, (std::vector<std::uint64_t>{2}));
}

TEST_F(CompensationWizardTest, DuplexLeavesTheThirdChannelDisabledAtZero)
{
    // Building the wizard already sets each channel's threshold to 1000, before any step is
    // validated.
    CompensationComputationWidget wizard(dataSet.get(), &calibration);
    EXPECT_EQ(calibration.thresholds, (std::map<std::uint64_t, std::uint64_t>{{0, 1000}, {1, 1000}, {2, 1000}}));
    // Removing chamber 3's channel 2 box makes a duplex. The queued Yes lets the wizard move on to
    // the threshold step.
    setBox(*wizard.chamberStep(), 3, 4, false);
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    wizard.chamberStep()->validateButton()->click();
    ASSERT_EQ(wizard.currentWidget(), wizard.thresholdStep());
    // The uncompensated channel 2 gets a disabled, read-only edit showing 0, a stored threshold of
    // 0 and a disabled plot.
    auto* third = wizard.thresholdStep()->lineEditOf(2);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->isEnabled());
    EXPECT_TRUE(third->isReadOnly());
    EXPECT_EQ(third->text(), QStringLiteral("0"));
    EXPECT_EQ(calibration.thresholds.at(2), 0u);
    EXPECT_TRUE(wizard.thresholdStep()->lineEditOf(0)->isEnabled());
    const auto& plots = wizard.thresholdStep()->plots();
    ASSERT_EQ(plots.size(), 3);
    EXPECT_FALSE(plots[2]->isEnabled());
    EXPECT_TRUE(plots[0]->isEnabled());
    // Each plot shows its channel's control chambers.
    EXPECT_EQ(plots[1]->chamberSelection(), (std::vector<Index>{Index(2)}));
    EXPECT_TRUE(plots[2]->chamberSelection().empty());
}

TEST_F(CompensationWizardTest, ADraggedLineGivesTheRoundedThresholdAndNeverANegativeOne)
{
    CompensationComputationWidget wizard(dataSet.get(), &calibration);
    wizard.chamberStep()->validateButton()->click();
    auto* plot = wizard.thresholdStep()->plots().at(1);
    // The line starts on the stored threshold. Emitting itemDoneBeingMoved stands for a finished
    // drag: 1234.6 then stores 1235 and the edit shows 1235.
    EXPECT_DOUBLE_EQ(plot->threshold()->value(), static_cast<double>(calibration.thresholds.at(1)));
    plot->threshold()->setPosition(1234.6);
    emit plot->itemDoneBeingMoved({});
    EXPECT_EQ(calibration.thresholds.at(1), 1235u);
    EXPECT_EQ(wizard.thresholdStep()->lineEditOf(1)->text(), QStringLiteral("1235"));
    // A line dragged to -40 stores 0 rather than a negative value.
    plot->threshold()->setPosition(-40);
    emit plot->itemDoneBeingMoved({});
    EXPECT_EQ(calibration.thresholds.at(1), 0u);
    // Typing moves the line.
    auto* edit = wizard.thresholdStep()->lineEditOf(1);
    edit->setText(QStringLiteral("2500"));
    // setText does not emit textEdited, so the test emits it as typing would.
    emit edit->textEdited(edit->text());
    EXPECT_DOUBLE_EQ(plot->threshold()->value(), 2500.0);
}

TEST_F(CompensationWizardTest, ThresholdsFallBetweenTheClustersAndCanBeTyped)
{
    CompensationComputationWidget wizard(dataSet.get(), &calibration);
    wizard.chamberStep()->validateButton()->click();
    ASSERT_EQ(wizard.currentWidget(), wizard.thresholdStep());
    // Validating with the default boxes sets each threshold from the data. The edit and the stored
    // value must agree for every channel.
    for (const std::uint64_t channel : {0, 1, 2}) {
        const auto shown = wizard.thresholdStep()->lineEditOf(channel)->text().toULongLong();
        EXPECT_EQ(shown, calibration.thresholds.at(channel));
        // Negatives reach 102 in their own channel, positives start at 4998.
        EXPECT_GT(shown, 102u);
        EXPECT_LT(shown, 4998u);
    }
    auto* edit = wizard.thresholdStep()->lineEditOf(1);
    edit->setText(QStringLiteral("1234"));
    emit edit->textEdited(edit->text());
    EXPECT_EQ(calibration.thresholds.at(1), 1234u);
    // Text that is not a number stores 0.
    edit->setText(QStringLiteral("x"));
    emit edit->textEdited(edit->text());
    EXPECT_EQ(calibration.thresholds.at(1), 0u);
}

// Key by key, as a user types: a whole-number field refuses a point or a comma, so the threshold
// follows the digits and is never read from a text that is not a number (which gives 0).
TEST_F(CompensationWizardTest, ATypedThresholdFollowsTheDigitsAndRefusesPointAndComma)
{
    // afterEachKey holds the stored channel 1 threshold read after each key; shown is the edit's
    // final text.
    struct Case
    {
        const char* typed;
        std::vector<std::uint64_t> afterEachKey;
        QString shown;
    };
    const Case cases[] = {
        {"12.5", {1, 12, 12, 125}, QStringLiteral("125")},
        {"12,5", {1, 12, 12, 125}, QStringLiteral("125")},
        {"3.", {3, 3}, QStringLiteral("3")},
        {"1,000", {1, 1, 10, 100, 1000}, QStringLiteral("1000")},
    };
    // The label passed to the body joins each trace, so a failure names the locale it ran in.
    TestSupport::inEitherLocale([&](const std::string& where) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed + where);
            // A fresh calibration and wizard for each case keep one case's typed value from
            // carrying into the next.
            CompensationCalibration record;
            record.channels = dataSet->channelIds();
            CompensationComputationWidget wizard(dataSet.get(), &record);
            wizard.chamberStep()->validateButton()->click();
            auto* edit = wizard.thresholdStep()->lineEditOf(1);
            ASSERT_NE(edit, nullptr);
            // Selecting all first makes the first key replace the computed threshold. "12.5" then
            // stores 1, 12, 12, 125, because the refused point leaves 12.
            edit->selectAll();
            std::vector<std::uint64_t> seen;
            for (const QChar key : QString::fromLatin1(c.typed)) {
                QTest::keyClicks(edit, QString(key));
                seen.push_back(record.thresholds.at(1));
            }
            EXPECT_EQ(seen, c.afterEachKey);
            EXPECT_EQ(edit->text(), c.shown);
            // The plot line ends on the number the edit shows.
            EXPECT_DOUBLE_EQ(wizard.thresholdStep()->plots().at(1)->threshold()->value(), edit->text().toDouble());
        }
    });
}

TEST_F(CompensationWizardTest, TheWizardComputesTheKnownSpilloverAndTheNtcOffset)
{
    // Runs while the wizard dialog is open: validate with the default boxes, compute, and return
    // the dialog's own result.
    dialogs.queueModal([](QDialog& dialog) {
        auto* wizard = dialog.findChild<CompensationComputationWidget*>();
        EXPECT_NE(wizard, nullptr);
        if (wizard == nullptr)
            return int(QDialog::Rejected);
        wizard->chamberStep()->validateButton()->click();
        wizard->thresholdStep()->computeButton()->click();
        return dialog.result();
    });
    // Expect a unit diagonal, 0.1 everywhere off it and a translation of 100 per channel.
    // matrixValue takes the column first, then the row.
    const auto computed = runCompensationWizard(dataSet.get(), nullptr);
    ASSERT_EQ(computed.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column)
            EXPECT_NEAR(computed.matrixValue(column, row), row == column ? 1.0 : 0.1, 1e-3) << row << " " << column;
        EXPECT_NEAR(computed.translation(row), 100.0, 1e-9);
    }
}

TEST_F(CompensationWizardTest, ClosingTheWizardGivesTheIdentity)
{
    // Rejecting without any step still gives a 3 by 3 identity rather than an empty result.
    dialogs.queueModal([](QDialog&) { return int(QDialog::Rejected); });
    const auto computed = runCompensationWizard(dataSet.get(), nullptr);
    EXPECT_TRUE(computed.isIdentity());
    EXPECT_EQ(computed.size(), 3u);
}

TEST_F(CompensationWizardTest, AThresholdThatEmptiesOneSideFailsWithAMessageNotNaN)
{
    dialogs.queueModal([](QDialog& dialog) {
        auto* wizard = dialog.findChild<CompensationComputationWidget*>();
        wizard->chamberStep()->validateButton()->click();
        auto* edit = wizard->thresholdStep()->lineEditOf(0);
        // A threshold of 0 on channel 0 leaves one side of that channel's split empty. Compute
        // must then throw RuntimeError out of runCompensationWizard.
        edit->setText(QStringLiteral("0"));
        emit edit->textEdited(edit->text());
        wizard->thresholdStep()->computeButton()->click();
        return dialog.result();
    });
    EXPECT_THROW(runCompensationWizard(dataSet.get(), nullptr), LibUtils::RuntimeError);
}

TEST_F(CompensationWizardTest, FewerThanThreeChannelsReadNothingBeyondTheList)
{
    // A run with two channels and three chambers: one all-negative chamber and one positive
    // chamber per channel.
    TestSupport::SpilloverRun run;
    run.channels = {0, 1};
    run.chamberTypes = {L"NN", L"PN", L"NP"};
    load(run);
    CompensationComputationWidget wizard(dataSet.get(), &calibration);
    wizard.chamberStep()->validateButton()->click();
    ASSERT_EQ(wizard.currentWidget(), wizard.thresholdStep());
    EXPECT_NE(wizard.thresholdStep()->lineEditOf(1), nullptr);
    // No edit exists past the last channel. shownChannelCount returns its argument for both 1 and
    // 7, not a fixed three.
    EXPECT_EQ(wizard.thresholdStep()->lineEditOf(2), nullptr);
    EXPECT_EQ(CompensationThresholdSelectionWidget::shownChannelCount(1), 1u);
    EXPECT_EQ(CompensationThresholdSelectionWidget::shownChannelCount(7), 7u);
}

} // namespace
} // namespace Korvan::Gui
