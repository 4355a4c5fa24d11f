/*
 * Tests CompensationWidget, the page that shows, edits, computes, loads, saves and applies
 * compensation matrices, with no section screen around it. Each load rebuilds a regulated
 * spillover run and a fresh page, running updatePermissions and onExperimentLoaded as a screen
 * would. It then spies on newCompensation, the signal by which the page asks for a compensation to
 * be applied, and applyLastEmitted plays the screen by setting the last emitted value on the data
 * set. ScriptedDialogs answers the dialogs: queued files answer file requests, queued callbacks
 * drive the modal wizard, and messages are recorded for the tests to read.
 */
#include "pages/setup/compensationwidget.h"
#include "pages/setup/compensationchamberselection.h"
#include "pages/setup/compensationcomputationwidget.h"
#include "pages/setup/compensationthresholdselectionwidget.h"
#include "pages/setup/compensationwidget2d.h"
#include "visualization/matrixwidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/decimalcommalocale.h"
#include "support/spilloverfixtures.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

namespace Korvan::Gui {
namespace {

using LibLumet::Compensation;
using LibLumet::CompensationWithName;
using Kind = TestSupport::ScriptedDialogs::Kind;
using Permission = LibElectronicRecords::Permission;

class CompensationWidgetTest : public ::testing::Test
{
protected:
    // Regulated, so that the experiment keeps its audit trail; the user holds both rights unless
    // a test logs another one in.
    CompensationWidgetTest() : stub(true)
    {
        stub.logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", {Permission::AnalyseExperiment, Permission::EditAssay},
                                              L"Analyst"});
    }

    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        qRegisterMetaType<CompensationWithName>();
        // Default run. A test that needs other exposures or channels calls load again with its own
        // run.
        load({});
    }

    void load(TestSupport::SpilloverRun run)
    {
        // The old page goes first so it never outlives the data set it was built on.
        page.reset();
        dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
        // Whatever run a test passes, it is given regulatory data.
        run.records = LibElectronicRecords::RegulatoryData(std::nullopt, {});
        dataSet->loadExperiment(TestSupport::spilloverRun(run));
        page = std::make_unique<CompensationWidget>(dataSet.get());
        page->updatePermissions();
        page->onExperimentLoaded();
        // The spy is made after the load, so it counts only what the test itself triggers. A
        // reload replaces it together with the page.
        spy = std::make_unique<QSignalSpy>(page.get(), &CompensationWidget::newCompensation);
    }

    CompensationWidget2d& area() const { return *page->workArea(); }
    // Unpacks the first argument of the k-th emission, which needs the metatype registered in
    // SetUp.
    CompensationWithName emitted(int k) const { return spy->at(k).at(0).value<CompensationWithName>(); }
    std::vector<std::wstring> audit() const
    {
        std::vector<std::wstring> messages;
        for (const auto& entry : dataSet->experiment().auditTrail())
            messages.push_back(entry.message);
        return messages;
    }
    std::wstring lastAudit() const
    {
        const auto messages = audit();
        return messages.empty() ? std::wstring() : messages.back();
    }
    // The section screen's part: it applies what the page emits.
    void applyLastEmitted() { dataSet->setCompensation(emitted(spy->count() - 1)); }
    // Column first, then row: cell(1, 1) feeds matrixValue(1, 0).
    QDoubleSpinBox* cell(int column, int row) const { return area().matrixWidget()->spinBox(column, row); }

    LibElectronicRecords::Testing::InstalledStub stub;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<CompensationWidget> page;
    std::unique_ptr<QSignalSpy> spy;
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::TempFolder folder;
};

using RegulatedCompensationWidgetTest = CompensationWidgetTest;

