/*
 * Tests the XML readers and writers for partition, scanning and thermocycling programs, and the
 * value behaviour of Protocol. Partition programs keep their XML tree and are written back with an
 * XML declaration. Scanning programs become entries keyed by LED number minus one, and a failed
 * read empties the program. Protocol copies compare by value. A last test checks that all three
 * readers refuse deeply nested documents with the same reason, each under its own error prefix and
 * code.
 */
#include "libzavcore/partitionprogram.h"
#include "libzavcore/protocol.h"
#include "libzavcore/scanningprogram.h"
#include "libzavcore/thermocycling.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Korvan::LibZavCore;

TEST(PartitionProgram, ReadAndWriteBack)
{
    PartitionProgram program;
    // Blanks around element text are gone after reading, so " 1.5 " becomes "1.5", while
    // attributes are kept.
    ASSERT_TRUE(readPartitionProgram(program, "<Partition><Pressure unit=\"bar\"> 1.5 </Pressure><Step/></Partition>").has_value());
    EXPECT_EQ(program.tree.get<std::string>("Partition.Pressure"), "1.5");
    const auto xml = writePartitionProgram(program);
    ASSERT_TRUE(xml.has_value());
    // The output is the declaration, a newline, then the tree with no indentation.
    EXPECT_EQ(*xml, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Partition><Pressure unit=\"bar\">1.5</Pressure><Step/></Partition>");
    PartitionProgram back;
    ASSERT_TRUE(readPartitionProgram(back, *xml).has_value());
    // Reading the written text gives back an equal program.
    EXPECT_EQ(back, program);
}

TEST(PartitionProgram, EmptyAndInvalid)
{
    PartitionProgram bareRoot;
    // Any root element is accepted, and a root with nothing in it still writes.
    ASSERT_TRUE(readPartitionProgram(bareRoot, "<Release/>").has_value());
    EXPECT_TRUE(writePartitionProgram(bareRoot).has_value());

    // A default program holds no tree at all and cannot be written.
    const auto empty = writePartitionProgram(PartitionProgram{});
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().code, ErrorCodes::ProgramEmpty);
    EXPECT_EQ(empty.error().message, L"Partition or release program is empty");

    PartitionProgram kept = bareRoot;
    // The unclosed <Open> makes the parse fail with XmlInvalid.
    const auto invalid = readPartitionProgram(kept, "<Release><Open></Release>");
    ASSERT_FALSE(invalid.has_value());
    EXPECT_EQ(invalid.error().code, ErrorCodes::XmlInvalid);
    EXPECT_EQ(invalid.error().message.rfind(L"Invalid XML format: ", 0), 0u);
    EXPECT_EQ(kept, bareRoot) << "a failed read leaves the program as it was";
}

namespace {

// Wraps channel elements in a full scanning document that carries a focus value.
std::wstring scanning(const std::wstring& channels)
{
    return L"<?xml version=\"1.0\" encoding=\"utf-8\"?><ScanningForm><Focus>1.2</Focus><Channels>" + channels +
        L"</Channels></ScanningForm>";
}

std::wstring channel(const std::wstring& attributes)
{
    return L"<Channel " + attributes + L"/>";
}

// Some reading failures carry as their message the complete errorToString text of an inner Unknown
// error, and this builds that expected text.
std::wstring unknownText(const std::wstring& message)
{
    return errorToString(Error(ErrorCodes::Unknown, message));
}

} // namespace

TEST(ScanningProgram, Reading)
{
    struct Case
    {
        const char* what;
        std::wstring xml;
        ScanningProgram expected;
        std::wstring message; // empty on success
    };
    // Each IlluminationID n becomes entry n - 1 with its exposure time, so ID 1 gives {0, 0}, and
    // IDs 3 and 7 give {2, 9} and {6, 50}. IDs run from 1 to 7, and blanks around a number are
    // allowed. Trailing text such as "12abc" is refused, and a repeated ID keeps its first
    // exposure.
    const std::vector<Case> cases = {
        {"empty channel list", scanning(L""), {}, L""},
        {"LED 1 with no exposure", scanning(channel(L"IlluminationID=\"1\" ExposureTime=\"0\"")), {{0, 0}}, L""},
        {"first of a repeated LED wins", scanning(channel(L"IlluminationID=\"2\" ExposureTime=\"100\"") + channel(L"IlluminationID=\"2\" ExposureTime=\"200\"")), {{1, 100}}, L""},
        {"any element name, blanks allowed", scanning(L"<Blue IlluminationID=\" 7 \" ExposureTime=\"50\"/><Red IlluminationID=\"3\" ExposureTime=\"9\"/>"), {{2, 9}, {6, 50}}, L""},
        {"LED above 7", scanning(channel(L"IlluminationID=\"8\" ExposureTime=\"5\"")), {}, L"IlluminationID 8 invalid"},
        {"LED 0", scanning(channel(L"IlluminationID=\"0\" ExposureTime=\"5\"")), {}, unknownText(L"IlluminationID cannot inferior to 1")},
        {"LED error wins over exposure error", scanning(channel(L"IlluminationID=\"0\"")), {}, unknownText(L"IlluminationID cannot inferior to 1")},
        {"exposure not a number", scanning(channel(L"IlluminationID=\"1\" ExposureTime=\"12abc\"")), {}, unknownText(L"Unable to parse led exposure time from channel")},
        {"negative exposure", scanning(channel(L"IlluminationID=\"1\" ExposureTime=\"-1\"")), {}, unknownText(L"ExposureTime cannot inferior to 0")},
        {"no LED", scanning(channel(L"ExposureTime=\"1\"")), {}, unknownText(L"Unable to parse led id from channel")},
        {"no ScanningForm", L"<Other><Channels/></Other>", {}, unknownText(L"Unable to parse channels from the scan program")},
    };
    for (const auto& c : cases) {
        // The program starts non-empty, so success must replace its content and failure must leave
        // it empty.
        ScanningProgram program{{5, 5}};
        const auto result = readScanningProgram(program, c.xml);
        if (c.message.empty()) {
            ASSERT_TRUE(result.has_value()) << c.what;
            EXPECT_EQ(program, c.expected) << c.what;
        } else {
            ASSERT_FALSE(result.has_value()) << c.what;
            // Every reading failure carries XmlInvalid, whatever the inner message is.
            EXPECT_EQ(result.error().code, ErrorCodes::XmlInvalid) << c.what;
            EXPECT_EQ(result.error().message, c.message) << c.what;
            EXPECT_TRUE(program.empty()) << c.what;
        }
    }
}

