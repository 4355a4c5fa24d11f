/*
 * Tests the channel selection row, the round channel button, descriptors built from a loaded
 * experiment, and the contrast and brightness button panel. The row makes one button per
 * descriptor in an exclusive group. Each button's object name comes from the channel id, its group
 * id is its position in the list, and its click signal carries the channel id. Panel button names
 * are prefixed with the parent's object name. The auto and reset text buttons mirror the contrast
 * state, and the step buttons emit their signals and clear both checks.
 */
#include "liblumetgui/widgets/channelbutton.h"
#include "liblumetgui/widgets/channeldescriptor.h"
#include "liblumetgui/widgets/channelselectionwidget.h"
#include "liblumetgui/widgets/contrastadjustmentbuttons.h"

#include "guisupport/widgetapplication.h"
#include "support/imagerunfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace Korvan::LibLumetGui {
namespace {

// Builds red descriptors labelled "label N" with channel id N, in the order given, so tests can
// use ids that are not contiguous.
QList<ChannelDescriptor> descriptorsOf(std::initializer_list<std::size_t> ids)
{
    QList<ChannelDescriptor> descriptors;
    for (const auto id : ids)
        descriptors.append({QColor(Qt::red), QStringLiteral("label %1").arg(id), id});
    return descriptors;
}

class ChannelButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }
};

TEST_F(ChannelButtonsTest, OneButtonPerChannelNamedAfterItsId)
{
    ChannelSelectionWidget row(descriptorsOf({0, 2, 5}));
    QSignalSpy changed(&row, &ChannelSelectionWidget::channelChanged);
    // Object names use the channel id plus one (0 gives ChannelButton1, 2 gives ChannelButton3, 5
    // gives ChannelButton6), while the group id is the position 0, 1, 2.
    const std::vector<std::pair<QString, int>> expected{{"ChannelButton1", 0}, {"ChannelButton3", 1}, {"ChannelButton6", 2}};
    for (const auto& [name, id] : expected) {
        auto* button = row.findChild<ChannelButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_EQ(row.buttonGroup()->id(button), id);
        // Only the first button starts checked.
        EXPECT_EQ(button->isChecked(), id == 0);
    }
    auto* third = row.findChild<ChannelButton*>("ChannelButton6");
    QTest::mouseClick(third, Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the channel id 5, not the group position 2.
    EXPECT_EQ(changed.front().front().toInt(), 5);
    EXPECT_TRUE(third->isChecked());
    // Checking the third button unchecks the first, so at most one button in the row is checked.
    EXPECT_FALSE(row.findChild<ChannelButton*>("ChannelButton1")->isChecked());
}

TEST_F(ChannelButtonsTest, EmptyListGivesAnEmptyRow)
{
    // An empty list gives a row with no buttons and a null checkedButton, so nothing is selected.
    ChannelSelectionWidget row({});
    EXPECT_TRUE(row.buttonGroup()->buttons().isEmpty());
    EXPECT_EQ(row.buttonGroup()->checkedButton(), nullptr);
}

TEST_F(ChannelButtonsTest, ToolTipsChangeOnlyForAListOfTheSameLength)
{
    ChannelSelectionWidget row(descriptorsOf({0, 2}));
    auto changed = descriptorsOf({0, 2});
    changed[1].label = "Green (ROX)";
    // A three-entry list against a two-button row is ignored, and the tooltips keep their old
    // text.
    row.updateToolTips(descriptorsOf({0, 2, 4}));
    EXPECT_EQ(row.buttonGroup()->button(1)->toolTip(), "label 2");
    // The list has the same length as the row, so each button takes the label at its position.
    row.updateToolTips(changed);
    EXPECT_EQ(row.buttonGroup()->button(1)->toolTip(), "Green (ROX)");
}

TEST_F(ChannelButtonsTest, ButtonPaintsADiscOfTheChannelColour)
{
    ChannelButton button(QColor(0, 0, 255));
    EXPECT_EQ(button.sizeHint(), QSize(32, 32));
    button.resize(32, 32);
    const QImage picture = button.grab().toImage();
    // Radius (int)(0.3 × 32) = 9 around (16, 16).
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(0, 0, 255));
    // These points are 7 pixels from the centre, inside the radius of 9.
    EXPECT_EQ(picture.pixelColor(16, 9), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(23, 16), QColor(0, 0, 255));
    // These points are 11 pixels from the centre, outside the disc.
    EXPECT_NE(picture.pixelColor(16, 5), QColor(0, 0, 255));
    EXPECT_NE(picture.pixelColor(27, 16), QColor(0, 0, 255));
}