TEST_F(CompensationWidgetTest, AfterALoadTheEditorShowsTheAppliedMatrixIdle)
{
    EXPECT_EQ(page->objectName(), QStringLiteral("CompensationWidget"));
    EXPECT_EQ(area().objectName(), QStringLiteral("CompensationWidget2d"));
    // Both names are empty: nothing is being edited and nothing is applied.
    EXPECT_EQ(area().nameLabel()->text(), QStringLiteral("Edited matrix: \nCurrent compensation matrix: "));
    EXPECT_EQ(area().matrixWidget()->dimension(), 3);
    // Idle: the editor is disabled, and Apply and Reset are off because no matrix is applied.
    // Compute stays available.
    EXPECT_FALSE(area().matrixWidget()->isEnabled());
    EXPECT_FALSE(area().applyButton()->isEnabled());
    EXPECT_FALSE(area().resetButton()->isEnabled());
    EXPECT_TRUE(area().computeButton()->isEnabled());
    EXPECT_EQ(area().loadButton()->objectName(), QStringLiteral("load_compensation_matrix_button"));
    // Rows: NTC and the fluorophores; columns: the channel names.
    EXPECT_EQ(area().matrixWidget()->rowHeaderLabels().at(1)->text(), QStringLiteral("F0"));
    EXPECT_EQ(area().matrixWidget()->columnHeaderLabels().at(2)->text(), QStringLiteral("Channel_3"));
    ASSERT_TRUE(area().preview());
    // With nothing applied or edited, the plots preview the identity.
    EXPECT_TRUE(area().preview()->isIdentity());

    // Nine matrix values and then three translations, with a single off-diagonal 0.1.
    const Compensation applied({1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    dataSet->setCompensation({L"m.lmm", applied});
    page->onExperimentLoaded();
    // With a matrix applied and the page told about the load, Reset becomes available, the editor
    // shows that matrix and the label names it.
    EXPECT_TRUE(area().resetButton()->isEnabled());
    EXPECT_FALSE(area().applyButton()->isEnabled());
    EXPECT_EQ(area().matrixWidget()->matrix(), applied);
    EXPECT_EQ(area().nameLabel()->text(), QStringLiteral("Edited matrix: \nCurrent compensation matrix: m.lmm"));
    // Neither load made the page emit anything.
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(CompensationWidgetTest, EditTakesTheAppliedCompensationAwayAndPreviewsTheEditor)
{
    // Edit emits an unnamed 3-channel identity, so the screen drops the applied matrix while the
    // user edits. The edited matrix takes the experiment's name with the .lmm suffix.
    area().editButton()->click();
    ASSERT_EQ(spy->count(), 1);
    EXPECT_TRUE(emitted(0).name.empty());
    EXPECT_TRUE(emitted(0).compensation.isIdentity());
    EXPECT_EQ(emitted(0).compensation.size(), 3u);
    EXPECT_EQ(area().editedMatrixName(), QStringLiteral("E.lmm"));
    EXPECT_TRUE(area().matrixWidget()->isEnabled());
    EXPECT_TRUE(area().applyButton()->isEnabled());
    EXPECT_EQ(lastAudit(), L"Manual edition of the compensation matrix started.");

    // The first change by the user clears the edited name and reaches the preview at once.
    cell(1, 1)->setValue(0.2);
    EXPECT_DOUBLE_EQ(area().preview()->matrixValue(1, 0), 0.2);
    EXPECT_TRUE(area().editedMatrixName().isEmpty());
}

// Key by key, without Enter: the plots preview every complete value as it is typed, with the
// point under every locale. A comma is never read; when editing ends the cell and the preview go
// back to the value the cell had before the typing began, not to what was typed before the comma.
TEST_F(CompensationWidgetTest, ATypedMatrixValueReachesThePreviewBeforeEnter)
{
    struct Case
    {
        const char* typed;
        double whileTyping;
        double afterEditing;
    };
    // Typed text, expected preview while typing, and expected box and preview once editing ends.
    // The cell starts at 0.1.
    const Case cases[] = {
        {"0.25", 0.25, 0.25},
        {"-0.125", -0.125, -0.125},
        {"0,25", 0.0, 0.1},
        {"0.2,5", 0.2, 0.1},
    };
    // Runs the block once per locale, passing a description for the trace.
    TestSupport::inEitherLocale([&](const std::string& where) {
        for (const auto& c : cases) {
            for (const bool byEnter : {true, false}) {
                SCOPED_TRACE(c.typed + where + (byEnter ? ", then Enter" : ", then the focus leaves"));
                // A fresh page for each case and ending, so no state carries over.
                load({});
                area().editButton()->click();
                auto* box = cell(1, 1);
                box->setValue(0.1);
                ASSERT_DOUBLE_EQ(area().preview()->matrixValue(1, 0), 0.1);
                // Selects the whole text so the typed keys replace 0.1.
                box->selectAll();
                QTest::keyClicks(box, QString::fromLatin1(c.typed));
                EXPECT_DOUBLE_EQ(area().preview()->matrixValue(1, 0), c.whileTyping);
                if (byEnter) {
                    QTest::keyClick(box, Qt::Key_Return);
                } else {
                    // The focus-out event is sent straight to the box, so the widget need not be
                    // shown or focused.
                    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
                    QApplication::sendEvent(box, &leaving);
                }
                EXPECT_DOUBLE_EQ(box->value(), c.afterEditing);
                EXPECT_DOUBLE_EQ(area().preview()->matrixValue(1, 0), c.afterEditing);
            }
        }
    });
}

TEST_F(CompensationWidgetTest, ASingularMatrixDisablesApplyAndKeepsThePreview)
{
    area().editButton()->click();
    // With (1, 1) at 1, setting (0, 2) to 1 makes the matrix singular. The page reports it, turns
    // Apply off and keeps the last invertible preview.
    cell(1, 1)->setValue(1);
    const auto kept = *area().preview();
    cell(0, 2)->setValue(1);
    EXPECT_EQ(dialogs.last(Kind::Message).text, QStringLiteral("Singular matrix entered"));
    EXPECT_FALSE(area().applyButton()->isEnabled());
    EXPECT_EQ(*area().preview(), kept);
    // Once 0.5 makes the matrix invertible again, Apply comes back.
    cell(0, 2)->setValue(0.5);
    EXPECT_TRUE(area().applyButton()->isEnabled());
}

TEST_F(CompensationWidgetTest, ComputeIsRefusedWhileACompensationIsAppliedEvenANamedIdentity)
{
    // A named identity still counts as applied, so Compute refuses with a message and opens no
    // wizard.
    dataSet->setCompensation({L"named.lmm", Compensation(3)});
    area().computeButton()->click();
    EXPECT_EQ(dialogs.last(Kind::Message).text, QStringLiteral("Impossible to compute compensation when a matrix is already applied"));
    EXPECT_EQ(dialogs.count(Kind::Modal), 0u);
    // Edit applies the unnamed identity; then the wizard opens.
    area().editButton()->click();
    // Once the unnamed identity is applied, the wizard opens as a modal.
    applyLastEmitted();
    area().computeButton()->click();
    EXPECT_EQ(dialogs.count(Kind::Modal), 1u);
}

TEST_F(CompensationWidgetTest, AClosedWizardChangesNothing)
{
    const auto before = audit();
    // No callback is queued for the wizard. The test expects this to count as closed: nothing
    // emitted, no audit entry, editor still idle.
    area().computeButton()->click();
    EXPECT_EQ(dialogs.count(Kind::Modal), 1u);
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(audit(), before);
    EXPECT_FALSE(area().matrixWidget()->isEnabled());
}

TEST_F(CompensationWidgetTest, AComputedMatrixIsEditedUnderTheExperimentsName)
{
    // Validates the chamber selection and computes with the proposed thresholds, then closes with
    // the dialog's own result.
    dialogs.queueModal([](QDialog& dialog) {
        auto* wizard = dialog.findChild<CompensationComputationWidget*>();
        wizard->chamberStep()->validateButton()->click();
        wizard->thresholdStep()->computeButton()->click();
        return dialog.result();
    });
    area().computeButton()->click();
    EXPECT_EQ(area().editedMatrixName(), QStringLiteral("E.lmm"));
    // The value computed from the spillover run sits near 0.1 at (2, 0), both in the editor and in
    // the preview.
    EXPECT_NEAR(area().matrixWidget()->matrix().matrixValue(2, 0), 0.1, 1e-3);
    EXPECT_NEAR(area().preview()->matrixValue(2, 0), 0.1, 1e-3);
    EXPECT_TRUE(area().applyButton()->isEnabled());
    const auto& last = lastAudit();
    // The audit entry starts with the edited name and then lists the values.
    EXPECT_TRUE(last.starts_with(L"New compensation matrix named E.lmmhas been computed. Values:\n{")) << last.c_str();
}

TEST_F(CompensationWidgetTest, AFailingComputationIsReportedAndChangesNothing)
{
    dialogs.queueModal([](QDialog& dialog) {
        auto* wizard = dialog.findChild<CompensationComputationWidget*>();
        wizard->chamberStep()->validateButton()->click();
        auto* edit = wizard->thresholdStep()->lineEditOf(0);
        // setText does not emit textEdited, so the signal is emitted by hand to make the step take
        // the threshold of 0.
        edit->setText(QStringLiteral("0"));
        emit edit->textEdited(edit->text());
        wizard->thresholdStep()->computeButton()->click();
        return dialog.result();
    });
    area().computeButton()->click();
    // A threshold of 0 makes the computation fail: a message is shown, nothing is emitted and the
    // editor stays idle.
    EXPECT_EQ(dialogs.last(Kind::Message).text, QStringLiteral("Unable to compute compensation"));
    EXPECT_EQ(spy->count(), 0);
    EXPECT_FALSE(area().matrixWidget()->isEnabled());
}

TEST_F(CompensationWidgetTest, ResetAppliesTheIdentityAndWritesItsSentence)
{
    area().editButton()->click();
    cell(1, 1)->setValue(0.3);
    // Reset emits the identity and brings the editor, the preview and the buttons back to idle.
    area().resetButton()->click();
    EXPECT_TRUE(emitted(spy->count() - 1).compensation.isIdentity());
    EXPECT_TRUE(area().matrixWidget()->matrix().isIdentity());
    EXPECT_TRUE(area().preview()->isIdentity());
    EXPECT_FALSE(area().resetButton()->isEnabled());
    EXPECT_FALSE(area().applyButton()->isEnabled());
    EXPECT_FALSE(area().matrixWidget()->isEnabled());
    EXPECT_EQ(lastAudit(), L"The compensation matrix named has ben reset");
}

TEST_F(CompensationWidgetTest, ApplyWithoutANameAsksToSaveAndACancelStillApplies)
{
    area().editButton()->click();
    cell(1, 1)->setValue(0.25);
    // No file is queued, so the save dialog is cancelled. The matrix must still be emitted,
    // unnamed and with its 0.25.
    area().applyButton()->click();
    ASSERT_EQ(dialogs.count(Kind::File), 1u);
    EXPECT_EQ(dialogs.last(Kind::File).file.mode, LibLumetGui::FileRequest::Mode::Save);
    const auto applied = emitted(spy->count() - 1);
    EXPECT_TRUE(applied.name.empty());
    EXPECT_DOUBLE_EQ(applied.compensation.matrixValue(1, 0), 0.25);
    EXPECT_FALSE(area().applyButton()->isEnabled());
    EXPECT_FALSE(area().matrixWidget()->isEnabled());
    // Once applied, the page is idle and previews the identity again.
    EXPECT_TRUE(area().preview()->isIdentity());
    // Idle again: a further Apply has nothing to apply.
    const int count = spy->count();
    // Invoking the slot by name bypasses the disabled button.
    QMetaObject::invokeMethod(&area(), "onApplyCompensation");
    EXPECT_EQ(spy->count(), count);
}

TEST_F(CompensationWidgetTest, SaveAppendsTheSuffixAndNamesWhatIsShown)
{
    area().editButton()->click();
    // Upper-case suffix: the check for .lmm is case-sensitive, so a second suffix is appended.
    const auto upper = QString::fromStdString((folder.path() / "x.LMM").string());
    dialogs.queueFile(upper);
    area().saveButton()->click();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "x.LMM.lmm"));
    // While editing only the edited matrix takes the name.
    EXPECT_EQ(area().editedMatrixName(), QStringLiteral("x.LMM.lmm"));
    EXPECT_TRUE(dataSet->pipeline().compensation().name.empty());

    // Idle: the applied compensation is renamed after the file and the experiment modified.
    area().resetButton()->click();
    applyLastEmitted();
    dataSet->setModified(false);
    dialogs.queueFile(QString::fromStdString((folder.path() / "y.lmm").string()));
    area().saveButton()->click();
    EXPECT_EQ(dataSet->pipeline().compensation().name, L"y.lmm");
    EXPECT_TRUE(dataSet->isModified());
    EXPECT_TRUE(area().editedMatrixName().isEmpty());
    // The proposed name is the experiment's, without the modified mark.
    EXPECT_TRUE(dialogs.last(Kind::File).file.directory.endsWith(QStringLiteral("/E")));
}

TEST_F(CompensationWidgetTest, AFailedSaveIsReportedAndRenamesNothing)
{
    dataSet->setModified(false);
    // The folder does not exist, so writing the file fails.
    dialogs.queueFile(QString::fromStdString((folder.path() / "missing" / "z.lmm").string()));
    area().saveButton()->click();
    // The applied compensation keeps its empty name and the experiment stays unmodified.
    EXPECT_TRUE(dialogs.last(Kind::Message).text.startsWith(QStringLiteral("Unable to save compensation matrix")));
    EXPECT_TRUE(dataSet->pipeline().compensation().name.empty());
    EXPECT_FALSE(dataSet->isModified());
}

TEST_F(CompensationWidgetTest, ALoadedFileIsBroughtToThisExperimentsExposures)
{
    // Saved from an experiment read at 10, 20 and 40 ms.
    const Compensation saved({1, 0.1, 0.2, 0.05, 1, 0.3, 0.01, 0.02, 1, 100, 50, 25});
    const auto path = folder.path() / "matrixA.lmm";
    LibLumet::writeCompensationFile(path.wstring(), saved, {{0, 10}, {1, 20}, {2, 40}});

    TestSupport::SpilloverRun other;
    other.exposures = {20, 20, 20};
    load(other);
    dialogs.queueFile(QString::fromStdString(path.string()));
    area().loadButton()->click();
    // s = e' / e = (2, 1, 0.5): M'(i, j) = M(i, j) s[j] / s[i], t' = t s.
    const double s[] = {2, 1, 0.5};
    const auto shown = area().matrixWidget()->matrix();
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(shown.matrixValue(j, i), saved.matrixValue(j, i) * s[j] / s[i], 1e-6) << i << " " << j;
        EXPECT_NEAR(shown.translation(i), saved.translation(i) * s[i], 1e-6);
    }
    EXPECT_EQ(area().editedMatrixName(), QStringLiteral("matrixA.lmm"));
    EXPECT_EQ(*area().preview(), shown);
    // Loading starts an edit: like Edit, it first emits the identity so the screen drops the
    // applied matrix.
    EXPECT_TRUE(emitted(0).compensation.isIdentity());
    const auto& last = lastAudit();
    const std::wstring expected = L"New compensation has been loaded. Name: matrixA.lmm.\nContent:\n"
        + QString::fromStdString(LibLumet::compensationToJson(shown)).toStdWString();
    EXPECT_EQ(last, expected);
}