TEST(ScanningProgram, MalformedXml)
{
    // Parsing the channels directly reports broken XML with code Unknown rather than XmlInvalid.
    const auto parsed = parseScanningChannels(L"<ScanningForm><Channels>");
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().code, ErrorCodes::Unknown);
    EXPECT_EQ(parsed.error().message.rfind(L"Error parsing scanning program: ", 0), 0u);
}

TEST(Protocol, ValueSemantics)
{
    const auto a = Protocol::create();
    // clone gives an equal but separate object, so changing its tag makes it differ from the
    // original.
    auto b = a->clone();
    EXPECT_EQ(*a, *b);
    b->setTag(L"x");
    EXPECT_NE(*a, *b);

    ThermalStepList withNaN;
    withNaN.elements.emplace_back(ThermalStep{std::nan(""), 1, 1});
    Protocol nan;
    nan.setThermocyclingProgram(withNaN);
    // A NaN temperature makes a protocol unequal even to its own copy, since NaN never compares
    // equal.
    EXPECT_NE(nan, *Protocol::create(Protocol(nan)));

    // A new protocol has an empty name, no mix type, no tag and the LowAltitudes profile.
    EXPECT_EQ(a->name(), L"");
    EXPECT_FALSE(a->mixType().has_value());
    EXPECT_FALSE(a->tag().has_value());
    EXPECT_EQ(a->altitudeProfile(), PartitionType::LowAltitudes);
}

TEST(Protocol, PartitionType)
{
    EXPECT_EQ(partitionTypeFromText("Over500mAltitudes"), PartitionType::Over500mAltitudes);
    EXPECT_EQ(partitionTypeFromText("AdditionCycles"), PartitionType::AdditionCycles);
    // Matching is case-sensitive, and any other text, such as a lower-case name, falls back to
    // LowAltitudes.
    EXPECT_EQ(partitionTypeFromText("lowaltitudes"), PartitionType::LowAltitudes);
    EXPECT_EQ(partitionTypeFromText("over500maltitudes"), PartitionType::LowAltitudes);

    Protocol p;
    p.setPartitionType(PartitionType::AdditionCycles);
    // Value 7 is not a known partition type and is ignored, so the earlier AdditionCycles stays.
    p.setPartitionType(static_cast<PartitionType>(7));
    EXPECT_EQ(p.altitudeProfile(), PartitionType::AdditionCycles);
    EXPECT_EQ(partitionTypeToText(p.partitionType()), L"AdditionCycles");
}

// The XML parser recurses once per element: 30,000 nested elements would overflow the stack.
TEST(ProgramXml, DeepNestingIsRefusedBeforeParsing)
{
    // These are 30,000 opening tags followed by 30,000 closing ones, which is well-formed but far
    // past the 64-level limit.
    std::string deep;
    for (int i = 0; i < 30000; ++i)
        deep += "<a>";
    for (int i = 0; i < 30000; ++i)
        deep += "</a>";
    const std::wstring reason = L"the document nests deeper than 64 levels";

    PartitionProgram partition;
    const auto partitionRead = readPartitionProgram(partition, deep);
    ASSERT_FALSE(partitionRead.has_value());
    EXPECT_EQ(partitionRead.error().code, ErrorCodes::XmlInvalid);
    EXPECT_EQ(partitionRead.error().message, L"Invalid XML format: " + reason);

    ThermalStepList cycling;
    // Wrapping in ThermoCycle adds one more level, and the depth check refuses it all the same.
    const auto cyclingRead = readThermocyclingProgram(cycling, "<ThermoCycle>" + deep + "</ThermoCycle>");
    ASSERT_FALSE(cyclingRead.has_value());
    EXPECT_EQ(cyclingRead.error().code, ErrorCodes::XmlInvalid);
    EXPECT_EQ(cyclingRead.error().message, L"Invalid XML format: " + reason);

    const auto scanning = parseScanningChannels(L"<ScanningForm><Channels>" + std::wstring(deep.begin(), deep.end()) + L"</Channels></ScanningForm>");
    ASSERT_FALSE(scanning.has_value());
    // Scanning keeps code Unknown and its own prefix, while the reason text is shared by all three
    // readers.
    EXPECT_EQ(scanning.error().code, ErrorCodes::Unknown);
    EXPECT_EQ(scanning.error().message, L"Error parsing scanning program: " + reason);
}
