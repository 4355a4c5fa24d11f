/*
 * Drives the post-processing setup page. It covers the kind radio buttons, the settings box with
 * its population list, target table and linkage editor, the apply and reset buttons, and the
 * editor delegates for the target columns. The fixture logs in a stub analyst and loads a
 * four-chamber run, then builds the page lazily through page(), so a test can load other data
 * first. Each choice on the page updates the data set's temporary post processor and appends audit
 * messages. Apply checks that processor and runs one heavy task that makes it the applied one.
 * dialogs counts the message boxes the page raises.
 */
#include "pages/postprocessing/cnrefdelegate.h"
#include "pages/postprocessing/checkboxlist.h"
#include "pages/postprocessing/postproclinkageanalysisedition.h"
#include "pages/postprocessing/postprocsetup.h"
#include "pages/postprocessing/postprocsetupselectiontable.h"
#include "pages/postprocessing/postprocsetupsettings.h"
#include "pages/postprocessing/postprocsetuptypes.h"
#include "pages/postprocessing/referencelistdelegate.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/polygons.h"

#include "libelectronicrecords/signature.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::Gui {
namespace {

namespace PP = LibLumetQt::PostProcessors;
namespace Records = LibElectronicRecords;
using Kind = TestSupport::ScriptedDialogs::Kind;

// Four chambers over channels 0, 2 and 4 (named Channel_1, Channel_3, Channel_5) with populations
// A, B, C and D, in an experiment that keeps an audit trail; the regulated edition.
class PostProcSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A widget application must exist before any widget is built.
        TestSupport::ensureWidgetApplication();
        stub.logIn(Records::User{L"erin", L"Erin Analyst", {}, L"Analyst"});
        load(true, false);
    }

    void load(bool withPopulations, bool isSigned)
    {
        // The same chamber pattern is used for all four chambers.
        const TestSupport::PatternChamber chamber{{{0, 20}, {1, 10}, {2, 8}, {3, 5}, {7, 4}}, std::nullopt, 1.0};
        std::vector<LibLumetQt::Population::Population> populations;
        if (withPopulations) {
            // Population indexes 0 to 3 are A to D. Row 2 of the population list is C, and
            // reference index lists such as {0, 2} read back as "A, C".
            populations = {LibLumetQt::Population::Population({1}, "A", Qt::red), LibLumetQt::Population::Population({2}, "B", Qt::blue),
                           LibLumetQt::Population::Population({3}, "C", Qt::green),
                           LibLumetQt::Population::Population({7}, "D", Qt::black)};
        }
        std::optional<Records::Signature> signature;
        // A signed run leaves the page disabled, as the signed test below shows.
        if (isSigned)
            signature = Records::Signature{L"bob", 1700000005000, L"Approved"};
        dataSet.loadExperiment(TestSupport::patternRun({chamber, chamber, chamber, chamber}, {0, 2, 4}, populations,
                                                       Records::RegulatoryData(signature, {})));
        // Announces the load to listeners of the data set, including a page that already exists.
        dataSet.triggerExperimentLoadedOrAdded();
    }

    // Returns the audit messages from index first onward. Tests take auditCount() before an action
    // and read only what that action added.
    std::vector<std::wstring> auditSince(std::size_t first) const
    {
        std::vector<std::wstring> messages;
        const auto trail = dataSet.experiment().auditTrail();
        for (std::size_t i = first; i < trail.size(); ++i)
            messages.push_back(trail[i].message);
        return messages;
    }
    std::size_t auditCount() const { return dataSet.experiment().auditTrail().size(); }

    PostProcSetup& page()
    {
        // The page is built on first use and rebuilt after m_page.reset(), so it reads whatever
        // run load() put in place.
        if (!m_page)
            m_page = std::make_unique<PostProcSetup>(&dataSet);
        return *m_page;
    }
    // Radio kinds as the tests use them: 0 none, 1 CNV, 2 MAF, 3 GEX, 4 linkage analysis.
    QRadioButton* radio(int kind) { return page().typesBox()->radioButton(kind); }
    void addTarget(int population)
    {
        auto* list = page().settingsBox()->populationList();
        // Column 1 of the population list is selected; its row is the population index, so
        // addTarget(2) adds C.
        list->setCurrentIndex(list->model()->index(population, 1));
        page().findChild<QPushButton*>(QStringLiteral("pp_add_pop_button"))->click();
    }

    Records::Testing::InstalledStub stub{true};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    TestSupport::ScriptedDialogs dialogs;
    // Declared last, so it is destroyed first, before the dataSet it points to.
    std::unique_ptr<PostProcSetup> m_page;
};