TEST_F(CompensationWidgetTest, FilesThatCannotBeLoadedLeaveThePageAsItWas)
{
    const auto malformed = folder.path() / "bad.lmm";
    TestSupport::writeFile(malformed, "{not json");
    const auto otherSize = folder.path() / "two.lmm";
    // Six values: a 2-channel matrix and its two translations, which do not fit this 3-channel
    // run.
    LibLumet::writeCompensationFile(otherSize.wstring(), Compensation({1, 0.1, 0, 1, 0, 0}), {{0, 10}, {1, 20}});
    const auto singular = folder.path() / "singular.lmm";
    // An all-ones rotation is singular.
    TestSupport::writeFile(singular, R"({"rotation":[1,1,1,1,1,1,1,1,1],"translation":[0,0,0]})");
    for (const auto& path : {malformed, otherSize, singular}) {
        dialogs.queueFile(QString::fromStdString(path.string()));
        area().loadButton()->click();
        EXPECT_EQ(dialogs.last(Kind::Message).text, QStringLiteral("Unable to load compensation matrix")) << path;
    }
    // None of the three files changed the page: nothing emitted, editor idle, no edited name.
    EXPECT_EQ(spy->count(), 0);
    EXPECT_FALSE(area().matrixWidget()->isEnabled());
    EXPECT_TRUE(area().editedMatrixName().isEmpty());
}