TEST_F(ChannelButtonsTest, DescriptorsOfAnExperiment)
{
    const LibElectronicRecords::Testing::InstalledStub stub(false);
    LibLumetQt::Data::ExperimentDataSet dataSet;
    TestSupport::ImageRunOptions options;
    // With the channels 0, 2 and 5, the descriptors keep the fixture's order and the real channel
    // ids, and the labels carry the channel number, as in F0 and F5.
    options.channels = {0, 2, 5};
    dataSet.loadExperiment(TestSupport::imageRun(options));
    const auto descriptors = channelDescriptors(dataSet);
    ASSERT_EQ(descriptors.size(), 3);
    EXPECT_EQ(descriptors[0].label, "Blue (F0)");
    EXPECT_EQ(descriptors[2].label, "Infra-Red (F5)");
    EXPECT_EQ(descriptors[2].channelId, 5u);
    EXPECT_EQ(descriptors[1].color, QColor("#00ff00"));
}

class ContrastButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        parent = std::make_unique<QWidget>();
        // Button object names are built from this name, as in Panel_reset_btn, and find depends on
        // it.
        parent->setObjectName("Panel");
        buttons = new ContrastAdjustmentButtons(true, parent.get(), false);
    }

    // findChild searches all descendants by default, so it finds buttons in nested layouts. It
    // returns null when no object has the name.
    QPushButton* find(const char* name) const { return parent->findChild<QPushButton*>(name); }

    std::unique_ptr<QWidget> parent;
    ContrastAdjustmentButtons* buttons = nullptr;
};

TEST_F(ContrastButtonsTest, ResetStartsCheckedAndStaysCheckedWhenClickedAgain)
{
    auto* reset = find("Panel_reset_btn");
    auto* automatic = find("Panel_auto_btn");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(reset->isChecked());
    EXPECT_FALSE(automatic->isChecked());
    QSignalSpy resets(buttons, &ContrastAdjustmentButtons::resetCurrentImage);
    // Clicking the reset button while it is checked leaves it checked and still emits
    // resetCurrentImage once.
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_TRUE(reset->isChecked());
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(ContrastButtonsTest, StepsEmitAndUncheckBoth)
{
    QSignalSpy more(buttons, &ContrastAdjustmentButtons::moreContrast);
    QSignalSpy less(buttons, &ContrastAdjustmentButtons::lessBrightness);
    // Checking auto unchecks reset, so the two text buttons never show checked together after a
    // click.
    QTest::mouseClick(find("Panel_auto_btn"), Qt::LeftButton);
    EXPECT_TRUE(find("Panel_auto_btn")->isChecked());
    EXPECT_FALSE(find("Panel_reset_btn")->isChecked());
    QTest::mouseClick(find("Panel_contrast_plus"), Qt::LeftButton);
    QTest::mouseClick(find("Panel_brightness_minus"), Qt::LeftButton);
    EXPECT_EQ(more.count(), 1);
    EXPECT_EQ(less.count(), 1);
    // After a step, neither text button stays checked.
    EXPECT_FALSE(find("Panel_auto_btn")->isChecked());
    EXPECT_FALSE(find("Panel_reset_btn")->isChecked());
}

TEST_F(ContrastButtonsTest, StateFromTheImageSetsTheChecks)
{
    struct Case
    {
        int state;
        bool autoChecked;
        bool resetChecked;
    };
    // State 1 checks auto and 0 checks reset. Any other value, such as 2 or 7, clears both.
    for (const auto& c : {Case{1, true, false}, Case{0, false, true}, Case{2, false, false}, Case{7, false, false}}) {
        SCOPED_TRACE(c.state);
        buttons->setContrastStateForCurrentChannel(c.state);
        EXPECT_EQ(find("Panel_auto_btn")->isChecked(), c.autoChecked);
        EXPECT_EQ(find("Panel_reset_btn")->isChecked(), c.resetChecked);
    }
}

TEST_F(ContrastButtonsTest, HiddenStepsKeepTheTextButtonsAndAccessors)
{
    // Shown first because isVisible is false for any widget whose window is hidden, and the auto
    // button's check below needs true.
    parent->show();
    buttons->hideStepButtons();
    EXPECT_TRUE(buttons->stepButtonsHidden());
    EXPECT_FALSE(find("Panel_contrast_plus")->isVisible());
    EXPECT_TRUE(find("Panel_auto_btn")->isVisible());
    // Hiding the step buttons leaves them in the accessors: two plus buttons are still listed, and
    // each list's first entry is still the expected button.
    EXPECT_EQ(buttons->plusButtons().size(), 2u);
    EXPECT_EQ(buttons->minusButtons().front(), find("Panel_brightness_minus"));
    EXPECT_EQ(buttons->textButtons().front(), find("Panel_auto_btn"));
}

} // namespace
} // namespace Korvan::LibLumetGui
