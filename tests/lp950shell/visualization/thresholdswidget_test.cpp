/*
 * Tests ThresholdsWidget, a panel of per-channel threshold editors with Auto, Apply and Cancel
 * buttons, a legend picture and a population list, on the zoning panel fixture. Typed values
 * change the temporary zoning. Apply and Auto leave it equal to the applied one, and Cancel puts
 * the applied one back. Tests check both zonings, the audit trail, the fixture's message counts
 * and the heavy-processing signals that bracket Apply and Auto. Helpers reach buttons by object
 * name and editors by channel, and type through the line edit, ending with Return to commit.
 */
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "visualization/simplerosacewidget.h"
#include "visualization/thresholdeditor.h"
#include "visualization/thresholdswidget.h"

#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/zoning.h"
#include "libutils/runtimeerror.h"
#include "support/decimalcommalocale.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace Korvan;
using Gui::ThresholdsWidget;
using LibLumet::Index;
using LibLumetGui::MessageKind;
namespace Zoning = LibLumetQt::Zoning;
namespace ColorModes = LibLumetQt::ColorModes;

namespace {

class ThresholdsWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    // Built after the experiment, as the section screen builds its pages with one loaded or not.
    ThresholdsWidget& panel(LibLumetQt::ColorMode mode = ColorModes::Full)
    {
        // Each call destroys any earlier panel, so a loop can build a fresh one per case.
        m_panel = std::make_unique<ThresholdsWidget>(&dataSet, mode);
        m_panel->resize(700, 400);
        // Shown, so visibility checks and focus work; a hidden panel leaves selection changes for
        // its next show.
        m_panel->show();
        return *m_panel;
    }
    QPushButton* button(const char* name) const { return m_panel->findChild<QPushButton*>(name); }
    QString shown(std::size_t channel) const { return m_panel->editor(channel)->lineEdit()->text(); }
    // The Return commits the text as a user would; setText alone commits nothing, as resetValues
    // shows later.
    void type(std::size_t channel, const QString& text)
    {
        QLineEdit* edit = m_panel->editor(channel)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Reaches a slot by name through the meta-object, so buttons that are disabled or hidden can
    // still be bypassed.
    void invoke(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(m_panel.get(), slot)); }
    // Goes through the data set's own selection, which the panel reads, rather than calling the
    // panel's slot.
    void selectRows(const std::vector<std::size_t>& chambers)
    {
        QList<LibLumetQt::ExperimentMvc::SortedIndex> rows;
        for (const std::size_t chamber : chambers)
            rows.append(dataSet.sortedIndexOf(Index(chamber)));
        dataSet.onChamberSelectionChanged(rows);
    }
    QImage picture(const char* path) const { return QPixmap(QString::fromLatin1(path)).toImage(); }
    // The unscaled source picture, so the size shown doesn't affect the comparison.
    QImage legend() const { return m_panel->rosace()->sourcePicture().toImage(); }

    std::unique_ptr<ThresholdsWidget> m_panel;
};

TEST_F(ThresholdsWidgetTest, ATypedValueUnderLockedValuesSetsEveryChamberAndIsAudited)
{
    load({0, 2, 4});
    auto& widget = panel();
    selectRows({1, 2});
    ASSERT_NE(widget.editor(2), nullptr);
    EXPECT_EQ(shown(2), "1000");

    // Only chambers 1 and 2 are selected, yet all three chambers take 1200 because values are
    // locked together. The applied zoning keeps 1000 until Apply.
    type(2, "1200");
    for (std::size_t chamber = 0; chamber < 3; ++chamber)
        EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 2, Index(chamber)), 1200u) << chamber;
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(applied(), 2, Index(0)), 1000u);
    EXPECT_EQ(lastAudit(), L"Set " + dataSet.channelName(2).toStdWString() + L" threshold value to 1200 RFU");
    EXPECT_EQ(shown(2), "1200");
    EXPECT_TRUE(button("ApplyButton")->isEnabled());
    EXPECT_TRUE(button("CancelButton")->isEnabled());
}