TEST_F(PostProcSetupTest, ChoosingCnvWritesItsSentencesInOrderAndResetRestores)
{
    page();
    // A new page starts on kind 0 with apply disabled.
    EXPECT_TRUE(radio(0)->isChecked());
    page().show();
    EXPECT_FALSE(page().applyButton()->isEnabled());
    const auto before = auditCount();
    radio(1)->click();
    // One click yields three entries: the selection sentence twice, around the mode sentence.
    EXPECT_EQ(auditSince(before), (std::vector<std::wstring>{L"Cnv post processing type has been selected",
                                                              L"Post-Processing mode set to CNV",
                                                              L"Cnv post processing type has been selected"}));
    EXPECT_TRUE(radio(1)->isChecked());
    EXPECT_TRUE(page().applyButton()->isEnabled());
    EXPECT_TRUE(page().resetButton()->isEnabled());
    // CNV uses page 1 of the settings stack.
    EXPECT_EQ(page().settingsBox()->pages()->currentIndex(), 1);

    const auto beforeReset = auditCount();
    page().resetButton()->click();
    // Reset puts the temporary processor back to None and records the cancel sentence last.
    EXPECT_TRUE(std::holds_alternative<PP::None>(dataSet.temporaryPostProcessor()));
    EXPECT_TRUE(radio(0)->isChecked());
    EXPECT_FALSE(page().applyButton()->isEnabled());
    EXPECT_FALSE(page().resetButton()->isEnabled());
    const auto messages = auditSince(beforeReset);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), L"The user cancelled the changes on the post processing configuration");
}

TEST_F(PostProcSetupTest, HelpAndFormulaFollowTheKind)
{
    radio(3)->click();
    EXPECT_TRUE(page().typesBox()->helpLabel()->text().startsWith(QStringLiteral("Gene EXpression (GEX)")));
    // GEX shows a formula picture; None hides the formula label.
    EXPECT_FALSE(page().typesBox()->formulaLabel()->pixmap(Qt::ReturnByValue).isNull());
    radio(0)->click();
    EXPECT_TRUE(page().typesBox()->helpLabel()->text().startsWith(QStringLiteral("No post processing defined.")));
    EXPECT_TRUE(page().typesBox()->formulaLabel()->isHidden());
}

TEST_F(PostProcSetupTest, LinkageUnderPolygonZoningFallsBackToNone)
{
    dataSet.resetZoning(LibLumetQt::Zoning::Polygons({0, 2, 4}, dataSet.chamberCount(), true));
    // CNV is chosen first, so the fallback below is shown to go to None, not back to the previous
    // kind.
    radio(1)->click();
    radio(4)->click();
    ASSERT_EQ(dialogs.count(Kind::Message), 1u);
    EXPECT_EQ(dialogs.last(Kind::Message).text,
              QStringLiteral("Impossible to perform a linkage analysis when using polygons, please review the zoning parameters."));
    EXPECT_TRUE(radio(0)->isChecked());
    EXPECT_TRUE(std::holds_alternative<PP::None>(dataSet.temporaryPostProcessor()));
}

