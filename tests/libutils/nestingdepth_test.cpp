/*
 * Tests the nesting-depth guards for JSON and XML text, and the JSON parser that relies on one.
 * Helpers build text nested to a chosen depth. Table cases then check each guard's answer on text
 * where brackets or tags are hidden in strings, comments, CDATA, processing instructions or
 * attribute values, and on unfinished or unbalanced text. The default limit these cases assume is
 * 64 levels, so 65 counts as too deep.
 */
#include "libutils/json.h"
#include "libutils/nestingdepth.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace Korvan::LibUtils;

namespace {

// Concatenates part the given number of times; reserving first avoids regrowth for the
// thousand-fold cases below.
std::string repeated(const std::string& part, std::size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// Opens depth arrays and then closes them, so depth 3 gives [[[]]] with a deepest level of 3.
std::string nestedJson(std::size_t depth)
{
    return repeated("[", depth) + repeated("]", depth);
}

std::string nestedXml(std::size_t depth)
{
    return repeated("<a>", depth) + repeated("</a>", depth);
}

} // namespace

TEST(NestingDepth, JsonCountsOnlyOpenArraysAndObjects)
{
    const struct
    {
        std::string text;
        bool deeper;
    } cases[] = {
        {nestedJson(64), false},
        {nestedJson(65), true},
        {repeated("[1],", 1000) + "[]", false}, // many, one after another
        {"[" + repeated(R"({"a":[]},)", 100) + "1]", false},
        {"[\"" + repeated("[", 100) + "\"]", false},            // brackets in a string
        {"[\"\\\"" + repeated("[", 100) + "\"]", false},        // after an escaped quote, still inside
        {"[1] // " + repeated("[", 100) + "\n", false},         // in a line comment
        {"[1] /* " + repeated("{", 100) + " */", false},        // in a block comment
        {"/* */" + nestedJson(65), true},
        {"[\"\\\\\"" + repeated("[", 65), true},                // an escaped backslash ends the string
        {repeated("[", 65), true},                              // unfinished, still too deep
        {repeated("]", 100) + nestedJson(64), false},           // stray closers do not make room
    };
    for (const auto& c : cases) {
        // Only the first 80 characters go into the failure message, since some cases run to
        // thousands of characters.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(jsonNestsDeeperThan(c.text), c.deeper);
    }
    // An explicit limit of 2 makes three levels too deep, while a limit of 3 lets them through.
    EXPECT_TRUE(jsonNestsDeeperThan("[[[]]]", 2));
    EXPECT_FALSE(jsonNestsDeeperThan("[[[]]]", 3));
}

TEST(NestingDepth, XmlCountsOnlyOpenElements)
{
    const struct
    {
        std::string text;
        bool deeper;
    } cases[] = {
        {nestedXml(64), false},
        {nestedXml(65), true},
        {"<?xml version=\"1.0\"?>" + nestedXml(65), true},
        {"<r>" + repeated("<a/><b x=\"1\" />", 1000) + "</r>", false},         // self-closing
        {"<r>" + repeated("<a></a>", 1000) + "</r>", false},                   // siblings
        {"<r><!-- " + repeated("<a>", 100) + " --></r>", false},               // in a comment
        {"<r><![CDATA[" + repeated("<a>", 100) + "]]></r>", false},            // in CDATA
        {"<r><?pi " + repeated("<a>", 100) + "?></r>", false},                 // in a processing instruction
        {"<r x=\"/>\" y='>'>" + nestedXml(64) + "</r>", true},                 // quoted '>' and "/>" in values
        {"<!DOCTYPE r [<!ELEMENT r ANY>]>" + nestedXml(64), false},            // a declaration is no element
        {repeated("<a>", 65), true},                                           // unfinished, still too deep
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(xmlNestsDeeperThan(c.text), c.deeper);
        // Widening byte by byte works because every case is ASCII, so the wide overload must give
        // the same answer.
        const std::wstring wide(c.text.begin(), c.text.end());
        EXPECT_EQ(xmlNestsDeeperThan(wide), c.deeper);
    }
}

TEST(NestingDepth, ParseJsonRefusesADeepDocumentWithItsOwnError)
{
    // Deep nesting after valid fields must still be refused, with the guard's reason inside the
    // parser's own error prefix.
    const std::string deep = R"({"rotation":[1],"translation":)" + nestedJson(100000) + "}";
    const auto parsed = parseJson(std::wstring(deep.begin(), deep.end()));
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error(), L"Exception caught while parsing JSON: the document nests deeper than 64 levels");

    // Exactly 64 levels is the deepest text the parser still accepts.
    const std::string deepest = nestedJson(64);
    ASSERT_TRUE(parseJson(std::wstring(deepest.begin(), deepest.end())).has_value());
}