TEST_F(ThresholdsWidgetTest, TextsThatAreNoThresholdAreNeverReported)
{
    load({0, 2, 4});
    panel();
    // Each refused text leaves both the trail length and the stored 1000 as they were.
    for (const char* text : {"70000", "", "-5"}) {
        const auto before = auditTrail().size();
        type(2, QString::fromLatin1(text));
        EXPECT_EQ(auditTrail().size(), before) << text;
        EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 2, Index(0)), 1000u) << text;
    }
    // Five characters at most: a sixth is refused by the editor itself.
    QLineEdit* edit = m_panel->editor(2)->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "123456");
    // The sixth key is dropped because the editor's maximum length is 5.
    EXPECT_EQ(edit->text(), "12345");
}

// A page closed while an editor holds an unfinished value: the editor finishes its editing as it
// goes, after the panel itself is gone, and that value reaches neither the zoning nor the trail.
TEST_F(ThresholdsWidgetTest, AValueLeftInAnEditorWhenThePanelGoesChangesNothing)
{
    load({0, 2, 4});
    panel();
    QLineEdit* edit = m_panel->editor(2)->lineEdit();
    QApplication::setActiveWindow(m_panel.get());
    edit->setFocus();
    // Without focus the editor would have no editing to finish when it goes, and the test would
    // prove nothing.
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the platform gives no focus to the editor";
    edit->selectAll();
    edit->setText(QStringLiteral("1300"));
    const auto before = auditTrail().size();
    // Destroys the panel while 1300 sits uncommitted in its editor.
    m_panel.reset();
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 2, Index(0)), 1000u);
    EXPECT_EQ(auditTrail().size(), before);
}

// Typed key by key under either locale: digits are the threshold; a point or a comma, which the
// system locale's validator took for digit grouping and the editor then read as 0, is refused as
// a key, so only the digits typed reach the zoning.
TEST_F(ThresholdsWidgetTest, TypedThresholdsReachTheZoningAsTypedUnderEitherLocale)
{
    load({0, 2, 4});
    const std::pair<const char*, std::size_t> cases[] = {{"1234", 1234}, {"1.234", 1234}, {"1,234", 1234}, {"12.5", 125}};
    for (const bool comma : {false, true}) {
        std::optional<TestSupport::DecimalCommaLocale> locale;
        // The locale lives for one pass of the outer loop only, and each panel is built inside it,
        // so its validator uses that locale.
        if (comma)
            locale.emplace();
        for (const auto& [typed, threshold] : cases) {
            SCOPED_TRACE(std::string(typed) + (comma ? " under a decimal comma" : " in the C locale"));
            panel();
            // Back to 1000 before each case, so a commit that changes nothing can't pass as the
            // previous case's matching value.
            Zoning::setZoningThreshold(dataSet.experiment().temporaryZoning(), 2, Index(0), 1000);
            QLineEdit* edit = m_panel->editor(2)->lineEdit();
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            // The point or comma is refused as a key: "1.234" shows 1234 and "12.5" shows 125.
            EXPECT_EQ(edit->text(), QString::number(threshold));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 2, Index(0)), threshold);
        }
    }
}

TEST_F(ThresholdsWidgetTest, ApplyMakesTheAppliedZoningTheTemporaryOne)
{
    load({0, 2, 4});
    panel();
    type(0, "1500");
    QSignalSpy started(m_panel.get(), &ThresholdsWidget::heavyProcessingStarted);
    QSignalSpy finished(m_panel.get(), &ThresholdsWidget::heavyProcessingFinished);
    // Checked first to show that Apply lifts it.
    button("AutoButton")->setChecked(true);
    QTest::mouseClick(button("ApplyButton"), Qt::LeftButton);

    EXPECT_TRUE(temporary() == applied());
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(applied(), 0, Index(2)), 1500u);
    EXPECT_EQ(lastAudit(), L"The user applied the changes on the thresholds configuration");
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(button("AutoButton")->isChecked());
    EXPECT_EQ(m_panel->editor(0)->committedValue(), 1500u);
}

