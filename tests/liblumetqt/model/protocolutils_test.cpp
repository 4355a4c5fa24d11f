/*
 * Tests ProtocolUtils, which turns thermal programs from LibZavCore into display text and model
 * elements and wraps the library's XML reading and writing. A step formats as temperature, hold
 * seconds and ramp rate. A loop joins its steps with newlines, reports its repeat count
 * separately, and logs and skips any nested loop. The read and write helpers return a
 * value-or-error result whose error text carries the library's code and context. The last test
 * checks that each Protocol setter replaces or removes its member, and how altitude profile
 * numbers map to partition types.
 */
#include "liblumetqt/model/protocolutils.h"

#include "libutils/log.h"
#include "support/streamcapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>
#include <variant>

namespace Protocols = Korvan::LibLumetQt::ProtocolUtils;
namespace Zav = Korvan::LibZavCore;
using Korvan::LibLumetQt::ProtocolElement;
using Korvan::LibLumetQt::ProtocolLoop;
using Korvan::LibLumetQt::ProtocolStep;
using Korvan::TestSupport::StreamCapture;

namespace {

// Reference texts in the exact format formatProtocolStep produces: temperature, then seconds, then
// ramp per second.
const QString step95 = QStringLiteral("95°C for 30sec, 2.5°C/sec");
const QString step60 = QStringLiteral("60°C for 45sec, 1.5°C/sec");

ProtocolLoop loopOf(std::vector<ProtocolElement> elements, std::int32_t count)
{
    return ProtocolLoop{std::move(elements), count};
}

// What the function logs to the console while it runs.
template <typename F>
std::string consoleLogOf(F&& f)
{
    // The capture starts before console logging so the sink writes into it, and the sinks are
    // removed before the text is read.
    StreamCapture out(std::cout);
    Korvan::LibUtils::initConsoleLogging();
    f();
    Korvan::LibUtils::removeLogSinks();
    return out.text();
}

// Counts non-overlapping matches: the search resumes after the end of each match, so "aa" in "aaa"
// counts once.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A partition program whose property tree holds only the given root key set to "1", which is
// enough to tell programs apart by equality.
Zav::PartitionProgram partition(const char* root)
{
    Zav::PartitionProgram program;
    program.tree.put(root, "1");
    return program;
}

// A single 10-second step at the given temperature with ramp 1.0, repeated iterations times.
Zav::ThermalStepList amplification(double temperature, std::int32_t iterations)
{
    return Zav::ThermalStepList{{Zav::ThermalStep{temperature, 10, 1.0}}, iterations};
}

} // namespace

TEST(ProtocolTexts, StepsAndLoopsReadAsTheProtocolViewsShowThem)
{
    const ProtocolStep a{95.0, 30, 2.5};
    const ProtocolStep b{60.0, 45, 1.5};
    EXPECT_EQ(Protocols::formatProtocolStep(a), step95);
    // Temperatures keep at most six significant digits, so 60.123456789 prints as 60.1235, while
    // 95.0 prints as 95.
    EXPECT_EQ(Protocols::formatProtocolStep(ProtocolStep{60.123456789, 1, 0.5}), QStringLiteral("60.1235°C for 1sec, 0.5°C/sec"));

    EXPECT_EQ(Protocols::formatProtocol(a), step95);
    // A plain step has no repeat count, so its loop text is empty.
    EXPECT_EQ(Protocols::loopText(a), L"");

    const ProtocolElement loop = loopOf({a, b, a}, 40);
    EXPECT_EQ(Protocols::formatProtocol(loop), step95 + "\n" + step60 + "\n" + step95);
    EXPECT_EQ(Protocols::loopText(loop), L"x40");
    // The count is printed as given, even when negative, and an empty loop formats as a null
    // QString.
    EXPECT_EQ(Protocols::loopText(loopOf({}, -2)), L"x-2");
    EXPECT_EQ(Protocols::formatProtocol(loopOf({}, 3)), QString());
}

TEST(ProtocolTexts, ALoopInsideALoopIsLoggedOnceAndSkipped)
{
    // The inner loop is the first element, so only the two steps after it appear in the text.
    const ProtocolElement nested = loopOf({loopOf({ProtocolStep{50.0, 1, 1.0}}, 2), ProtocolStep{95.0, 30, 2.5},
                                           ProtocolStep{60.0, 45, 1.5}},
                                          40);
    QString text;
    const std::string log = consoleLogOf([&] { text = Protocols::formatProtocol(nested); });
    EXPECT_EQ(text, step95 + "\n" + step60);
    // The single nested loop is reported exactly once, at error level.
    EXPECT_EQ(occurrences(log, "The amplification is corrupted: a loop is nested in a loop"), 1U) << log;
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
}

