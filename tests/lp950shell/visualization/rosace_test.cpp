/*
 * Tests the Rosace widget: its geometry, which zone lies under a point, how clicks and double
 * clicks change the selection, and how zones are filled and painted. The fixture builds a 500x300
 * widget once the application exists, keeps every classesChanged report, and drives it with mouse
 * events sent through QApplication::sendEvent, so the widget is never shown. Test points come from
 * Rosace::geometryFor at the widget's current size, so they follow any change to that geometry.
 * Selections are compared as eight 0/1 flags indexed by zone number.
 */
#include "visualization/rosace.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace Korvan::Gui::Visualization {
namespace {

using Zones = Rosace::ZoneCollection;

class RosaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        rosace = std::make_unique<Rosace>();
        rosace->resize(500, 300);
        // The widget is the connection's context, so the lambda stops being called once the widget
        // is destroyed; each report is kept whole, in emission order.
        QObject::connect(rosace.get(), &Rosace::classesChanged, rosace.get(), [this](Zones zones) { reports.push_back(std::move(zones)); });
    }
    void send(QEvent::Type type, QPoint at)
    {
        // The left button is down during the press, and no button is held at the release, which is
        // the state Qt reports for a real release.
        QMouseEvent event(type, at, rosace->mapToGlobal(at), Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(rosace.get(), &event);
    }
    void click(QPoint at)
    {
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
    }
    void doubleClick(QPoint at)
    {
        // A full click, then the double-click event and a second release, in the order a real
        // pointer produces, so the widget sees two releases.
        click(at);
        send(QEvent::MouseButtonDblClick, at);
        send(QEvent::MouseButtonRelease, at);
    }
    // A point inside circle 0 alone (the top one), and one in all three.
    QPoint circleZeroOnly() const
    {
        const auto g = Rosace::geometryFor(rosace->size());
        return g.offset + QPoint(g.width / 2, g.radius / 3);
    }
    QPoint centre() const
    {
        const auto g = Rosace::geometryFor(rosace->size());
        return g.offset + QPoint(g.width / 2, g.side / 2);
    }
    QList<int> flags(const Zones& zones) const
    {
        // One flag per zone number 0 to 7; a zone listed twice just sets its flag again.
        QList<int> result{0, 0, 0, 0, 0, 0, 0, 0};
        for (const auto zone : zones)
            result[int(zone)] = 1;
        return result;
    }

    // Made once the application exists.
    std::unique_ptr<Rosace> rosace;
    std::vector<Zones> reports;
};

// The figure is a square whose side is the smaller dimension, centred along the longer one:
// 500x300 gives side 300 and offset ((500 - 300) / 2, 0) = (100, 0), and 300x500 gives (0, 100).
// The point (2, 2) lies outside every circle and maps to zone 0.
TEST_F(RosaceTest, AWideWidgetCentresAFigureOfRadiusNinetyThree)
{
    const auto geometry = Rosace::geometryFor(QSize(500, 300));
    EXPECT_EQ(geometry.side, 300);
    EXPECT_EQ(geometry.radius, 93);
    EXPECT_EQ(geometry.offset, QPoint(100, 0));
    EXPECT_EQ(Rosace::geometryFor(QSize(300, 500)).offset, QPoint(0, 100));
    EXPECT_EQ(rosace->sizeHint(), QSize(500, 500));
    EXPECT_EQ(rosace->zoneAt(circleZeroOnly()), 1u);
    EXPECT_EQ(rosace->zoneAt(centre()), 7u);
    EXPECT_EQ(rosace->zoneAt(QPoint(2, 2)), 0u);
}

TEST_F(RosaceTest, ClicksToggleAndReportTheSelectionEachTime)
{
    // Each click toggles one zone and reports the whole selection: {1}, then {1, 7}, then {7} once
    // zone 1 is clicked off.
    click(circleZeroOnly());
    click(centre());
    click(circleZeroOnly());
    EXPECT_EQ(reports, (std::vector<Zones>{{1}, {1, 7}, {7}}));
    EXPECT_EQ(rosace->selectedZones(), flags({7}));
}

TEST_F(RosaceTest, DisplaySelectAllAndClearSetTheSelectionSilently)
{
    rosace->display({0, 7});
    EXPECT_EQ(rosace->selectedZones(), flags({0, 7}));
    rosace->selectAll();
    EXPECT_EQ(rosace->selectedZones(), (QList<int>{1, 1, 1, 1, 1, 1, 1, 1}));
    rosace->clear();
    EXPECT_EQ(rosace->selectedZones(), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0}));
    // display, selectAll and clear emit no classesChanged.
    EXPECT_TRUE(reports.empty());
}

TEST_F(RosaceTest, ADoubleClickInOneCircleAloneSelectsEveryZoneOfItsChannel)
{
    // Zones 0 and 2, selected before, are gone afterwards, so the double click replaces the
    // selection rather than adding to it; the expected set holds the odd zones, including 1 and 7.
    rosace->display({0, 2});
    doubleClick(circleZeroOnly());
    EXPECT_EQ(rosace->selectedZones(), flags({1, 3, 5, 7}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (Zones{1, 3, 5, 7}));

    // In the centre the two releases toggle the zone twice and nothing else changes.
    rosace->display({0});
    doubleClick(centre());
    EXPECT_EQ(rosace->selectedZones(), flags({0}));
}

TEST_F(RosaceTest, TheZoneUnderThePointerIsDrawnDarker)
{
    // A move with no button held only hovers. The hovered zone 7 turns from white to (230, 230,
    // 230), the selected zone 1 keeps its colour, and the Leave event ends the hover. Comparing
    // rgb() ignores alpha and colour spec, while zone 1's QColor is compared whole.
    rosace->display({1});
    QMouseEvent move(QEvent::MouseMove, centre(), rosace->mapToGlobal(centre()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rosace.get(), &move);
    EXPECT_EQ(rosace->zoneFill(7).rgb(), QColor(230, 230, 230).rgb());
    EXPECT_EQ(rosace->zoneFill(1), QColor("#2B4B9B"));
    EXPECT_EQ(rosace->zoneFill(2).rgb(), QColor(Qt::white).rgb());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rosace.get(), &leave);
    EXPECT_EQ(rosace->zoneFill(7).rgb(), QColor(Qt::white).rgb());
}

TEST_F(RosaceTest, PaintsTheSelectedZonesInTheirColours)
{
    rosace->display({0, 7});
    // grab renders the widget without showing it. The point (3, 3) inside the figure's box lies
    // outside every circle, so it takes the colour of zone 0, which is selected here.
    const auto image = rosace->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(centre())), QColor("#B2B2B2"));
    EXPECT_EQ(QColor(image.pixel(circleZeroOnly())), QColor(Qt::white));
    const auto g = Rosace::geometryFor(rosace->size());
    EXPECT_EQ(QColor(image.pixel(g.offset + QPoint(3, 3))), QColor("#4B4F5D"));
}

} // namespace
} // namespace Korvan::Gui::Visualization