TEST_F(ThresholdsWidgetTest, AFailingApplyOrAutoThawsTheWindowBeforeItsOneErrorPopUp)
{
    load({0, 2, 4});
    struct Case
    {
        const char* slot;
        bool throwsInApply;
    };
    for (const Case c : {Case{"onApplyClicked", true}, Case{"onAutoClicked", false}}) {
        auto& widget = panel();
        const auto fail = [](LibLumetQt::Data::ExperimentDataSet&) { throw LibUtils::RuntimeError(L"disk on fire"); };
        if (c.throwsInApply)
            widget.setApplyOperation(fail);
        else
            widget.setAutomaticOperation(fail);
        const auto trail = auditTrail().size();
        const auto errorsBefore = messages(MessageKind::Error);
        QSignalSpy started(&widget, &ThresholdsWidget::heavyProcessingStarted);
        // 99 stays if finished is never emitted. The lambda reads the error count at the moment
        // finished fires, so an equal count means the window thawed before the error popped up.
        std::size_t errorsAtFinish = 99;
        QObject::connect(&widget, &ThresholdsWidget::heavyProcessingFinished, [&] { errorsAtFinish = messages(MessageKind::Error); });
        QSignalSpy finished(&widget, &ThresholdsWidget::heavyProcessingFinished);
        invoke(c.slot);
        EXPECT_EQ(started.count(), 1) << c.slot;
        EXPECT_EQ(finished.count(), 1) << c.slot;
        EXPECT_EQ(errorsAtFinish, errorsBefore) << c.slot;
        EXPECT_EQ(messages(MessageKind::Error), errorsBefore + 1) << c.slot;
        // A failed operation adds nothing to the trail.
        EXPECT_EQ(auditTrail().size(), trail) << c.slot;
    }
}

TEST_F(ThresholdsWidgetTest, CancelPutsTheAppliedZoningBackAndDisablesApplyAndCancel)
{
    load({0, 2, 4});
    panel();
    type(4, "3000");
    QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
    EXPECT_TRUE(temporary() == applied());
    EXPECT_EQ(lastAudit(), L"The user cancelled the changes on the thresholds configuration");
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_FALSE(button("CancelButton")->isEnabled());
    // The editor shows the applied value again, not the 3000 typed.
    EXPECT_EQ(shown(4), "1000");
}

TEST_F(ThresholdsWidgetTest, AutoAuditsEveryChannelInAscendingOrder)
{
    load({0, 2});
    auto& widget = panel();
    QSignalSpy started(&widget, &ThresholdsWidget::heavyProcessingStarted);
    QSignalSpy finished(&widget, &ThresholdsWidget::heavyProcessingFinished);
    invoke("onAutoClicked");
    // Reads each channel's threshold from the temporary zoning of chamber 0, as Auto left it.
    const auto value = [&](std::size_t channel) { return std::to_wstring(Zoning::zoningThresholdOfChannel(temporary(), channel, Index(0))); };
    EXPECT_EQ(lastAudit(), L"Automatic computing of the thresholds applied:\n-" + dataSet.channelName(0).toStdWString() + L": "
                               + value(0) + L" RFU\n-" + dataSet.channelName(2).toStdWString() + L": " + value(2) + L" RFU");
    EXPECT_EQ(shown(0).toStdWString(), value(0));
    // Unequal to the default, so the computation actually ran.
    EXPECT_NE(value(0), L"1000") << "the thresholds were computed";
    EXPECT_TRUE(button("AutoButton")->isChecked());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(temporary() == applied());
}

TEST_F(ThresholdsWidgetTest, AutoStaysDownUntilApplyAndResetShowsTheCommittedValues)
{
    load({0, 2, 4});
    auto& widget = panel();
    QTest::mouseClick(button("AutoButton"), Qt::LeftButton);
    EXPECT_TRUE(button("AutoButton")->isChecked());
    // A second click would lift it; the handler puts it down again.
    QTest::mouseClick(button("AutoButton"), Qt::LeftButton);
    EXPECT_TRUE(button("AutoButton")->isChecked());

    // Auto has applied its thresholds: nothing is left to apply until a value is typed.
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    type(2, "2500");
    QTest::mouseClick(button("ApplyButton"), Qt::LeftButton);
    EXPECT_FALSE(button("AutoButton")->isChecked());
    m_panel->editor(2)->lineEdit()->setText("42");
    // The uncommitted "42" is dropped, and the editor shows the committed 2500.
    widget.resetValues();
    EXPECT_EQ(shown(2), "2500");
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
}

