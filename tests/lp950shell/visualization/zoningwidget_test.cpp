/*
 * Tests ZoningWidget, which switches an experiment between threshold and polygon zoning and sets
 * its zoning scope. Each test loads a run through the zoning panel fixture, builds the widget on
 * its data set and changes a combo box. Scripted dialogs answer the confirmation question. The
 * tests then check the applied or temporary zoning, the populations, the audit trail, the signals
 * and the panel shown.
 */
#include "visualization/zoningwidget.h"

#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "visualization/polygonswidget.h"
#include "visualization/thresholdswidget.h"

#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/zoning/population.h"
#include "liblumetqt/zoning/zoning.h"

#include <QComboBox>
#include <QMessageBox>
#include <QSignalSpy>

#include <cstddef>
#include <vector>

using namespace Korvan;
using Gui::ZoningWidget;
using LibLumetGui::MessageKind;
using LibLumetQt::Population::Population;

namespace {

class ZoningWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    // Lists the zones of each population in index order.
    std::vector<std::vector<std::size_t>> populationZones() const
    {
        std::vector<std::vector<std::size_t>> zones;
        for (std::size_t k = 0; k < dataSet.populationCount(); ++k)
            zones.push_back(dataSet.population(LibLumetQt::Population::Index(k)).zones);
        return zones;
    }
    // Chooses the other zoning type and answers the question.
    void chooseOtherType(ZoningWidget& widget, int answer)
    {
        // The answer is queued before the index changes, because the change asks its question at
        // once; 1 minus the index toggles between 0 and 1.
        dialogs.queueQuestionAnswer(answer);
        widget.zoningTypeBox()->setCurrentIndex(1 - widget.zoningTypeBox()->currentIndex());
    }
};

TEST_F(ZoningWidgetTest, ThresholdsToPolygonsRemovesEveryPopulation)
{
    std::vector<Population> five;
    for (int k = 0; k < 5; ++k)
        five.emplace_back(std::vector<std::size_t>{1}, QStringLiteral("P%1").arg(k), Qt::red);
    // Five populations exist before the switch, so the test can see that all of them go.
    load({0, 2, 4}, 2, true, five);
    ZoningWidget widget(&dataSet, 2, nullptr);
    ASSERT_EQ(dataSet.populationCount(), 5u);
    QSignalSpy switched(&widget, &ZoningWidget::zoningSwitched);
    QSignalSpy started(&widget, &ZoningWidget::heavyProcessingStarted);
    QSignalSpy finished(&widget, &ZoningWidget::heavyProcessingFinished);

    chooseOtherType(widget, QMessageBox::Yes);

    EXPECT_EQ(dataSet.populationCount(), 0u);
    EXPECT_TRUE(LibLumetQt::Zoning::isPolygonZoning(applied()));
    EXPECT_EQ(lastAudit(), L"Experiment zoning has switched to Polygons.");
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    // After the switch to polygons the colour mode is 4.
    EXPECT_EQ(widget.getCurrentColorMode(), 4);
    EXPECT_EQ(widget.shownPanel(), widget.polygonsPanel());
    EXPECT_EQ(widget.zoningTypeBox()->currentIndex(), 1);
}

TEST_F(ZoningWidgetTest, PolygonsToThresholdsMakesOnePopulationPerChannel)
{
    // Starts from thresholds, goes to polygons, then back to thresholds.
    load({0, 2, 4});
    ZoningWidget widget(&dataSet, 2, nullptr);
    chooseOtherType(widget, QMessageBox::Yes);
    ASSERT_TRUE(LibLumetQt::Zoning::isPolygonZoning(applied()));

    chooseOtherType(widget, QMessageBox::Yes);

    ASSERT_TRUE(LibLumetQt::Zoning::isThresholdZoning(applied()));
    // One population per channel of {0, 2, 4}: the zone numbers in which bit 0, bit 1 or bit 2 is
    // set.
    EXPECT_EQ(populationZones(), (std::vector<std::vector<std::size_t>>{{1, 3, 5, 7}, {2, 3, 6, 7}, {4, 5, 6, 7}}));
    EXPECT_EQ(lastAudit(), L"Experiment zoning has switched to Threholds. Default thresholds computed and applied.");
    EXPECT_EQ(widget.shownPanel(), widget.thresholdsPanel());
    EXPECT_EQ(widget.zoningTypeBox()->currentIndex(), 0);
}

