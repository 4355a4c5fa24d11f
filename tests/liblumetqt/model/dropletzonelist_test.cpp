/*
 * Checks that DropletZoneList behaves like ZoneContainer_t in size, order, front, back, contains,
 * comparison, copying, moving and clearing. The lengths probed are 0 to 9 and 40. It also checks
 * that order matters for equality and that a zone too large for the list's storage is refused with
 * gsl::narrowing_error.
 */
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/dropletzonelist.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using Korvan::LibLumet::DropletZoneList;
using Korvan::LibLumet::ZoneContainer_t;

TEST(DropletZoneList, ReadsLikeAListAcrossTheInlineAndHeapForms)
{
    // Lengths around the inline capacity and the heap block doublings.
    for (std::size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 9u, 40u}) {
        ZoneContainer_t expected;
        DropletZoneList list;
        for (std::size_t zone = 0; zone < length; ++zone) {
            // Zones are 1, 4, 7 and so on, so 2 is never present and the contains(2) check always
            // expects false.
            expected.push_back(zone * 3 + 1);
            list.push_back(zone * 3 + 1);
        }
        SCOPED_TRACE(length);
        EXPECT_EQ(list.size(), length);
        EXPECT_EQ(list.empty(), length == 0);
        EXPECT_EQ(list, expected);
        EXPECT_EQ(list.toVector(), expected);
        EXPECT_EQ(DropletZoneList(expected), list);
        if (length > 0) {
            EXPECT_EQ(list.front(), 1u);
            EXPECT_EQ(list.back(), expected.back());
            EXPECT_TRUE(list.contains(expected.back()));
        }
        EXPECT_FALSE(list.contains(2));

        DropletZoneList copy = list;
        DropletZoneList moved = std::move(list);
        EXPECT_EQ(copy, expected);
        EXPECT_EQ(moved, expected);
        EXPECT_TRUE(list.empty()); // NOLINT: moved-from is empty
        // Assigning a one-zone list over a longer one must leave exactly that zone.
        copy = DropletZoneList{7};
        EXPECT_EQ(copy, (ZoneContainer_t{7}));
        moved = copy;
        EXPECT_EQ(moved, copy);
        moved.clear();
        EXPECT_TRUE(moved.empty());
    }
}

TEST(DropletZoneList, OrderAndInequalityAreKept)
{
    EXPECT_EQ((DropletZoneList{4, 1}), (ZoneContainer_t{4, 1}));
    EXPECT_FALSE((DropletZoneList{4, 1}) == (ZoneContainer_t{1, 4}));
    EXPECT_FALSE((DropletZoneList{1}) == (DropletZoneList{1, 2}));
    // 2^40 does not fit the list's element type, so the narrowing check throws.
    EXPECT_THROW(DropletZoneList{std::size_t{1} << 40}, gsl::narrowing_error);
}