TEST_F(ThresholdsWidgetTest, ValuesPerChamberFollowTheOneSelectedRow)
{
    load({0, 2, 4});
    Zoning::setZoningThreshold(temporary(), 0, Index(0), 900);
    // Unlocked in both zonings, so each chamber keeps its own threshold: chamber 0 has 900 and
    // chamber 1 has 1100.
    Zoning::setValuesLockedTogether(temporary(), false);
    Zoning::setValuesLockedTogether(applied(), false);
    Zoning::setZoningThreshold(temporary(), 0, Index(1), 1100);
    auto& widget = panel();

    selectRows({0, 1});
    widget.onChamberSelectionChanged({Index(0), Index(1)});
    // With two rows selected, every editor is empty, even channel 4, whose chambers agree.
    EXPECT_EQ(shown(0), "");
    EXPECT_EQ(shown(4), "");

    // Here the editor shows chamber 1's value, and typing then changes chamber 1 alone while
    // chamber 0 keeps 900.
    widget.onChamberSelectionChanged({Index(1), Index(7)});
    EXPECT_EQ(shown(0), "1100");
    type(0, "1250");
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 0, Index(1)), 1250u);
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 0, Index(0)), 900u);
}

TEST_F(ThresholdsWidgetTest, APoolingRowShowsAndChangesItsFirstChamber)
{
    load({0, 2, 4}, 4);
    dataSet.createPooling({Index(2), Index(3)});
    Zoning::setValuesLockedTogether(temporary(), false);
    Zoning::setZoningThreshold(temporary(), 4, Index(2), 3300);
    // The selection is made before the panel is built, so the panel starts on the pooling row of
    // chambers 2 and 3.
    const auto pooling = dataSet.sortedIndexOfRow(LibLumetQt::PoolingIndex(0));
    dataSet.onChamberSelectionChanged({pooling});
    panel();
    EXPECT_EQ(shown(4), "3300");
    type(4, "3400");
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 4, Index(2)), 3400u);
    // Chamber 3 in the same pooling keeps the default.
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 4, Index(3)), 1000u);
}

TEST_F(ThresholdsWidgetTest, APanelBuiltBeforeTheLoadGetsItsEditorsFromTheLoad)
{
    auto& widget = panel();
    EXPECT_EQ(widget.editor(0), nullptr);
    load({0, 2});
    // As the section screen announces a finished load.
    dataSet.triggerExperimentLoadedOrAdded();
    ASSERT_NE(widget.editor(2), nullptr);
    EXPECT_EQ(widget.editor(4), nullptr);
    EXPECT_EQ(shown(2), "1000");
    // Another experiment with other channels rebuilds them.
    load({0, 1, 2});
    dataSet.triggerExperimentLoadedOrAdded();
    ASSERT_NE(widget.editor(1), nullptr);
    EXPECT_EQ(shown(1), "1000");
}

TEST_F(ThresholdsWidgetTest, ASelectionWhileHiddenWaitsForTheNextShow)
{
    load({0, 2, 4});
    Zoning::setValuesLockedTogether(temporary(), false);
    Zoning::setZoningThreshold(temporary(), 2, Index(2), 2222);
    selectRows({0});
    auto& widget = panel();
    EXPECT_EQ(shown(2), "1000");
    widget.hide();
    // The hidden panel takes no update from the slot.
    widget.onChamberSelectionChanged({Index(2)});
    EXPECT_EQ(shown(2), "1000");
    selectRows({2});
    widget.show();
    // On show it reads the data set's current selection, chamber 2, and shows its 2222.
    EXPECT_EQ(shown(2), "2222");
}

TEST_F(ThresholdsWidgetTest, TheEditorsRefreshOncePerZoningChange)
{
    load({0, 2, 4});
    panel();
    QSignalSpy texts(m_panel->editor(0)->lineEdit(), &QLineEdit::textChanged);
    emit dataSet.zoningModified();
    // One refresh empties the editor and shows the value again.
    EXPECT_EQ(texts.count(), 2);
}