TEST_F(PostProcSetupTest, ApplyRefusalsShowTheirTextAndStartNoTask)
{
    QSignalSpy started(&page(), &PostProcSetup::heavyProcessingStarted);
    radio(1)->click();
    page().applyButton()->click();
    ASSERT_EQ(dialogs.count(Kind::Message), 1u);
    // The refusal box carries no button style.
    EXPECT_TRUE(dialogs.last(Kind::Message).message.buttonStyle.isEmpty());
    // The page's text must equal the error that checkPostProcessor returns for a CNV with no
    // targets, given the population count and channel ids.
    const auto expected = PP::checkPostProcessor(dataSet.temporaryPostProcessor(), {dataSet.populationCount(), dataSet.channelIds()});
    ASSERT_FALSE(expected);
    EXPECT_EQ(dialogs.last(Kind::Message).text, QString::fromStdWString(expected.error()));
    // A refusal leaves the chosen CNV in place.
    EXPECT_TRUE(std::holds_alternative<PP::Cnv>(dataSet.temporaryPostProcessor()));

    // The page is rebuilt so that it reads the run loaded without populations.
    m_page.reset();
    load(false, false);
    radio(1)->click();
    page().applyButton()->click();
    ASSERT_EQ(dialogs.count(Kind::Message), 2u);
    EXPECT_EQ(dialogs.last(Kind::Message).text,
              QStringLiteral("No population detected in the experiment, it is not possible to apply any change"));
    EXPECT_EQ(started.count(), 0);
}

TEST_F(PostProcSetupTest, ApplyRunsOneTaskAndAuditsOnce)
{
    radio(1)->click();
    addTarget(1);
    QSignalSpy started(&page(), &PostProcSetup::heavyProcessingStarted);
    QSignalSpy finished(&page(), &PostProcSetup::heavyProcessingFinished);
    const auto before = auditCount();
    page().applyButton()->click();
    // waitForApply blocks until the task ends; processEvents then runs pending events before the
    // spies are counted.
    page().waitForApply();
    QCoreApplication::processEvents();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(dialogs.count(Kind::Message), 0u);
    // After apply, the applied processor equals the temporary one and apply turns off again.
    EXPECT_EQ(dataSet.postProcessorManager().appliedPostProcessor(), dataSet.postProcessorManager().temporaryPostProcessor());
    const auto messages = auditSince(before);
    // The apply sentence must appear exactly once in everything the click added.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), L"The user applied the changes on the post processing"), 1);
    EXPECT_FALSE(page().applyButton()->isEnabled());
}

TEST_F(PostProcSetupTest, LinkageApplyCreatesTheCombinationPopulations)
{
    radio(4)->click();
    const auto& combos = page().settingsBox()->linkageEditor()->comboBoxes();
    ASSERT_EQ(combos.size(), 3u);
    // Combo index 1 is channel 0 and index 2 is channel 2, so these choices give channels {0, 2}.
    combos[0]->setCurrentIndex(1);
    combos[1]->setCurrentIndex(2);
    const std::size_t populations = dataSet.populationCount();
    page().applyButton()->click();
    page().waitForApply();
    // The new combination populations raise the population count.
    EXPECT_GT(dataSet.populationCount(), populations);
    EXPECT_EQ(std::get<PP::LinkageAnalysis>(dataSet.postProcessorManager().appliedPostProcessor()).channels,
              (std::vector<std::uint64_t>{0, 2}));
}