TEST_F(ZoningWidgetTest, TheBoxRevertsWhenNothingIsSwitched)
{
    struct Case
    {
        const char* name;
        bool loaded;
        bool mayAnalyse;
        int answer;
        std::size_t questions;
    };
    // Each case gives whether a run is loaded, whether analysis is allowed, the answer and how
    // many questions must be asked. Without a run or without permission the widget does not ask.
    const std::vector<Case> cases = {
        {"no experiment", false, true, QMessageBox::Yes, 0},
        {"No", true, true, QMessageBox::No, 1},
        {"closed", true, true, QMessageBox::Cancel, 1},
        {"no permission", true, false, QMessageBox::Yes, 0},
    };
    for (const auto& c : cases) {
        // A fresh dialog script per case, so question counts do not carry over from the case
        // before.
        TestSupport::ScriptedDialogs local;
        if (c.loaded)
            load({0, 2, 4}, 1, c.mayAnalyse);
        ZoningWidget widget(&dataSet, 2, nullptr);
        QSignalSpy switched(&widget, &ZoningWidget::zoningSwitched);
        local.queueQuestionAnswer(c.answer);
        widget.zoningTypeBox()->setCurrentIndex(1);
        EXPECT_EQ(widget.zoningTypeBox()->currentIndex(), 0) << c.name;
        EXPECT_EQ(switched.count(), 0) << c.name;
        EXPECT_EQ(local.count(TestSupport::ScriptedDialogs::Kind::Question), c.questions) << c.name;
        EXPECT_TRUE(LibLumetQt::Zoning::isThresholdZoning(applied())) << c.name;
    }
}

TEST_F(ZoningWidgetTest, TheScopeChangesTheTemporaryZoningAndTheAuditTrail)
{
    load({0, 2, 4});
    ZoningWidget widget(&dataSet, 2, nullptr);
    // Index 1 is per-chamber scope, which unlocks the temporary values; index 0 locks them
    // together again. Each change is audited.
    widget.scopeBox()->setCurrentIndex(1);
    EXPECT_FALSE(LibLumetQt::Zoning::areValuesLockedTogether(temporary()));
    EXPECT_EQ(lastAudit(), L"Zoning scope changed to: Individual per chamber");
    widget.scopeBox()->setCurrentIndex(0);
    EXPECT_TRUE(LibLumetQt::Zoning::areValuesLockedTogether(temporary()));
    EXPECT_EQ(lastAudit(), L"Zoning scope changed to: Common for all chambers");
}

TEST_F(ZoningWidgetTest, WithoutPermissionTheScopeStays)
{
    // Loaded with analysis forbidden: the box snaps back, nothing is audited and one error message
    // is shown.
    load({0, 2, 4}, 1, false);
    ZoningWidget widget(&dataSet, 2, nullptr);
    const auto trail = auditTrail().size();
    widget.scopeBox()->setCurrentIndex(1);
    EXPECT_EQ(widget.scopeBox()->currentIndex(), 0);
    EXPECT_TRUE(LibLumetQt::Zoning::areValuesLockedTogether(temporary()));
    EXPECT_EQ(auditTrail().size(), trail);
    EXPECT_EQ(messages(MessageKind::Error), 1u);
}

TEST_F(ZoningWidgetTest, EditControlsFollowThePermissionSwitch)
{
    load({0, 2, 4});
    ZoningWidget widget(&dataSet, 2, nullptr);
    // Switching off disables the type box, the scope box and the thresholds panel; switching on
    // re-enables the scope box and the thresholds panel.
    widget.setEditControlsEnabled(false);
    EXPECT_FALSE(widget.zoningTypeBox()->isEnabled());
    EXPECT_FALSE(widget.scopeBox()->isEnabled());
    EXPECT_FALSE(widget.thresholdsPanel()->isEnabled());
    widget.setEditControlsEnabled(true);
    EXPECT_TRUE(widget.scopeBox()->isEnabled());
    EXPECT_TRUE(widget.thresholdsPanel()->isEnabled());
}

} // namespace