TEST_F(ThresholdsWidgetTest, TheColourModeChoosesBetweenLegendAndPopulationList)
{
    load({0, 2});
    auto& twoChannels = panel();
    // The plot pages enable the modes their plots can show.
    twoChannels.enableDuplexColorMode(true);
    twoChannels.setColorMode(ColorModes::Duplex);
    EXPECT_TRUE(twoChannels.populationList()->isVisible());
    // With two channels the Duplex mode shows the population list, with column 2 hidden and no
    // selection, in place of the legend.
    EXPECT_TRUE(twoChannels.populationList()->isColumnHidden(2));
    EXPECT_EQ(twoChannels.populationList()->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_FALSE(twoChannels.rosace()->isVisible());

    twoChannels.setColorMode(ColorModes::PopulationSelection);
    EXPECT_FALSE(twoChannels.populationList()->isColumnHidden(2));
    EXPECT_EQ(twoChannels.populationList()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(ThresholdsWidgetTest, ThreeStandardChannelsUnderThresholdsShowTheLegend)
{
    load({0, 2, 4});
    auto& widget = panel(ColorModes::Simplex);
    widget.enableDuplexColorMode(true);
    QSignalSpy changed(&widget, &ThresholdsWidget::colorModeChanged);
    widget.setColorMode(ColorModes::Duplex);
    ASSERT_EQ(changed.count(), 1);
    // One colorModeChanged, carrying Duplex.
    EXPECT_EQ(changed[0][0].toInt(), ColorModes::Duplex);
    EXPECT_TRUE(widget.rosace()->isVisible());
    EXPECT_FALSE(widget.populationList()->isVisible());

    // In Duplex each pair of channels picks its two-channel picture.
    widget.updateRosaceImage(2, 4);
    EXPECT_EQ(legend(), picture(":/images/Rosaces_2D_red_green.png"));
    widget.updateRosaceImage(0, 4);
    EXPECT_EQ(legend(), picture(":/images/Rosaces_2D_blue_red.png"));
    widget.updateRosaceImage(0, 2);
    EXPECT_EQ(legend(), picture(":/images/Rosaces_2D_blue_green.png"));
    // A one-channel update leaves the two-channel picture in place under Duplex.
    widget.updateRosaceImageOneChannel(1);
    EXPECT_EQ(legend(), picture(":/images/Rosaces_2D_blue_green.png"));
    widget.resetRosaceImage();
    EXPECT_EQ(legend(), picture(":/images/rosace_big.png"));

    // In full colours the legend stays the three-colour one.
    widget.setColorMode(ColorModes::Full);
    widget.updateRosaceImage(0, 2);
    widget.updateRosaceImageOneChannel(4);
    EXPECT_EQ(legend(), picture(":/images/rosace_big.png"));
}

TEST_F(ThresholdsWidgetTest, NoExperimentShowsThePopUpAndChangesNothing)
{
    auto& widget = panel();
    QSignalSpy started(&widget, &ThresholdsWidget::heavyProcessingStarted);
    // Each slot shows the no-experiment message once, so three calls give three messages and three
    // dialogs.
    for (const char* slot : {"onApplyClicked", "onCancelClicked", "onAutoClicked"})
        invoke(slot);
    EXPECT_EQ(messages(MessageKind::NoExperiment), 3u);
    ASSERT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Message), 3u);
    EXPECT_EQ(dialogs.last(TestSupport::ScriptedDialogs::Kind::Message).text, "Please load an experiment to use this feature.");
    EXPECT_EQ(started.count(), 0);
    // Auto starts checked and nothing here lifts it.
    EXPECT_TRUE(button("AutoButton")->isChecked());
    EXPECT_EQ(widget.editor(0), nullptr);
}

TEST_F(ThresholdsWidgetTest, UnderPolygonsTheEditorsStayEmptyAndAutoDoesNothing)
{
    load({0, 2, 4});
    // The zoning becomes a polygon zoning, which has no thresholds to show.
    dataSet.resetZoning(Zoning::emptyPolygonZoningLike(applied()));
    auto& widget = panel();
    const auto trail = auditTrail().size();
    EXPECT_EQ(shown(0), "");
    EXPECT_EQ(shown(4), "");
    QSignalSpy started(&widget, &ThresholdsWidget::heavyProcessingStarted);
    invoke("onAutoClicked");
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(Zoning::isPolygonZoning(temporary()));
    // A value typed anyway is neither stored nor recorded.
    type(0, "1200");
    EXPECT_EQ(auditTrail().size(), trail);
}

TEST_F(ThresholdsWidgetTest, AStoredThresholdBeyondWhatCanBeTypedIsShownWholeAndNeverReported)
{
    load({0, 2, 4});
    Zoning::setZoningThreshold(temporary(), 0, Index(0), 123456);
    auto& widget = panel();
    // A stored value over five digits is shown whole, so the editor lifts its length limit to fit
    // it.
    EXPECT_EQ(shown(0), "123456");
    EXPECT_EQ(widget.editor(0)->value(), 123456u);
    const auto trail = auditTrail().size();
    type(0, "123456");
    // Typing the value already stored records nothing.
    EXPECT_EQ(auditTrail().size(), trail);
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 0, Index(0)), 123456u);
    // Back to a value a user can type, the editor takes five characters again.
    Zoning::setZoningThreshold(temporary(), 0, Index(0), 2000);
    EXPECT_EQ(shown(0), "2000");
    EXPECT_EQ(widget.editor(0)->lineEdit()->maxLength(), 5);
}

