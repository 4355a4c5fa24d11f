/*
 * Exercises a zoning that splits each chamber with one threshold per channel. A droplet is
 * positive in a channel when its value is at or above that chamber's threshold, and its zone
 * number has bit i set when it is positive in the i-th channel of the sorted channel list. The
 * tests cover zone names, classifying single droplets and whole chambers, locked and per-chamber
 * thresholds, adding and removing chambers, equality, and when the change signal fires across
 * copies, moves and assignments. A droplet missing a channel throws std::out_of_range, while a
 * broken precondition ends the process.
 */
#include "liblumetqt/zoning/posnegthreshold.h"

#include "support/dropletfixtures.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::Zoning::PosNegThreshold;
using Korvan::TestSupport::dropletWith;
using Korvan::TestSupport::randomDroplets;

namespace {

// Counts emissions of a zoning's change signal for as long as it lives.
struct EmitCounter
{
    int count = 0;
    // Disconnects the slot when the counter is destroyed, so the lambda that captures this never
    // runs on a dead counter.
    boost::signals2::scoped_connection connection;
    explicit EmitCounter(PosNegThreshold& zoning)
        : connection(zoning.connectChanged([this] { ++count; }))
    {
    }
};

} // namespace

TEST(PosNegThreshold, DefaultIsThreeLockedChannelsWithoutChambers)
{
    // With no chambers there are no thresholds yet, but the three channels still define 2^3 = 8
    // zones.
    const PosNegThreshold zoning;
    EXPECT_EQ(zoning.channels(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(zoning.chamberCount(), 0u);
    EXPECT_TRUE(zoning.areValuesLockedTogether());
    EXPECT_EQ(zoning.zoneCount(), 8u);
    EXPECT_EQ(zoning.zoneIds(), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Channels 0, 1 and 2 are lettered B, T and G, and the digit after each letter is that
    // channel's bit of the zone number.
    EXPECT_EQ(zoning.zoneName(0), "B0-T0-G0");
    EXPECT_EQ(zoning.zoneName(7), "B1-T1-G1");
}

TEST(PosNegThreshold, ZoneNamesForOneToSevenChannels)
{
    struct Case
    {
        std::vector<std::size_t> channels;
        std::size_t zone;
        const char* name;
    };
    // Bit i belongs to the i-th channel in ascending order: for channels {0, 2, 4}, zone 5 = 101
    // binary reads B1-G0-R1, and with no channels there is a single zone with an empty name.
    const Case cases[] = {
        {{}, 0, ""},
        {{0}, 0, "B0"},
        {{6}, 1, "P1"},
        {{1, 4}, 2, "T0-R1"},
        {{0, 2, 4}, 0, "B0-G0-R0"}, {{0, 2, 4}, 1, "B1-G0-R0"}, {{0, 2, 4}, 2, "B0-G1-R0"},
        {{0, 2, 4}, 3, "B1-G1-R0"}, {{0, 2, 4}, 4, "B0-G0-R1"}, {{0, 2, 4}, 5, "B1-G0-R1"},
        {{0, 2, 4}, 6, "B0-G1-R1"}, {{0, 2, 4}, 7, "B1-G1-R1"},
        {{0, 1, 2, 3}, 9, "B1-T0-G0-Y1"},
        {{0, 2, 3, 4, 6}, 31, "B1-G1-Y1-R1-P1"},
        {{0, 1, 2, 3, 4, 5}, 32, "B0-T0-G0-Y0-R0-IR1"},
        {{0, 1, 2, 3, 4, 5, 6}, 0, "B0-T0-G0-Y0-R0-IR0-P0"},
        {{0, 1, 2, 3, 4, 5, 6}, 127, "B1-T1-G1-Y1-R1-IR1-P1"},
    };
    for (const Case& c : cases) {
        const PosNegThreshold zoning(c.channels, 1, false);
        EXPECT_EQ(zoning.zoneCount(), std::size_t{1} << c.channels.size());
        EXPECT_EQ(zoning.zoneName(c.zone), QString::fromLatin1(c.name)) << c.name;
    }
    // A repeated id yields one channel.
    EXPECT_EQ(PosNegThreshold({4, 0, 4}, 2, false).channels(), (std::vector<std::size_t>{0, 4}));
}

TEST(PosNegThreshold, ValueAtTheThresholdIsPositive)
{
    PosNegThreshold zoning({0, 2, 4}, 2, false);
    // Only chamber 1 gets thresholds; chamber 0 keeps zero for every channel.
    zoning.setThreshold(0, Index(1), 900);
    zoning.setThreshold(2, Index(1), 1500);
    zoning.setThreshold(4, Index(1), 2000);

    // Channel 0 equals its threshold and counts as positive, channel 2 is one below and is
    // negative, and channel 4 equals its threshold, so bits 0 and 2 give zone 5.
    const auto atThreshold = dropletWith({{0, 900}, {2, 1499}, {4, 2000}});
    EXPECT_EQ(zoning.zoneOf(Index(1), atThreshold), 5u);
    EXPECT_TRUE(zoning.contains(5, Index(1), atThreshold));
    EXPECT_FALSE(zoning.contains(4, Index(1), atThreshold));
    // Chamber 0 still has zero thresholds: every droplet is positive everywhere.
    EXPECT_EQ(zoning.zoneOf(Index(0), dropletWith({{0, 0}, {2, 0}, {4, 0}})), 7u);
    // Extra channels of the droplet are ignored.
    EXPECT_EQ(zoning.zoneOf(Index(1), dropletWith({{0, 0}, {1, 99999}, {2, 1500}, {4, 0}, {6, 1}})), 2u);
}

TEST(PosNegThreshold, EveryDropletLiesInExactlyTheZoneItsIndexNames)
{
    for (const std::vector<std::size_t>& channels :
         {std::vector<std::size_t>{0, 2, 4}, std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}}) {
        PosNegThreshold zoning(channels, 3, false);
        // Thresholds climb by 3100 per channel and chamber, starting at 10100, so no two chambers
        // share a threshold and a mixed-up chamber would show.
        std::size_t value = 7000;
        for (const std::size_t channel : channels) {
            for (std::size_t chamber = 0; chamber < 3; ++chamber)
                zoning.setThreshold(channel, Index(chamber), value += 3100);
        }
        for (const auto& droplet : randomDroplets(300, channels, 42, 40000)) {
            for (std::size_t chamber = 0; chamber < 3; ++chamber) {
                const std::size_t zone = zoning.zoneOf(Index(chamber), droplet);
                // Each droplet must lie in its own zone and in no other, so the zones split every
                // chamber with no overlap and no gap.
                for (const std::size_t candidate : zoning.zoneIds())
                    ASSERT_EQ(zoning.contains(candidate, Index(chamber), droplet), candidate == zone);
            }
        }
    }
}

TEST(PosNegThreshold, LockedAndPerChamberThresholds)
{
    PosNegThreshold locked({0, 1}, 5, true);
    locked.setThreshold(1, Index(3), 1200);
    for (std::size_t chamber = 0; chamber < 5; ++chamber)
        EXPECT_EQ(locked.thresholds(Index(chamber)), (std::map<std::size_t, std::size_t>{{0, 0}, {1, 1200}}));

    PosNegThreshold individual({0, 1}, 5, false);
    individual.setThreshold(1, Index(3), 1200);
    EXPECT_EQ(individual.thresholds(Index(3)).at(1), 1200u);
    EXPECT_EQ(individual.thresholds(Index(2)).at(1), 0u);

    // Setting a value for all chambers reaches every chamber even while the values are unlocked.
    individual.setThresholdForAllChambers(0, 300);
    for (std::size_t chamber = 0; chamber < 5; ++chamber)
        EXPECT_EQ(individual.thresholds(Index(chamber)).at(0), 300u);

    // Locking copies every channel's first-chamber threshold everywhere.
    individual.setThreshold(0, Index(0), 50);
    // Chamber 0 holds 50 for channel 0 and 0 for channel 1, so after locking every chamber reads
    // {0: 50, 1: 0} and the 1200 in chamber 3 is gone.
    individual.setValuesLockedTogether(true);
    for (std::size_t chamber = 0; chamber < 5; ++chamber)
        EXPECT_EQ(individual.thresholds(Index(chamber)), (std::map<std::size_t, std::size_t>{{0, 50}, {1, 0}}));
}

TEST(PosNegThreshold, ChangeSignalFiresOncePerRealChangeAndNeverForANoOp)
{
    PosNegThreshold zoning({0, 1}, 3, false);
    EmitCounter counter(zoning);

    zoning.setThreshold(0, Index(1), 10);
    EXPECT_EQ(counter.count, 1);
    // Writing a value that is already stored emits nothing.
    zoning.setThreshold(0, Index(1), 10);
    EXPECT_EQ(counter.count, 1);
    // Setting all three chambers emits once, not once per chamber.
    zoning.setThresholdForAllChambers(1, 20);
    zoning.setThresholdForAllChambers(1, 20);
    EXPECT_EQ(counter.count, 2);

    // Toggling in either direction emits once; setting the flag it already has on uniform values does not.
    zoning.setValuesLockedTogether(true);
    // Chamber 1 held 10 for channel 0 while chamber 0 held 0, so locking changes values and emits.
    EXPECT_EQ(counter.count, 3);
    zoning.setValuesLockedTogether(true);
    EXPECT_EQ(counter.count, 3);
    // Unlocking changes no value yet still emits.
    zoning.setValuesLockedTogether(false);
    EXPECT_EQ(counter.count, 4);

    // Adding zero chambers emits nothing; adding one chamber and removing one emit once each.
    zoning.addChambers(0);
    EXPECT_EQ(counter.count, 4);
    zoning.addChambers(1);
    zoning.removeChamber(Index(0));
    EXPECT_EQ(counter.count, 6);

    PosNegThreshold same(zoning);
    // Assigning an equal zoning emits nothing.
    zoning = same;
    EXPECT_EQ(counter.count, 6);
    same.setValuesLockedTogether(true);
    zoning = same; // differs only in the flag
    EXPECT_EQ(counter.count, 7);
    EXPECT_TRUE(zoning.areValuesLockedTogether());
    zoning = PosNegThreshold({0, 1, 2}, 3, true); // by move
    // The move assignment emits once, and the counter's connection still receives it.
    EXPECT_EQ(counter.count, 8);
    EXPECT_EQ(zoning.channels().size(), 3u);
}

TEST(PosNegThreshold, CopiesStartUnconnectedMovesCarryConnectionsAssignmentKeepsTarget)
{
    PosNegThreshold original({0}, 1, false);
    int originalSlot = 0;
    original.connectChanged([&] { ++originalSlot; });

    // A copy starts with no connections, so its change does not reach the original's slot.
    PosNegThreshold copy(original);
    copy.setThreshold(0, Index(0), 5);
    EXPECT_EQ(originalSlot, 0);

    // A move carries the connection, so the moved-to zoning now drives the original's slot.
    PosNegThreshold moved(std::move(original));
    moved.setThreshold(0, Index(0), 5);
    EXPECT_EQ(originalSlot, 1);

    // A moved-from zoning stays usable.
    original = copy;
    original.connectChanged([] {});
    original.setThreshold(0, Index(0), 6);

    int targetSlot = 0;
    PosNegThreshold target({0}, 1, false);
    target.connectChanged([&] { ++targetSlot; });
    // The copy holds 5 where the target holds 0, so the assignment emits once to the target's own
    // slot, and that connection stays for later changes.
    target = copy;
    EXPECT_EQ(targetSlot, 1);
    target.setThreshold(0, Index(0), 8);
    EXPECT_EQ(targetSlot, 2);
}

TEST(PosNegThreshold, AddingAndRemovingChambers)
{
    PosNegThreshold zoning({0, 3}, 2, false);
    zoning.setThreshold(0, Index(1), 1200);
    zoning.setThreshold(3, Index(0), 77);
    // The new chambers 2 and 3 get 1200 for channel 0, the value of the last chamber, not the 0 of
    // chamber 0.
    zoning.addChambers(2);
    EXPECT_EQ(zoning.chamberCount(), 4u);
    EXPECT_EQ(zoning.thresholds(Index(2)).at(0), 1200u);
    EXPECT_EQ(zoning.thresholds(Index(3)).at(0), 1200u);

    PosNegThreshold empty({0}, 0, false);
    // With no chamber to copy from, new chambers start at zero.
    empty.addChambers(2);
    EXPECT_EQ(empty.thresholds(Index(1)).at(0), 0u);

    // Removing chamber 0 moves the former chamber 1, with 1200 and 0, down to index 0; the 77 goes
    // with the removed chamber.
    zoning.removeChamber(Index(0));
    EXPECT_EQ(zoning.chamberCount(), 3u);
    EXPECT_EQ(zoning.thresholds(Index(0)), (std::map<std::size_t, std::size_t>{{0, 1200}, {3, 0}}));
}

TEST(PosNegThreshold, EqualityIgnoresTheFlag)
{
    PosNegThreshold a({0, 2}, 2, true);
    PosNegThreshold b({0, 2}, 2, false);
    // Same channels, chambers and values make the zonings equal, whatever the lock flag.
    EXPECT_TRUE(a == b);
    b.setThreshold(2, Index(1), 1);
    EXPECT_FALSE(a == b);
    // A different chamber count or channel list makes the zonings unequal even when every
    // threshold is zero.
    EXPECT_FALSE(PosNegThreshold({0, 2}, 2, true) == PosNegThreshold({0, 2}, 3, true));
    EXPECT_FALSE(PosNegThreshold({0, 2}, 2, true) == PosNegThreshold({0, 1}, 2, true));
}

TEST(PosNegThreshold, MissingChannelIsAnErrorNotACrash)
{
    const PosNegThreshold zoning({0, 2, 4}, 1, false);
    // The droplet lacks channel 2, which the zoning reads, so classifying it throws rather than
    // reading a missing value.
    const auto lacksGreen = dropletWith({{0, 1}, {4, 1}});
    EXPECT_THROW((void)zoning.zoneOf(Index(0), lacksGreen), std::out_of_range);
    EXPECT_THROW((void)zoning.contains(0, Index(0), lacksGreen), std::out_of_range);
    EXPECT_THROW((void)zoning.zoneOf(Index(0), dropletWith({})), std::out_of_range);
}

TEST(PosNegThreshold, BrokenPreconditionsEndTheProcess)
{
    const PosNegThreshold zoning({0, 2, 4}, 1, false);
    // Three channels give zones 0 to 7, one chamber gives only index 0, and channel 1 is not a
    // channel of the zoning, so each call breaks a precondition.
    EXPECT_DEATH((void)zoning.zoneName(8), "");
    EXPECT_DEATH((void)zoning.contains(8, Index(0), dropletWith({{0, 1}, {2, 1}, {4, 1}})), "");
    EXPECT_DEATH((void)zoning.thresholds(Index(1)), "");
    EXPECT_DEATH(PosNegThreshold(zoning).setThreshold(1, Index(0), 5), "");
}

TEST(PosNegThreshold, ChannelsWithoutALetterAreNamedByTheirNumber)
{
    struct Case
    {
        std::vector<std::size_t> channels;
        std::size_t zone;
        const char* name;
    };
    // A channel id without a letter is written as Ch, the full decimal id and an equals sign, up
    // to the largest std::size_t.
    const Case cases[] = {
        {{7}, 0, "Ch7=0"},
        {{7}, 1, "Ch7=1"},
        {{0, 6, 7}, 6, "B0-P1-Ch7=1"},
        {{255}, 1, "Ch255=1"},
        {{std::size_t{1} << 40}, 0, "Ch1099511627776=0"},
        {{0, std::numeric_limits<std::size_t>::max()}, 3, "B1-Ch18446744073709551615=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosNegThreshold(c.channels, 1, false).zoneName(c.zone), QString::fromLatin1(c.name)) << c.name;
}

// A chamber held by channel is zoned as its droplets are one by one, long lists reset, and a
// channel the chamber lacks is the same error, raised before any list is written; a chamber of no
// droplets needs no channel.
TEST(PosNegThreshold, ZonesOfAChamberHeldByChannelAreEachDropletsZoneOf)
{
    using Korvan::LibLumet::DropletColumns;
    using Korvan::LibLumet::DropletZoneList;
    PosNegThreshold zoning({0, 2, 4}, 2, false);
    // Thresholds run from 11900 upward in steps of 2900, distinct for every channel and chamber.
    std::size_t value = 9000;
    for (const std::size_t channel : {0, 2, 4}) {
        for (std::size_t chamber = 0; chamber < 2; ++chamber)
            zoning.setThreshold(channel, Index(chamber), value += 2900);
    }
    // More droplets than one block of the walk; the chamber also carries a channel not zoned.
    const DropletColumns droplets(randomDroplets(2500, {0, 2, 3, 4}, 5, 40000));
    for (std::size_t chamber = 0; chamber < 2; ++chamber) {
        // Each list starts with four stale entries, so the check shows that zonesOf replaces a
        // list with exactly one zone instead of appending to it.
        std::vector<DropletZoneList> zones(droplets.size(), DropletZoneList{7, 8, 9, 10});
        zoning.zonesOf(Index(chamber), droplets, zones);
        for (std::size_t i = 0; i < droplets.size(); ++i)
            ASSERT_EQ(zones[i], (std::vector<std::size_t>{zoning.zoneOf(Index(chamber), droplets[i])})) << i;
    }

    const DropletColumns lacksGreen(randomDroplets(3, {0, 4}, 6));
    std::vector<DropletZoneList> untouched(3, DropletZoneList{1});
    // The error expected from zonesOf is the exact text that zoneOf raises for the first droplet.
    const auto expected = Korvan::TestSupport::outOfRangeText([&] { (void)zoning.zoneOf(Index(0), lacksGreen[0]); });
    EXPECT_NE(expected, "(no error)");
    EXPECT_EQ(Korvan::TestSupport::outOfRangeText([&] { zoning.zonesOf(Index(0), lacksGreen, untouched); }), expected);
    EXPECT_EQ(untouched, std::vector<DropletZoneList>(3, DropletZoneList{1}));

    const DropletColumns none(std::vector<std::uint8_t>{0}, 0);
    std::vector<DropletZoneList> noZones;
    EXPECT_NO_THROW(zoning.zonesOf(Index(0), none, noZones));
}