TEST(ProtocolTexts, AValuelessElementIsRejected)
{
    // A conversion that throws during emplace leaves the variant valueless, a state std::variant
    // reaches only through such an exception.
    struct Failing
    {
        operator ProtocolLoop() const { throw std::runtime_error("no loop"); }
    };
    ProtocolElement element = ProtocolStep{};
    EXPECT_THROW(element.emplace<ProtocolLoop>(Failing{}), std::runtime_error);
    ASSERT_TRUE(element.valueless_by_exception());
    // Neither function yields text for a valueless element; each lets std::bad_variant_access
    // escape.
    EXPECT_THROW(Protocols::formatProtocol(element), std::bad_variant_access);
    EXPECT_THROW(Protocols::loopText(element), std::bad_variant_access);
}

TEST(ProtocolTexts, TagsAndAltitudeProfiles)
{
    // A protocol with no tag falls back to PROTO followed by the key id. An empty tag is kept as
    // empty rather than replaced, and clearing the tag with nullopt brings the fallback back.
    Protocols::ProtocolEntry entry{Korvan::LibLumetQt::Data::ProtocolKey(3), Zav::Protocol::create()};
    EXPECT_EQ(Protocols::protocolTag(entry), L"PROTO3");
    entry.second->setTag(L"");
    EXPECT_EQ(Protocols::protocolTag(entry), L"");
    entry.second->setTag(L"Mix A");
    EXPECT_EQ(Protocols::protocolTag(entry), L"Mix A");
    entry.second->setTag(std::nullopt);
    EXPECT_EQ(Protocols::protocolTag(entry), L"PROTO3");

    // Only 0 and 1 have names; 2 and -1 both read as Unknown.
    EXPECT_EQ(Protocols::altitudeProfileText(0), "Low");
    EXPECT_EQ(Protocols::altitudeProfileText(1), "High");
    EXPECT_EQ(Protocols::altitudeProfileText(2), "Unknown");
    EXPECT_EQ(Protocols::altitudeProfileText(-1), "Unknown");
}

TEST(ProtocolTexts, ConvertingAProgramCopiesEveryLevel)
{
    // Three levels: an outer list repeated 3 times holds a step and a 40-times loop, which itself
    // holds a 2-times loop. Conversion keeps each level's repeat count and nests inner lists as
    // ProtocolLoop elements.
    const Zav::ThermalStepList program{
        {Zav::ThermalStep{95.0, 600, 2.0},
         Zav::ThermalStepList{{Zav::ThermalStep{95.0, 30, 2.5}, Zav::ThermalStepList{{Zav::ThermalStep{50.0, 5, 1.0}}, 2}},
                              40}},
        3};
    const auto converted = Protocols::convertProgram(program);
    EXPECT_EQ(converted.repeatCount, 3);
    ASSERT_EQ(converted.elements.size(), 2U);
    EXPECT_EQ(std::get<ProtocolStep>(converted.elements[0]), (ProtocolStep{95.0, 600, 2.0}));
    const auto& loop = std::get<ProtocolLoop>(converted.elements[1]);
    EXPECT_EQ(loop.repeatCount, 40);
    ASSERT_EQ(loop.elements.size(), 2U);
    EXPECT_EQ(std::get<ProtocolLoop>(loop.elements[1]), loopOf({ProtocolStep{50.0, 5, 1.0}}, 2));

    // An empty list still keeps its repeat count.
    const auto empty = Protocols::convertProgram(Zav::ThermalStepList{{}, 7});
    EXPECT_TRUE(empty.elements.empty());
    EXPECT_EQ(empty.repeatCount, 7);
}

TEST(ProtocolPrograms, TextsRoundTripAndFailuresBecomeTheLibrarysErrorText)
{
    // A one-iteration program: a 600-second initial step, then 40 cycles of two steps.
    const auto program = Protocols::makeThermocyclingProgram(
        {Zav::ThermalStep{95.0, 600, 2.0}, Zav::ThermalStepList{{Zav::ThermalStep{95.0, 30, 2.5}, Zav::ThermalStep{60.0, 45, 1.5}}, 40}},
        1);
    const auto xml = Protocols::writeThermocyclingProgram(*program);
    // The error text is wide, so it is copied character by character into a std::string for the
    // failure message.
    ASSERT_TRUE(xml.has_value()) << std::string(xml.error().begin(), xml.error().end());
    auto read = Protocols::makeEmptyThermocyclingProgram();
    // An empty program already has one iteration, so the count alone does not tell it from the
    // written one.
    EXPECT_EQ(read->iterations, 1);
    ASSERT_TRUE(Protocols::readThermocyclingProgram(*read, *xml).has_value());
    EXPECT_EQ(*read, *program);

    // Writing a program with no steps fails, and the text starts with the library prefix and code
    // and contains the library's own message.
    const auto empty = Protocols::writeThermocyclingProgram(*Protocols::makeEmptyThermocyclingProgram());
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().rfind(L"LibZavCore error: {code: ", 0), 0U);
    EXPECT_NE(empty.error().find(L"None amplification step defined"), std::wstring::npos);

    // A truncated document and non-XML text both fail to read, and each error carries a context
    // after the code.
    for (const std::string bad : {"<ThermoCycle><StepsList>", "not xml at all"}) {
        auto target = Protocols::makeEmptyThermocyclingProgram();
        const auto result = Protocols::readThermocyclingProgram(*target, bad);
        ASSERT_FALSE(result.has_value()) << bad;
        EXPECT_EQ(result.error().rfind(L"LibZavCore error: {code: ", 0), 0U);
        EXPECT_NE(result.error().find(L", context: "), std::wstring::npos);
    }

    boost::property_tree::ptree tree;
    tree.put("Partition.Pressure", "1.5");
    const auto partitionProgram = Protocols::makePartitionProgram(tree);
    const auto partitionXml = Protocols::writePartitionProgram(*partitionProgram);
    ASSERT_TRUE(partitionXml.has_value());
    auto readPartition = Protocols::makeEmptyPartitionProgram();
    // An empty partition program holds an empty tree, and writing one fails just as an empty
    // thermocycling program does.
    EXPECT_TRUE(readPartition->tree.empty());
    ASSERT_TRUE(Protocols::readPartitionProgram(*readPartition, *partitionXml).has_value());
    EXPECT_EQ(*readPartition, *partitionProgram);
    EXPECT_FALSE(Protocols::writePartitionProgram(*Protocols::makeEmptyPartitionProgram()).has_value());
    const auto unreadable = Protocols::readPartitionProgram(*readPartition, "<Partition>");
    ASSERT_FALSE(unreadable.has_value());
    // Partition parse failures include an invalid-XML text.
    EXPECT_NE(unreadable.error().find(L"Invalid XML format: "), std::wstring::npos);
}