TEST_F(PostProcSetupTest, LinkageCombosGiveTheChannelsInComboOrder)
{
    radio(4)->click();
    const auto& combos = page().settingsBox()->linkageEditor()->comboBoxes();
    ASSERT_EQ(combos.size(), 3u);
    EXPECT_EQ(combos[0]->itemText(0), QStringLiteral("None"));
    const auto before = auditCount();
    combos[1]->setCurrentIndex(2);
    combos[2]->setCurrentIndex(1);
    // The first combo stays on None and is skipped; the others keep combo order: channel 2, then
    // channel 0.
    EXPECT_EQ(std::get<PP::LinkageAnalysis>(dataSet.temporaryPostProcessor()).channels, (std::vector<std::uint64_t>{2, 0}));
    const auto messages = auditSince(before);
    ASSERT_EQ(messages.size(), 2u);
    // Channel ids are named one higher, so 2 and 0 read as Channel_3 and Channel_1.
    EXPECT_EQ(messages[1], L"Post processing linkage analysis channels have been set to: Channel_3, Channel_1");

    // The same channel twice is accepted here and refused at APPLY.
    combos[0]->setCurrentIndex(2);
    // The duplicate channel 2 is stored as chosen and only refused at APPLY.
    EXPECT_EQ(std::get<PP::LinkageAnalysis>(dataSet.temporaryPostProcessor()).channels, (std::vector<std::uint64_t>{2, 2, 0}));
    QSignalSpy started(&page(), &PostProcSetup::heavyProcessingStarted);
    page().applyButton()->click();
    EXPECT_EQ(dialogs.count(Kind::Message), 1u);
    EXPECT_EQ(started.count(), 0);
}

TEST_F(PostProcSetupTest, ColumnsFollowTheKind)
{
    auto* table = page().settingsBox()->targetTable()->view();
    struct Case
    {
        int kind;
        bool reference;
        bool cnRef;
        bool references;
    };
    // Column 2 is the single reference, column 3 the cn ref, and column 4 the reference list. CNV
    // shows 2 and 3, MAF only 2, and GEX only 4.
    for (const Case& c : {Case{1, true, true, false}, Case{2, true, false, false}, Case{3, false, false, true}}) {
        radio(c.kind)->click();
        EXPECT_EQ(!table->isColumnHidden(2), c.reference) << c.kind;
        EXPECT_EQ(!table->isColumnHidden(3), c.cnRef) << c.kind;
        EXPECT_EQ(!table->isColumnHidden(4), c.references) << c.kind;
    }
    // Only column 2's header text is checked.
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Reference"));
}

