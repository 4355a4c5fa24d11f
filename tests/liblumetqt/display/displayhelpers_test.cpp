/*
 * Tests display helpers: ordering, text and model lookup of SortedIndex, the two display rounding
 * tables, channel names, flag pictures from resources, the odd-even point-in-polygon test on two
 * chosen channels of a droplet, slot lookup and invocation by name, and the shared background
 * rectangle. SlotReceiver is a minimal QObject whose only slot counts its calls, so slot
 * invocation can be observed.
 */
#include "support/datasetfixtures.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/experimentmvc/sortedindex.h"

#include "support/dropletfixtures.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStandardItemModel>

#include <cmath>
#include <limits>
#include <vector>

using Korvan::LibLumetQt::ExperimentMvc::SortedIndex;
namespace L = Korvan::LibLumetQt;

namespace {

class SlotReceiver : public QObject
{
    Q_OBJECT
public slots:
    void onRefresh() { ++calls; }

public:
    int calls = 0;
};

} // namespace

// SortedIndex takes the row, then a child's parent row. Siblings compare by row, and children of
// different parents compare by parent. A top-level row after a parent sorts after that parent's
// children, and a row and its own children are unordered.
TEST(SortedIndex, SiblingsCompareByRowOthersByTopLevelRow)
{
    struct Case
    {
        SortedIndex a, b;
        bool less, greater;
    };
    const std::vector<Case> cases{
        {{1}, {2}, true, false},
        {{0, 3}, {2, 3}, true, false},
        {{5, 1}, {0, 2}, true, false}, // children of different parents: by parent
        {{4}, {0, 3}, false, true},    // top-level 4 after the children of 3
        {{3}, {0, 3}, false, false},   // a row and its own children: neither
        {{2, 3}, {2, 3}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.toString().toStdString() << " < " << c.b.toString().toStdString();
        EXPECT_EQ(c.b < c.a, c.greater) << c.b.toString().toStdString() << " < " << c.a.toString().toStdString();
    }
    EXPECT_EQ(SortedIndex(2, 3), SortedIndex(2, 3));
    EXPECT_NE(SortedIndex(3), SortedIndex(3, 3));
}

TEST(SortedIndex, TextsAndModelIndexes)
{
    // Text is one-based and parent first, so child 0 of row 2 prints as 3-1.
    EXPECT_EQ(SortedIndex(0, 2).toString(), "3-1");
    EXPECT_EQ(SortedIndex(4).toString(), "5");

    QStandardItemModel model;
    for (int row = 0; row < 3; ++row) {
        auto* item = new QStandardItem(QString::number(row));
        item->appendRow(new QStandardItem(QString("child of %1").arg(row)));
        model.appendRow(item);
    }
    EXPECT_EQ(SortedIndex(0, 2).toModelIndex(model).data().toString(), "child of 2");
    EXPECT_EQ(SortedIndex(1).toModelIndex(model).data().toString(), "1");
    EXPECT_FALSE(SortedIndex(9).toModelIndex(model).isValid());
}

// Pins roundForDisplay's outputs: 12.345 becomes 12.3, 3.14159 becomes 3.14, and 1000.7 loses its
// fraction; infinity and NaN pass through.
TEST(DisplayRounding, RoundForDisplayTable)
{
    const std::vector<std::pair<double, double>> cases{
        {1000.7, 1000}, {1000, 1000}, {12.345, 12.3}, {10, 10}, {10.04, 10.0}, {3.14159, 3.14}, {-5.678, -5.68}, {-1234.5, -1234.5},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_DOUBLE_EQ(L::roundForDisplay(x), expected) << x;
    EXPECT_TRUE(std::isinf(L::roundForDisplay(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(L::roundForDisplay(std::numeric_limits<double>::quiet_NaN())));
}

// Small values keep their leading digits, so 0.00052 gives 0.0005 and 0.12345 gives 0.123, while
// 1500.9 loses its fraction.
TEST(DisplayRounding, RoundSmallForDisplayTable)
{
    const std::vector<std::pair<double, double>> cases{
        {1500.9, 1500}, {1.23456, 1.23}, {0.5, 0.5}, {0.12345, 0.123}, {0.001, 0.001}, {0.00052, 0.0005},
        {0.000012345, 0.00001}, {-0.123456, -0.12346}, {-2.5, -2.5},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_DOUBLE_EQ(L::roundSmallForDisplay(x), expected) << x;
    EXPECT_TRUE(std::isinf(L::roundSmallForDisplay(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(L::roundSmallForDisplay(std::numeric_limits<double>::quiet_NaN())));
}

TEST(DisplayTexts, ChannelNamesOfThreeChannelFormsAndOthers)
{
    // With three channels, positions 0, 1 and 2 take colour names, and any later position still
    // gives Red; other counts give a one-based Channel_ name.
    EXPECT_EQ(L::channelDisplayName(0, 3), "Blue");
    EXPECT_EQ(L::channelDisplayName(1, 3), "Green");
    EXPECT_EQ(L::channelDisplayName(2, 3), "Red");
    EXPECT_EQ(L::channelDisplayName(5, 3), "Red");
    EXPECT_EQ(L::channelDisplayName(2, 4), "Channel_3");
    EXPECT_EQ(L::channelDisplayName(0, 7), "Channel_1");
}

TEST(DisplayTexts, FlagPicturesLoadFromTheResources)
{
    Korvan::TestSupport::ensureGuiApplication();

    // Names are case-sensitive and only these four colours exist, so red and Blue give null
    // pixmaps.
    for (const char* colour : {"Red", "Yellow", "Green", "Gray"})
        EXPECT_FALSE(L::flagPixmap(colour).isNull()) << colour;
    EXPECT_NE(L::flagPixmap("Red").toImage(), L::flagPixmap("Green").toImage());
    EXPECT_TRUE(L::flagPixmap("red").isNull());
    EXPECT_TRUE(L::flagPixmap("Blue").isNull());
}

TEST(DropletInPolygon, UsesTheTwoChannelsAndTheOddEvenRule)
{
    // The droplet reads 150 in channel 0, 50 in channel 2 and 500 in channel 4; the square covers
    // x 100 to 200 and y 0 to 100.
    const auto droplet = Korvan::TestSupport::dropletWith({{0, 150}, {2, 50}, {4, 500}});
    const QPolygonF square(QVector<QPointF>{{100, 0}, {200, 0}, {200, 100}, {100, 100}});
    EXPECT_TRUE(L::dropletInPolygon(droplet, square, 0, 2));
    EXPECT_FALSE(L::dropletInPolygon(droplet, square, 2, 0));
    EXPECT_FALSE(L::dropletInPolygon(droplet, square, 0, 4));
    // Two overlapping squares drawn as one ring: the overlap is outside under odd-even.
    const QPolygonF twice(QVector<QPointF>{{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}, {100, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 0}});
    // The point (150, 50) lies in both squares, so under odd-even it counts as outside.
    EXPECT_FALSE(L::dropletInPolygon(droplet, twice, 0, 2));
    // The droplet has no channel 1 value, which must abort.
    EXPECT_DEATH((void)L::dropletInPolygon(droplet, square, 0, 1), "");
}

TEST(SlotInvocation, CallsOnlyDeclaredSlots)
{
    // hasSlot ignores spaces in the signature, finds inherited slots and answers false for a null
    // object.
    SlotReceiver receiver;
    EXPECT_TRUE(L::hasSlot(&receiver, "onRefresh()"));
    EXPECT_TRUE(L::hasSlot(&receiver, " onRefresh ( ) "));
    EXPECT_TRUE(L::hasSlot(&receiver, "deleteLater()")); // inherited
    EXPECT_FALSE(L::hasSlot(&receiver, "onMissing()"));
    EXPECT_FALSE(L::hasSlot(nullptr, "onRefresh()"));

    L::invokeSlotIfPresent(&receiver, "onRefresh", "onRefresh()");
    EXPECT_EQ(receiver.calls, 1);
    // A missing slot or a null object is skipped without a call or a failure.
    L::invokeSlotIfPresent(&receiver, "onMissing", "onMissing()");
    L::invokeSlotIfPresent(nullptr, "onRefresh", "onRefresh()");
    EXPECT_EQ(receiver.calls, 1);
}

TEST(BackgroundRect, IsOneSharedRectangleNullUntilSet)
{
    EXPECT_TRUE(L::backgroundRect().isNull());
    L::backgroundRect() = QRect(10, 20, 300, 200);
    EXPECT_EQ(L::backgroundRect(), QRect(10, 20, 300, 200));
    // Puts the shared rectangle back to null so later tests see it unset.
    L::backgroundRect() = QRect();
}

#include "displayhelpers_test.moc"
