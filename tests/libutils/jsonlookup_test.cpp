/*
 * Tests findJsonValue, which returns an object's member by exact, case-sensitive key or
 * std::nullopt, and toExpected, which turns such an optional into the value or the given error
 * text.
 */
#include "libutils/jsonlookup.h"

#include <gtest/gtest.h>

using namespace Korvan::LibUtils;
using nlohmann::json;

TEST(JsonLookup, FindsMembersOfObjectsOnly)
{
    const json object = {{"a", 1}, {"b", nullptr}};
    EXPECT_EQ(findJsonValue(object, "a"), json(1));
    EXPECT_EQ(findJsonValue(object, "b"), json(nullptr)); // present, even though null
    EXPECT_EQ(findJsonValue(object, "c"), std::nullopt);
    EXPECT_EQ(findJsonValue(object, "A"), std::nullopt);
    // Arrays, strings, null and numbers have no members, so lookup finds nothing even when an
    // array element equals the key.
    for (const json& other : {json::array({"a"}), json("a"), json(nullptr), json(1)})
        EXPECT_EQ(findJsonValue(other, "a"), std::nullopt);
}

TEST(JsonLookup, ToExpectedKeepsValueOrGivesText)
{
    const auto found = toExpected(json(2), L"missing");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, json(2));
    const auto missing = toExpected(std::nullopt, L"missing");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), L"missing");
}