// Each setter replaces its member whole; an absent program or tag removes it.
TEST(ProtocolSetters, ReplaceAndRemoveRules)
{
    // Each case applies one setter to a fully populated protocol, then checks the changed member
    // and, where listed, that a neighbouring member was left alone.
    struct Case
    {
        const char* what;
        std::function<void(Zav::Protocol&)> set;
        std::function<void(const Zav::Protocol&)> check;
    };
    const std::vector<Case> cases{
        {"absent partition program", [](Zav::Protocol& p) { p.setPartitionProgram(std::nullopt); },
         [](const Zav::Protocol& p) {
             EXPECT_FALSE(p.partitionProgram());
             EXPECT_EQ(p.releaseProgram(), partition("Release"));
         }},
        {"new partition program", [](Zav::Protocol& p) { p.setPartitionProgram(partition("Other")); },
         [](const Zav::Protocol& p) { EXPECT_EQ(p.partitionProgram(), partition("Other")); }},
        {"absent release program", [](Zav::Protocol& p) { p.setReleaseProgram(std::nullopt); },
         [](const Zav::Protocol& p) {
             EXPECT_FALSE(p.releaseProgram());
             EXPECT_EQ(p.partitionProgram(), partition("Partition"));
         }},
        {"second thermocycling program",
         [](Zav::Protocol& p) { p.setThermocyclingProgram(amplification(60.0, 2)); },
         [](const Zav::Protocol& p) { EXPECT_EQ(p.thermocyclingProgram(), amplification(60.0, 2)); }},
        {"absent thermocycling program", [](Zav::Protocol& p) { p.setThermocyclingProgram(std::nullopt); },
         [](const Zav::Protocol& p) { EXPECT_FALSE(p.thermocyclingProgram()); }},
        {"altitude profile 5", [](Zav::Protocol& p) { p.setAltitudeProfile(5); },
         [](const Zav::Protocol& p) { EXPECT_EQ(p.altitudeProfile(), Zav::PartitionType::Over500mAltitudes); }},
        {"altitude profile 2", [](Zav::Protocol& p) { p.setAltitudeProfile(2); },
         [](const Zav::Protocol& p) { EXPECT_EQ(p.altitudeProfile(), Zav::PartitionType::AdditionCycles); }},
        {"empty tag", [](Zav::Protocol& p) { p.setTag(L""); },
         [](const Zav::Protocol& p) { EXPECT_EQ(p.tag(), std::wstring()); }},
        {"absent tag", [](Zav::Protocol& p) { p.setTag(std::nullopt); },
         [](const Zav::Protocol& p) { EXPECT_FALSE(p.tag()); }},
        {"empty name", [](Zav::Protocol& p) { p.setName(L""); },
         [](const Zav::Protocol& p) { EXPECT_EQ(p.optionalName(), std::wstring()); }},
    };
    // Every case starts from the same fully set protocol, so each unchanged-member check compares
    // against these values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto protocol = Zav::Protocol::create();
        protocol->setPartitionProgram(partition("Partition"));
        protocol->setReleaseProgram(partition("Release"));
        protocol->setThermocyclingProgram(amplification(95.0, 40));
        protocol->setAltitudeProfile(1);
        protocol->setTag(L"T");
        protocol->setName(L"N");
        c.set(*protocol);
        c.check(*protocol);
    }

    auto fresh = Zav::Protocol::create();
    // On a protocol with nothing set, profile 5 reads back as LowAltitudes, unlike the populated
    // protocol in the table. A fresh protocol also has no name.
    fresh->setAltitudeProfile(5);
    EXPECT_EQ(fresh->altitudeProfile(), Zav::PartitionType::LowAltitudes);
    EXPECT_FALSE(fresh->optionalName());
}
