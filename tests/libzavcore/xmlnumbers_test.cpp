/*
 * Checks the XML number parser for doubles and 32-bit integers against tables of accepted and
 * refused texts, then checks that the thermocycling and scanning program readers turn a badly
 * signed number into a read failure. Each table row pairs an input with its expected optional
 * value, and an empty optional means the text must be refused.
 */
#include "libzavcore/scanningprogram.h"
#include "libzavcore/thermocycling.h"
#include "libzavcore/xmlnumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using namespace Korvan::LibZavCore;

namespace {

// Reduces the parser's result to a std::optional and drops any error detail, so it compares
// directly with a table entry.
std::optional<double> real(const std::string& text)
{
    const auto value = Xml::parseNumber<double>(text);
    return value ? std::optional(*value) : std::nullopt;
}

// The same reduction for std::int32_t; the table expects a fractional text such as "1.0" to be
// refused here rather than truncated.
std::optional<std::int32_t> integer(const std::string& text)
{
    const auto value = Xml::parseNumber<std::int32_t>(text);
    return value ? std::optional(*value) : std::nullopt;
}

} // namespace

// One sign at most, right before the digits, and blanks only around the whole number: every
// other text is refused rather than read as a part of itself.
TEST(XmlNumbers, ARealMustBeOneNumberWithAtMostOneSign)
{
    const struct
    {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},        {"+1.5", 1.5},       {" +2 ", 2.0},        {"\t-2.25\n", -2.25}, {"+.5", 0.5},
        {"1e+5", 1e5},       {"-1e-5", -1e-5},    {"++1.5", {}},        {" ++2 ", {}},        {"+-1", {}},
        {"-+1", {}},         {"--1", {}},         {"+ 1.5", {}},        {"- 1.5", {}},        {"1.5+", {}},
        {"1.5-", {}},        {"1+1", {}},         {"1e++5", {}},        {"1e+-5", {}},        {"+", {}},
        {"-", {}},           {"++", {}},          {"", {}},             {"2,5", {}},          {"1 2", {}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE labels any failure with its input text, since every case reports from the
        // same line.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(real(c.text), c.value);
    }
}

TEST(XmlNumbers, AnIntegerMustBeOneNumberWithAtMostOneSign)
{
    const struct
    {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"12", 12},  {"+12", 12}, {" +2 ", 2}, {"-7", -7},    {"++2", {}}, {" ++2 ", {}}, {"+-2", {}},
        {"-+2", {}}, {"--2", {}}, {"2+", {}},  {"+ 2", {}},   {"- 2", {}}, {"+", {}},     {"1.0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(integer(c.text), c.value);
    }
}

// The programs refuse a doubled sign where they read the number.
TEST(XmlNumbers, ProgramsRefuseADoubledSign)
{
    // Each bad temperature sits in the TempHP of an otherwise well-formed one-step program, so the
    // failure can only come from that number.
    for (const char* temperature : {"++1.5", " ++2 ", "+-95", "95+"}) {
        SCOPED_TRACE(temperature);
        ThermalStepList program;
        const std::string xml = std::string("<ThermoCycle><StepsList><Step Id=\"0\"><Duration>30</Duration><TempHP>") + temperature +
            "</TempHP><SlopeHP>1</SlopeHP></Step></StepsList><LoopsList/></ThermoCycle>";
        const auto result = readThermocyclingProgram(program, xml);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code, ErrorCodes::XmlInvalid);
    }
    // The scanning reader takes a wide string, and its refusal is checked through the message
    // text; here the doubled sign is inside blanks in the ExposureTime attribute.
    ScanningProgram scanning;
    const auto result = readScanningProgram(
        scanning, L"<ScanningForm><Channels><Channel IlluminationID=\"1\" ExposureTime=\" ++5 \"/></Channels></ScanningForm>");
    ASSERT_FALSE(result.has_value());
    // A result of npos from find would mean the message lacks the expected phrase.
    EXPECT_NE(result.error().message.find(L"Unable to parse led exposure time from channel"), std::wstring::npos);
}