TEST_F(CompensationWidgetTest, ANewAppliedCompensationIsShownIdle)
{
    area().editButton()->click();
    const Compensation applied({1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // Filling the editor is not an edit of the user's: no preview per changed box.
    QSignalSpy edited(&area(), &CompensationWidget2d::compensationEdited);
    // A newly applied compensation arriving during an edit ends the edit. The editor shows that
    // matrix idle, previews the identity and clears the edited name.
    page->onNewCompensation({L"m.lmm", applied});
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(area().matrixWidget()->matrix(), applied);
    EXPECT_FALSE(area().matrixWidget()->isEnabled());
    EXPECT_FALSE(area().applyButton()->isEnabled());
    EXPECT_TRUE(area().preview()->isIdentity());
    EXPECT_TRUE(area().editedMatrixName().isEmpty());
}

TEST_F(CompensationWidgetTest, ADroppedFileIsEditedUnderItsName)
{
    const Compensation dropped({1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // A dropped matrix is edited, not applied. Its name gets the suffix, the preview shows it and
    // Apply becomes available.
    page->onLoadCompensation({L"dropped", dropped});
    EXPECT_EQ(area().editedMatrixName(), QStringLiteral("dropped.lmm"));
    EXPECT_EQ(*area().preview(), dropped);
    EXPECT_TRUE(area().applyButton()->isEnabled());
    // One that does not fit the channels is refused.
    page->onLoadCompensation({L"two", Compensation({1, 0.1, 0, 1, 0, 0})});
    EXPECT_EQ(dialogs.last(Kind::Message).text, QStringLiteral("Unable to load compensation matrix"));
}

TEST_F(RegulatedCompensationWidgetTest, EditAssayGatesTheButtonsAndTheHandlers)
{
    // A user without the right to edit the assay: every matrix button is off.
    stub.logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", {Permission::AnalyseExperiment}, L"Analyst"});
    page->updatePermissions();
    for (auto* button : {area().loadButton(), area().saveButton(), area().editButton(), area().resetButton(), area().applyButton()})
        EXPECT_FALSE(button->isEnabled());
    // Compute sits inside the disabled box.
    EXPECT_FALSE(area().computeButton()->isEnabled());
    // Called around the disabled buttons, as a drop or the automation would.
    QMetaObject::invokeMethod(&area(), "onEditClicked");
    // Neither the handlers nor the drop may emit or open the wizard without that right.
    page->onLoadCompensation({L"dropped", Compensation({1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})});
    QMetaObject::invokeMethod(&area(), "onComputeClicked");
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(dialogs.count(Kind::Modal), 0u);

    // The right to edit the assay alone turns Edit and Compute back on.
    stub.logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", {Permission::EditAssay}, L"Analyst"});
    page->updatePermissions();
    EXPECT_TRUE(area().editButton()->isEnabled());
    EXPECT_TRUE(area().computeButton()->isEnabled());
    // Analysing stays allowed on an unsigned experiment: Compute needs both rights.
    QMetaObject::invokeMethod(&area(), "onComputeClicked");
    EXPECT_EQ(dialogs.count(Kind::Modal), 1u);
}

} // namespace
} // namespace Korvan::Gui
