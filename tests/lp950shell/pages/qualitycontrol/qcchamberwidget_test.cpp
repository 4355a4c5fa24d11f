/*
 * Checks the quality control chamber panel and its flag widgets on an image run from TestSupport,
 * loaded in SetUp. Flag boxes show the chamber's quality indicators, and reader indicator names
 * are shown in the user's language. The show checkboxes and the legend's population combo decide
 * how many marks the chamber image carries. The exclusion buttons follow their switch, and only
 * the auto and reset contrast buttons are shown. The image waits for the first resize, and channel
 * buttons are rebuilt when a new experiment loads.
 */
#include "pages/analyze/populationcombo.h"
#include "pages/qualitycontrol/qcchamberwidget.h"
#include "pages/qualitycontrol/qualityflaggroupbox.h"
#include "pages/qualitycontrol/qualityflagswidget.h"
#include "shell/startup.h"
#include "visualization/chamberwidgets/chamberwithannotationswidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/imagerunfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetgui/widgets/channelbutton.h"
#include "liblumetgui/widgets/channelselectionwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

using LibLumet::Index;

class QCChamberWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        dataSet.loadExperiment(TestSupport::imageRun());
    }

    // Returns the first child push button whose text matches exactly, or nullptr; the tests
    // dereference it straight away.
    QPushButton* button(const QWidget& parent, const QString& text)
    {
        for (auto* candidate : parent.findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    TestSupport::ScriptedDialogs dialogs;
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

TEST_F(QCChamberWidgetTest, FlagsShowEveryIndicatorButImageSharpnessInNameOrder)
{
    QualityFlagsWidget flags(&dataSet);
    flags.onChamberSelectionChanged({Index(0)});
    // Chamber 0 of the image run yields two boxes, Image Sharpness being left out.
    ASSERT_EQ(flags.flagBoxes().size(), 2);
    EXPECT_EQ(flags.flagBoxes()[0]->title(), "Artifacts");
    EXPECT_EQ(flags.flagBoxes()[0]->score(), "2");
    EXPECT_EQ(flags.flagBoxes()[0]->flag(), "Red");
    // The flag picture is scaled to 30 by 30.
    EXPECT_EQ(flags.flagBoxes()[0]->flagLabel()->pixmap(Qt::ReturnByValue).size(), QSize(30, 30));
    EXPECT_EQ(flags.flagBoxes()[1]->title(), "Droplet Count");

    // An empty selection keeps the boxes of the last chamber.
    flags.onChamberSelectionChanged({});
    // The box count stays at 2 after the empty selection.
    EXPECT_EQ(flags.flagBoxes().size(), 2);
}

TEST_F(QCChamberWidgetTest, TheReaderIndicatorNamesAreShownInTheUsersLanguage)
{
    // The shell resources are set up before translations are installed.
    initShellResources();
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // The interface font is saved here and restored after the block, so the language switch leaves
    // no font change for later tests.
    const QFont interfaceFont = QApplication::font();
    TestSupport::ImageRunOptions options;
    options.indicators = {{{L"Nb Analyzable Droplets", {L"Green", L"15000"}},
                           {L"Nb Saturated Objects", {L"Green", L"2"}},
                           {L"Separability", {L"Yellow", L"0.92"}},
                           {L"Focus", {L"Red", L"1"}}}};
    dataSet.loadExperiment(TestSupport::imageRun(options));
    QStringList titles;
    {
        // The translators stay installed only while this block runs; the titles are read inside
        // it.
        const auto translators = installTranslations(application, QStringLiteral("zh"));
        QualityFlagsWidget flags(&dataSet);
        flags.onChamberSelectionChanged({Index(0)});
        for (const auto* box : flags.flagBoxes())
            titles << box->title();
        ASSERT_EQ(flags.flagBoxes().size(), 4);
        // Box 3 carries the score 0.92 given for Separability in the options.
        EXPECT_EQ(flags.flagBoxes()[3]->score(), "0.92");
    }
    QApplication::setFont(interfaceFont);
    // In the order of the names the reader wrote; a name the reader is not known to write stays.
    EXPECT_EQ(titles, (QStringList{"Focus", QString::fromUtf8("\u53ef\u5206\u6790\u5fae\u6ef4\u6570"),
                                   QString::fromUtf8("\u9971\u548c\u5bf9\u8c61\u6570"),
                                   QString::fromUtf8("\u53ef\u5206\u79bb\u6027")}));
}

TEST_F(QCChamberWidgetTest, UnknownFlagColourShowsNoPicture)
{
    // A box titled "Focus" with 30-pixel flag pictures.
    QualityFlagGroupBox box("Focus", 30);
    // A colour with no picture leaves the label empty; a known colour such as Green sets one.
    box.setFlag("Purple");
    EXPECT_TRUE(box.flagLabel()->pixmap(Qt::ReturnByValue).isNull());
    box.setFlag("Green");
    EXPECT_FALSE(box.flagLabel()->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(QCChamberWidgetTest, ShowAllSwitchesTheThreeKindsOfMarks)
{
    QCChamberWidget panel(&dataSet);
    // The panel is sized and shown before the chamber is chosen, so the image can draw its
    // annotations.
    panel.resize(1000, 700);
    panel.show();
    panel.onChamberSelectionChanged({Index(0)});
    auto* image = panel.chamberImage();
    // Twelve crosses, two artefacts and the four circles of the population the legend chose.
    ASSERT_EQ(image->numberOfAnnotations(), 18);

    auto* showAll = panel.findChild<QCheckBox*>("show_all_annotations");
    auto* artefacts = panel.findChild<QCheckBox*>("show_artifacts");
    ASSERT_NE(showAll, nullptr);
    ASSERT_NE(artefacts, nullptr);
    // Unchecking show-all unchecks all three kinds and clears every mark.
    showAll->setChecked(false);
    for (const char* name : {"show_artifacts", "show_negative_droplets", "show_positive_droplets"})
        EXPECT_FALSE(panel.findChild<QCheckBox*>(name)->isChecked()) << name;
    EXPECT_EQ(image->numberOfAnnotations(), 0);
    // Turning one kind back on shows only its 2 marks and leaves show-all unchecked.
    artefacts->setChecked(true);
    EXPECT_FALSE(showAll->isChecked());
    EXPECT_EQ(image->numberOfAnnotations(), 2);
}

TEST_F(QCChamberWidgetTest, TheLegendsComboCirclesTheDropletsOfTheChosenPopulation)
{
    QCChamberWidget panel(&dataSet);
    panel.resize(1000, 700);
    panel.show();
    panel.onChamberSelectionChanged({Index(0)});
    auto* combo = panel.populationCombo();
    ASSERT_NE(combo, nullptr);
    QGridLayout* grid = nullptr;
    // Finds the grid layout that holds the combo, so its cell can be checked.
    for (auto* candidate : panel.findChildren<QGridLayout*>())
        if (candidate->indexOf(combo) >= 0)
            grid = candidate;
    ASSERT_NE(grid, nullptr);
    // Row 3, column 0 is occupied, and the combo sits below it at row 4, spanning two columns.
    EXPECT_NE(grid->itemAtPosition(3, 0), nullptr);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(combo), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ((std::vector<int>{row, column, rowSpan, columnSpan}), (std::vector<int>{4, 0, 1, 2}));

    // The first population is chosen from the start: its four droplets are circled beside the
    // twelve crosses and two artefacts.
    EXPECT_EQ(combo->comboBox()->currentText(), "P0");
    auto* image = panel.chamberImage();
    EXPECT_EQ(image->numberOfAnnotations(), 18);
    // Clearing the combo removes the four circles: 18 - 4 = 14.
    combo->comboBox()->setCurrentIndex(-1);
    EXPECT_EQ(image->numberOfAnnotations(), 14);
    combo->comboBox()->setCurrentIndex(0);
    EXPECT_EQ(image->numberOfAnnotations(), 18);
    // Hiding the positive droplets hides the circles too.
    panel.findChild<QCheckBox*>("show_positive_droplets")->setChecked(false);
    EXPECT_EQ(image->numberOfAnnotations(), 14);
}

TEST_F(QCChamberWidgetTest, ExclusionButtonsFollowTheirSwitchAndCancelStays)
{
    QCChamberWidget panel(&dataSet);
    panel.setExclusionActionsEnabled(false);
    // Exclude and Restore follow the switch; Cancel stays enabled whatever the switch.
    EXPECT_FALSE(button(panel, "Exclude")->isEnabled());
    EXPECT_FALSE(button(panel, "Restore")->isEnabled());
    EXPECT_TRUE(button(panel, "Cancel")->isEnabled());
    panel.setExclusionActionsEnabled(true);
    EXPECT_TRUE(button(panel, "Exclude")->isEnabled());
}

TEST_F(QCChamberWidgetTest, OnlyAutoAndResetAreOffered)
{
    QCChamberWidget panel(&dataSet);
    panel.resize(1000, 700);
    panel.show();
    auto* automatic = panel.findChild<QPushButton*>("QCChamberWidget_auto_btn");
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->isVisible());
    // Only auto and reset are offered, so the contrast-plus button exists but stays hidden.
    EXPECT_FALSE(panel.findChild<QPushButton*>("QCChamberWidget_contrast_plus")->isVisible());
    panel.onChamberSelectionChanged({Index(0)});
    QTest::mouseClick(automatic, Qt::LeftButton);
    // Clicking auto on a chosen chamber sets channel index 0 to the Auto contrast state.
    EXPECT_EQ(panel.chamberImage()->contrastState(0), LibLumetGui::ImageContrastState::Auto);
}

TEST_F(QCChamberWidgetTest, AChamberChosenBeforeTheFirstResizeIsShownAfterIt)
{
    QCChamberWidget panel(&dataSet);
    panel.onChamberSelectionChanged({Index(1)});
    // Chosen before any resize, the chamber is not drawn yet; it is drawn once the panel is sized
    // and shown.
    EXPECT_TRUE(panel.chamberImage()->shownPixmap().isNull());
    panel.resize(1000, 700);
    panel.show();
    EXPECT_FALSE(panel.chamberImage()->shownPixmap().isNull());
}

TEST_F(QCChamberWidgetTest, NewExperimentReplacesTheChannelButtonsAndToolTipsFollowTheTexts)
{
    QCChamberWidget panel(&dataSet);
    // The default image run gives three channel buttons.
    EXPECT_EQ(panel.findChildren<LibLumetGui::ChannelButton*>().size(), 3);
    TestSupport::ImageRunOptions options;
    options.channels = {1, 3};
    dataSet.loadExperiment(TestSupport::imageRun(options));
    dataSet.triggerExperimentLoadedOrAdded();
    // Flushes deferred deletions so the old buttons are gone before findChildren counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.findChildren<LibLumetGui::ChannelButton*>().size(), 2);
    // The button for channel 2 has the tooltip "Teal (F1)", and that tooltip survives
    // updateChannels.
    auto* teal = panel.findChild<LibLumetGui::ChannelButton*>("ChannelButton2");
    ASSERT_NE(teal, nullptr);
    EXPECT_EQ(teal->toolTip(), "Teal (F1)");
    panel.updateChannels();
    EXPECT_EQ(teal->toolTip(), "Teal (F1)");
}

} // namespace
} // namespace Korvan::Gui
