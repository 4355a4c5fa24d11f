/*
 * Tests the page navigator's counter label, its button states, and the signals it sends when the
 * user adds, deletes or moves between pages. Pages are numbered from 1.
 * `numberOfElementsChanged(total, current)` sets the state without emitting anything. Clicks emit
 * `addSet`, `setToDisplayChanged(new, old)` or `removeCurrentSet`, and the tests check them in
 * order through `record`. Without a loaded experiment, clicks move nothing and Add shows the
 * no-experiment message.
 */
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "visualization/plotnavigationwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

using namespace Korvan;
using Gui::PlotNavigationWidget;
using LibLumetGui::MessageKind;

namespace {

class PlotNavigationWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    static QPushButton* button(const PlotNavigationWidget& widget, const char* name)
    {
        return widget.findChild<QPushButton*>(name);
    }
    static QString counter(const PlotNavigationWidget& widget)
    {
        return widget.findChild<QLabel*>("page_counter_lbl")->text();
    }
    // The signals in order, as "add", "display a b", "remove a b".
    static std::vector<std::string> record(PlotNavigationWidget& widget, std::vector<std::string>& log)
    {
        QObject::connect(&widget, &PlotNavigationWidget::addSet, [&log] { log.push_back("add"); });
        QObject::connect(&widget, &PlotNavigationWidget::setToDisplayChanged, [&log](int a, int b) {
            log.push_back("display " + std::to_string(a) + " " + std::to_string(b));
        });
        QObject::connect(&widget, &PlotNavigationWidget::removeCurrentSet, [&log](int a, int b) {
            log.push_back("remove " + std::to_string(a) + " " + std::to_string(b));
        });
        return log;
    }
};

TEST_F(PlotNavigationWidgetTest, StartsAtPageOneOfOne)
{
    for (const bool compact : {false, true}) {
        PlotNavigationWidget widget(&dataSet, compact);
        EXPECT_EQ(counter(widget), "1 / 1");
        EXPECT_FALSE(button(widget, "previous_page_btn")->isEnabled());
        EXPECT_FALSE(button(widget, "next_page_btn")->isEnabled());
        EXPECT_FALSE(button(widget, "delete_page_btn")->isEnabled());
        EXPECT_TRUE(button(widget, "add_page_btn")->isEnabled());
        // Compact mode makes the add button narrower: 22 pixels against 32.
        EXPECT_EQ(button(widget, "add_page_btn")->width(), compact ? 22 : 32);
    }
}

TEST_F(PlotNavigationWidgetTest, AddDeleteAndMoveAnnounceThePages)
{
    load({0, 2}, 1);
    struct Case
    {
        const char* name;
        int total;
        int current;
        const char* button;
        int expectedTotal;
        int expectedCurrent;
        std::vector<std::string> announced;
    };
    // A "display" entry reads as new page then old page. For example, next on page 1 of 2 gives
    // "display 2 1", and add on 2 of 3 goes to the new page 4, giving "add" then "display 4 2".
    // Deleting page 2 of 4 lands on page 1, not on page 2.
    const std::vector<Case> cases = {
        {"add on 2 of 3", 3, 2, "add_page_btn", 4, 4, {"add", "display 4 2"}},
        {"delete 3 of 3", 3, 3, "delete_page_btn", 2, 2, {"remove 3 1"}},
        {"delete 1 of 3", 3, 1, "delete_page_btn", 2, 1, {"remove 1 0"}},
        {"delete 2 of 4", 4, 2, "delete_page_btn", 3, 1, {"remove 2 0"}},
        {"next on 1 of 2", 2, 1, "next_page_btn", 2, 2, {"display 2 1"}},
        {"previous on 3 of 3", 3, 3, "previous_page_btn", 3, 2, {"display 2 3"}},
    };
    for (const Case& c : cases) {
        PlotNavigationWidget widget(&dataSet, false);
        // Sets the starting state before `record` connects, so only the click's signals are
        // logged.
        widget.numberOfElementsChanged(c.total, c.current);
        std::vector<std::string> log;
        record(widget, log);
        QTest::mouseClick(button(widget, c.button), Qt::LeftButton);
        EXPECT_EQ(widget.pageCount(), c.expectedTotal) << c.name;
        EXPECT_EQ(widget.currentPage(), c.expectedCurrent) << c.name;
        EXPECT_EQ(counter(widget), QString("%1 / %2").arg(c.expectedCurrent).arg(c.expectedTotal)) << c.name;
        EXPECT_EQ(log, c.announced) << c.name;
    }
}

TEST_F(PlotNavigationWidgetTest, WithoutAnExperimentOnlyAddSpeaksAndNothingMoves)
{
    PlotNavigationWidget widget(&dataSet, true);
    widget.numberOfElementsChanged(2, 1);
    std::vector<std::string> log;
    record(widget, log);
    // The dataSet is not loaded in this test. Next and delete are enabled by the 2-page state, yet
    // they emit nothing and the page stays unchanged.
    QTest::mouseClick(button(widget, "next_page_btn"), Qt::LeftButton);
    QTest::mouseClick(button(widget, "delete_page_btn"), Qt::LeftButton);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(widget.currentPage(), 1);
    EXPECT_EQ(widget.pageCount(), 2);
    QTest::mouseClick(button(widget, "add_page_btn"), Qt::LeftButton);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(messages(MessageKind::NoExperiment), 1u);
    EXPECT_EQ(dialogs.last(TestSupport::ScriptedDialogs::Kind::Message).text, "Please load an experiment to use this feature.");
}

TEST_F(PlotNavigationWidgetTest, NumberOfElementsChangedIsSilent)
{
    PlotNavigationWidget widget(&dataSet, false);
    std::vector<std::string> log;
    record(widget, log);
    // Page 3 of 5 is a middle page, so previous, next and delete all become enabled without any
    // signal being sent.
    widget.numberOfElementsChanged(5, 3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(counter(widget), "3 / 5");
    EXPECT_TRUE(button(widget, "previous_page_btn")->isEnabled());
    EXPECT_TRUE(button(widget, "next_page_btn")->isEnabled());
    EXPECT_TRUE(button(widget, "delete_page_btn")->isEnabled());
}

} // namespace
