/*
 * Checks that a droplet reads fluorescence only on channels it carries and throws out_of_range for
 * the rest. It also checks that DropletWithZones keeps the droplet's position and values next to
 * the zone list it was given.
 */
#include "liblumetqt/model/dropletwithzones.h"

#include "support/dropletfixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Korvan::LibLumet::DropletWithZones;
using Korvan::TestSupport::dropletWith;

TEST(Droplet, FluorescenceOfACarriedChannelAndMissingChannelThrows)
{
    const auto droplet = dropletWith({{0, 100}, {2, 0}, {4, 65535}});
    // Zero and 65535 are stored values here, not defaults for missing channels.
    EXPECT_EQ(droplet.fluorescence(2), 0u);
    EXPECT_EQ(droplet.fluorescence(4), 65535u);
    // A missing value must never read as zero.
    EXPECT_THROW((void)droplet.fluorescence(1), std::out_of_range);
}

TEST(Droplet, ZonedDropletKeepsPositionAndFluorescence)
{
    auto droplet = dropletWith({{0, 10}, {1, 20}});
    droplet.x = 12;
    droplet.y = -3;
    const DropletWithZones empty(droplet, {});
    EXPECT_EQ(empty.x, 12);
    EXPECT_EQ(empty.y, -3);
    EXPECT_EQ(empty.fluo, droplet.fluo);
    EXPECT_TRUE(empty.zones.empty());

    const DropletWithZones zoned(droplet, {1, 4});
    // The zone list is kept as given, order included.
    EXPECT_EQ(zoned.zones, (Korvan::LibLumet::ZoneContainer_t{1, 4}));
    EXPECT_EQ(zoned.fluorescence(1), 20u);
}