TEST_F(PostProcSetupTest, AddingAndRemovingTargetsAreAudited)
{
    radio(2)->click();
    auto before = auditCount();
    addTarget(2);
    // addTarget(2) selects row 2 of the population list, which is population C.
    EXPECT_EQ(auditSince(before), (std::vector<std::wstring>{L"Target C has been added in post processing selection"}));
    addTarget(1);
    auto* table = page().settingsBox()->targetTable()->view();
    // Row 0 of the target table is C, the first target added; the audit names it as row 1.
    table->setCurrentIndex(table->model()->index(0, 1));
    before = auditCount();
    page().findChild<QPushButton*>(QStringLiteral("pp_remove_button"))->click();
    EXPECT_EQ(auditSince(before), (std::vector<std::wstring>{L"The user removed the target 'C', row 1 from post processing"}));
    // B is the one target left.
    EXPECT_EQ(std::get<PP::Maf>(dataSet.temporaryPostProcessor()).targets.size(), 1u);

    // Without a current row nothing changes, but the buttons are refreshed.
    page().settingsBox()->populationList()->setCurrentIndex({});
    QSignalSpy changed(page().settingsBox(), &PostProcSetupSettings::settingsChanged);
    before = auditCount();
    page().findChild<QPushButton*>(QStringLiteral("pp_add_pop_button"))->click();
    EXPECT_EQ(auditCount(), before);
    // settingsChanged is still emitted once, so the buttons refresh even though nothing was added.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PostProcSetupTest, SameReferenceGivesEveryTargetTheFirstReference)
{
    radio(1)->click();
    addTarget(1);
    addTarget(2);
    addTarget(3);
    auto& cnv = std::get<PP::Cnv>(dataSet.temporaryPostProcessor());
    // The first target, B, gets D (index 3) as its reference; the radio must then copy D to all
    // three targets.
    cnv.setReference(0, LibLumetQt::Population::Index(3));
    page().findChild<QRadioButton*>(QStringLiteral("pp_same_reference_radio"))->click();
    for (const auto& target : std::get<PP::Cnv>(dataSet.temporaryPostProcessor()).targets)
        EXPECT_EQ(target.reference, LibLumetQt::Population::Index(3));
}

TEST_F(PostProcSetupTest, WithoutTheAnalysisRightThePageAndItsHandlersRefuse)
{
    // The signed run stands for a user without the right to change the analysis; the page is
    // disabled.
    load(true, true);
    page().show();
    EXPECT_FALSE(page().isEnabled());
    // Emitting clicked directly bypasses the disabled widget, so this checks that the handlers
    // themselves refuse.
    emit radio(1)->clicked();
    EXPECT_TRUE(std::holds_alternative<PP::None>(dataSet.temporaryPostProcessor()));
    QSignalSpy started(&page(), &PostProcSetup::heavyProcessingStarted);
    emit page().applyButton()->clicked();
    EXPECT_EQ(started.count(), 0);
}

TEST(CnRefValidatorTest, AcceptsDecimalsWithPointOrCommaAndNothing)
{
    QRegularExpressionValidator validator(QRegularExpression(PostProcessingEditionDelegates::CnRefDelegate::pattern()));
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // A comma or a point is accepted as the decimal sign, as are a missing integer part and empty
    // text. Signs, letters, two separators or a doubled point are refused.
    for (const Case& c : {Case{"2,5", true}, Case{"2.5", true}, Case{",5", true}, Case{"", true}, Case{"12", true},
                          Case{"-", false}, Case{"a", false}, Case{"2.5,1", false}, Case{"2..5", false}}) {
        QString text = QString::fromLatin1(c.text);
        int position = 0;
        // Only Acceptable counts; Intermediate is treated as refused.
        const bool accepted = validator.validate(text, position) == QValidator::Acceptable;
        EXPECT_EQ(accepted, c.accepted) << c.text;
    }
}

TEST_F(PostProcSetupTest, CnRefReachesTheModelAsTyped)
{
    radio(1)->click();
    addTarget(1);
    PostProcessingEditionDelegates::CnRefDelegate delegate;
    auto* model = dataSet.targetListModel();
    QWidget parent;
    // Column 3 is the cn ref column of the first target.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, {}, model->index(0, 3)));
    static_cast<QLineEdit*>(editor.get())->setText(QStringLiteral("2,5"));
    delegate.setModelData(editor.get(), model, model->index(0, 3));
    // The comma decimal "2,5" reaches the model as 2.5.
    EXPECT_EQ(std::get<PP::Cnv>(dataSet.temporaryPostProcessor()).targets[0].cn_ref, 2.5);
}

TEST_F(PostProcSetupTest, ReferenceListShowsNamesAndTicksItsReferences)
{
    PostProcessingEditionDelegates::ReferenceListDelegate delegate(&dataSet);
    // An empty list shows "None", and indexes are shown as population names joined by ", ".
    EXPECT_EQ(delegate.displayText(QVariantList{}, {}), QStringLiteral("None"));
    EXPECT_EQ(delegate.displayText(QVariantList{QVariant::fromValue<qulonglong>(0), QVariant::fromValue<qulonglong>(2)}, {}),
              QStringLiteral("A, C"));

    QStandardItemModel model(1, 5);
    model.setData(model.index(0, 4), QVariantList{QVariant::fromValue<qulonglong>(1), QVariant::fromValue<qulonglong>(3),
                                                   QVariant::fromValue<qulonglong>(9)});
    QWidget parent;
    // Column 4 holds the reference index list {1, 3, 9}.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, {}, model.index(0, 4)));
    delegate.setEditorData(editor.get(), model.index(0, 4));
    const auto& boxes = static_cast<PostProcessingEditionDelegates::CheckBoxList*>(editor.get())->boxes();
    // One box per population, four in all. Index 9 has no box, so only boxes 1 and 3 end up
    // ticked.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_FALSE(boxes[2]->isChecked());
    EXPECT_TRUE(boxes[3]->isChecked());
}

} // namespace
} // namespace Korvan::Gui