TEST_F(ThresholdsWidgetTest, WithoutTheAnalysisRightNothingChangesEvenWhenAHandlerIsReached)
{
    // The third argument gives an experiment that the expectations treat as having no analysis
    // right.
    load({0, 2, 4}, 3, false);
    auto& widget = panel();
    EXPECT_FALSE(button("AutoButton")->isEnabled());
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_TRUE(button("CancelButton")->isEnabled());
    QSignalSpy started(&widget, &ThresholdsWidget::heavyProcessingStarted);

    type(0, "1500");
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(temporary(), 0, Index(0)), 1000u);
    EXPECT_EQ(shown(0), "1000");
    invoke("onApplyClicked");
    invoke("onAutoClicked");
    EXPECT_EQ(started.count(), 0);
    // Three errors in all, one each for the refused typed value, Apply and Auto.
    EXPECT_EQ(messages(MessageKind::Error), 3u);
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(applied(), 0, Index(0)), 1000u);

    // setActionsEnabled alone enables Apply again, whatever the analysis right.
    widget.setActionsEnabled(true);
    EXPECT_TRUE(button("ApplyButton")->isEnabled());
}

TEST_F(ThresholdsWidgetTest, TheLegendTakesASeventhOfThePanelWidth)
{
    load({0, 2, 4});
    auto& widget = panel();
    widget.resize(700, 400);
    // Lets the panel handle its resize before the legend size is read.
    QApplication::processEvents();
    QSize shownSize = widget.rosace()->shownPicture().size();
    EXPECT_LE(shownSize.width(), 100);
    EXPECT_LE(shownSize.height(), 100);
    // 700 / 7 = 100: the picture keeps its proportions within a 100x100 box, so one side reaches
    // 100.
    EXPECT_TRUE(shownSize.width() == 100 || shownSize.height() == 100);
    widget.enableSimplexColorMode(true);
    widget.setColorMode(ColorModes::Simplex);
    widget.updateRosaceImageOneChannel(2);
    ASSERT_EQ(widget.rosace()->sourcePicture().toImage(), picture(":/images/Rosaces_1D_green.png"));
    // The new picture takes the size already shown.
    EXPECT_EQ(widget.rosace()->shownPicture().size(), shownSize);
}

TEST_F(ThresholdsWidgetTest, RemovingAPopulationSelectsTheFirstRow)
{
    load({0, 2}, 1, true,
         {LibLumetQt::Population::Population({1}, "A", Qt::red), LibLumetQt::Population::Population({2}, "B", Qt::blue),
          LibLumetQt::Population::Population({3}, "C", Qt::green)});
    auto& widget = panel();
    widget.enablePopulationColorMode(true);
    widget.setColorMode(ColorModes::PopulationSelection);
    widget.populationList()->selectRow(2);
    dataSet.removePopulation(LibLumetQt::Population::Index(2));
    // The selection moves to the first row once the selected population is removed.
    EXPECT_TRUE(widget.populationList()->selectionModel()->isRowSelected(0, QModelIndex()));
}

TEST_F(ThresholdsWidgetTest, ChoosingAPopulationRowSelectsThePopulation)
{
    load({0, 2, 4}, 2, true,
         {LibLumetQt::Population::Population({1}, "A", Qt::red), LibLumetQt::Population::Population({2}, "B", Qt::blue)});
    // Registered so QSignalSpy can store OptionalPopulation arguments.
    qRegisterMetaType<LibLumetQt::OptionalPopulation>();
    auto& widget = panel();
    widget.setColorMode(ColorModes::PopulationSelection);
    QSignalSpy selected(&widget, &ThresholdsWidget::populationSelectionChanged);
    widget.populationList()->selectRow(1);
    // At least one emission; the last one carries the chosen row.
    ASSERT_GE(selected.count(), 1);
    const auto pop = selected.last()[0].value<LibLumetQt::OptionalPopulation>();
    ASSERT_TRUE(pop.has_value());
    EXPECT_EQ(pop->position, 1u);
}

} // namespace
