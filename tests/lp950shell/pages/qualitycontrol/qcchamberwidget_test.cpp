#include "pages/qualitycontrol/qcchamberwidget.h"
#include "pages/qualitycontrol/qualityflaggroupbox.h"
#include "pages/qualitycontrol/qualityflagswidget.h"
#include "visualization/chamberwidgets/chamberwithannotationswidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/imagerunfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetgui/widgets/channelbutton.h"
#include "liblumetgui/widgets/channelselectionwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QCheckBox>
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
    ASSERT_EQ(flags.flagBoxes().size(), 2);
    EXPECT_EQ(flags.flagBoxes()[0]->title(), "Artifacts");
    EXPECT_EQ(flags.flagBoxes()[0]->score(), "2");
    EXPECT_EQ(flags.flagBoxes()[0]->flag(), "Red");
    EXPECT_EQ(flags.flagBoxes()[0]->flagLabel()->pixmap(Qt::ReturnByValue).size(), QSize(30, 30));
    EXPECT_EQ(flags.flagBoxes()[1]->title(), "Droplet Count");

    // An empty selection keeps the boxes of the last chamber.
    flags.onChamberSelectionChanged({});
    EXPECT_EQ(flags.flagBoxes().size(), 2);
}

TEST_F(QCChamberWidgetTest, UnknownFlagColourShowsNoPicture)
{
    QualityFlagGroupBox box("Focus", 30);
    box.setFlag("Purple");
    EXPECT_TRUE(box.flagLabel()->pixmap(Qt::ReturnByValue).isNull());
    box.setFlag("Green");
    EXPECT_FALSE(box.flagLabel()->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(QCChamberWidgetTest, ShowAllSwitchesTheThreeKindsOfMarks)
{
    QCChamberWidget panel(&dataSet);
    panel.resize(1000, 700);
    panel.show();
    panel.onChamberSelectionChanged({Index(0)});
    auto* image = panel.chamberImage();
    ASSERT_EQ(image->numberOfAnnotations(), 14);

    auto* showAll = panel.findChild<QCheckBox*>("show_all_annotations");
    auto* artefacts = panel.findChild<QCheckBox*>("show_artifacts");
    ASSERT_NE(showAll, nullptr);
    ASSERT_NE(artefacts, nullptr);
    showAll->setChecked(false);
    for (const char* name : {"show_artifacts", "show_negative_droplets", "show_positive_droplets"})
        EXPECT_FALSE(panel.findChild<QCheckBox*>(name)->isChecked()) << name;
    EXPECT_EQ(image->numberOfAnnotations(), 0);
    artefacts->setChecked(true);
    EXPECT_FALSE(showAll->isChecked());
    EXPECT_EQ(image->numberOfAnnotations(), 2);
}

TEST_F(QCChamberWidgetTest, ExclusionButtonsFollowTheirSwitchAndCancelStays)
{
    QCChamberWidget panel(&dataSet);
    panel.setExclusionActionsEnabled(false);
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
    EXPECT_FALSE(panel.findChild<QPushButton*>("QCChamberWidget_contrast_plus")->isVisible());
    panel.onChamberSelectionChanged({Index(0)});
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_EQ(panel.chamberImage()->contrastState(0), LibLumetGui::ImageContrastState::Auto);
}

TEST_F(QCChamberWidgetTest, AChamberChosenBeforeTheFirstResizeIsShownAfterIt)
{
    QCChamberWidget panel(&dataSet);
    panel.onChamberSelectionChanged({Index(1)});
    EXPECT_TRUE(panel.chamberImage()->shownPixmap().isNull());
    panel.resize(1000, 700);
    panel.show();
    EXPECT_FALSE(panel.chamberImage()->shownPixmap().isNull());
}

TEST_F(QCChamberWidgetTest, NewExperimentReplacesTheChannelButtonsAndToolTipsFollowTheTexts)
{
    QCChamberWidget panel(&dataSet);
    EXPECT_EQ(panel.findChildren<LibLumetGui::ChannelButton*>().size(), 3);
    TestSupport::ImageRunOptions options;
    options.channels = {1, 3};
    dataSet.loadExperiment(TestSupport::imageRun(options));
    dataSet.triggerExperimentLoadedOrAdded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.findChildren<LibLumetGui::ChannelButton*>().size(), 2);
    auto* teal = panel.findChild<LibLumetGui::ChannelButton*>("ChannelButton2");
    ASSERT_NE(teal, nullptr);
    EXPECT_EQ(teal->toolTip(), "Teal (F1)");
    panel.updateChannels();
    EXPECT_EQ(teal->toolTip(), "Teal (F1)");
}

} // namespace
} // namespace Korvan::Gui
