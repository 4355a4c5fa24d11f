/*
 * Tests reading, writing, editing and comparing thermocycling programs held as ThermalStepList, a
 * list of steps and nested loops with an iteration count. The XML form keeps every step in a flat
 * StepsList with consecutive Ids and describes each loop by its first and last step Id. Reading
 * replaces those steps with the loop, and writing flattens the loops back out. Helpers build step
 * XML, loop XML and whole documents, and shape prints a program as short text so expected
 * structures can be compared directly. Edits address elements by a top-level position and an
 * optional position inside a loop.
 */
#include "libzavcore/thermocycling.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Korvan::LibZavCore;

namespace {

// The default duration 30 and slope 2.5 appear in the expected XML of the write test.
ThermalStep step(double temperature, int duration = 30, double slope = 2.5)
{
    return ThermalStep{temperature, duration, slope};
}

// Builds a loop of plain steps with the given iteration count.
ThermalStepList loopOf(int iterations, std::vector<ThermalStep> steps)
{
    ThermalStepList loop;
    loop.iterations = iterations;
    for (const auto& s : steps)
        loop.elements.emplace_back(s);
    return loop;
}

// Values are passed as text so tests can feed blanks, fractions and empty strings to the reader.
std::string stepXml(int id, const std::string& duration, const std::string& temperature, const std::string& slope = "1")
{
    return "<Step Id=\"" + std::to_string(id) + "\"><Duration>" + duration + "</Duration><TempHP>" + temperature +
        "</TempHP><SlopeHP>" + slope + "</SlopeHP></Step>";
}

std::string loopXml(int id, int iterations, int first, int last)
{
    return "<Loop Id=\"" + std::to_string(id) + "\"><NbIter>" + std::to_string(iterations) + "</NbIter><IdStartLoop>" +
        std::to_string(first) + "</IdStartLoop><IdEndLoop>" + std::to_string(last) + "</IdEndLoop></Loop>";
}

// Step i gets duration 10 + i and temperature 90 + i, so a temperature in shape output names its
// step: 90 is step 0. Each triple is iterations, first step Id and last step Id, and loop Ids
// follow the list order.
std::string document(int stepCount, const std::vector<std::array<int, 3>>& loops)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ThermoCycle><StepsList>";
    for (int i = 0; i < stepCount; ++i)
        xml += stepXml(i, std::to_string(10 + i), std::to_string(90 + i));
    xml += "</StepsList><LoopsList>";
    int id = 0;
    for (const auto& [iterations, first, last] : loops)
        xml += loopXml(id++, iterations, first, last);
    return xml + "</LoopsList></ThermoCycle>";
}

// The program as a short text: steps by temperature, loops as iterations(...).
std::string shape(const ThermalStepList& list)
{
    std::string text;
    for (const auto& element : list.elements) {
        if (!text.empty())
            text += " ";
        // A loop prints as its iteration count followed by its contents in parentheses, recursing
        // into nested loops, and temperatures are truncated to int.
        if (element.isLoop())
            text += std::to_string(element.loop().iterations) + "(" + shape(element.loop()) + ")";
        else
            text += std::to_string(static_cast<int>(element.step().temperature));
    }
    return text;
}

} // namespace

TEST(ThermocyclingRead, LoopsTakeThePlaceOfTheirSteps)
{
    struct Case
    {
        const char* what;
        int steps;
        std::vector<std::array<int, 3>> loops;
        std::string shape; // empty when the read fails
        std::wstring message;
    };
    // With steps 90 to 94, a loop over Ids 1 to 3 replaces those three steps at position 1, giving
    // 90 40(91 92 93) 94. Loops must come in step order, so listing the later loop first fails
    // with the InsertLoop message. Step Id 5 does not exist among Ids 0 to 4, so removing it fails
    // with the DeleteStep message. An end before its start takes no steps, so an empty loop of 7
    // goes in at position 2, before 92.
    const std::vector<Case> cases = {
        {"no steps, no loops", 0, {}, "", L""},
        {"one loop in the middle", 5, {{40, 1, 3}}, "90 40(91 92 93) 94", L""},
        {"two loops in order", 4, {{2, 0, 1}, {3, 2, 3}}, "2(90 91) 3(92 93)", L""},
        {"loops out of order", 4, {{3, 2, 3}, {2, 0, 1}}, "", L"InsertLoop impossible. beforeIndex.x out of range"},
        {"loop past the last step", 5, {{2, 1, 5}}, "", L"DeleteStep impossible. index.x, out of range"},
        {"loop whose end comes before its start", 3, {{7, 2, 1}}, "90 91 7() 92", L""},
    };
    for (const auto& c : cases) {
        ThermalStepList program;
        const auto result = readThermocyclingProgram(program, document(c.steps, c.loops));
        if (c.message.empty()) {
            ASSERT_TRUE(result.has_value()) << c.what;
            EXPECT_EQ(shape(program), c.shape) << c.what;
            // The top-level list always reads back with one iteration.
            EXPECT_EQ(program.iterations, 1) << c.what;
        } else {
            ASSERT_FALSE(result.has_value()) << c.what;
            // Structural loop failures carry code Unknown, unlike the XmlInvalid of malformed
            // documents.
            EXPECT_EQ(result.error().code, ErrorCodes::Unknown) << c.what;
            EXPECT_EQ(result.error().message, c.message) << c.what;
        }
    }
}

TEST(ThermocyclingRead, StepValues)
{
    ThermalStepList program;
    // Duration text with blanks around it is accepted, and the slope may be negative.
    const std::string xml = "<ThermoCycle><StepsList>" + stepXml(0, " 45 ", "95.5", "-2.25") +
        "</StepsList><LoopsList/></ThermoCycle>";
    ASSERT_TRUE(readThermocyclingProgram(program, xml).has_value());
    ASSERT_EQ(program.elements.size(), 1u);
    // ThermalStep takes temperature, duration and slope, in that order.
    EXPECT_EQ(program.elements[0].step(), (ThermalStep{95.5, 45, -2.25}));
}

TEST(ThermocyclingRead, InvalidDocumentsAreXmlErrors)
{
    // Each case breaks a different rule: the text is not well-formed, the ThermoCycle or LoopsList
    // element is missing, the duration is not an integer, the temperature is empty, the slope is
    // missing, the loop start is negative, or a loop has no NbIter.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not XML", "<ThermoCycle><StepsList>"},
        {"no ThermoCycle", "<Other/>"},
        {"no LoopsList", "<ThermoCycle><StepsList/></ThermoCycle>"},
        {"fractional duration", "<ThermoCycle><StepsList>" + stepXml(0, "30.5", "95") + "</StepsList><LoopsList/></ThermoCycle>"},
        {"empty temperature", "<ThermoCycle><StepsList>" + stepXml(0, "30", "") + "</StepsList><LoopsList/></ThermoCycle>"},
        {"missing slope", "<ThermoCycle><StepsList><Step><Duration>1</Duration><TempHP>2</TempHP></Step></StepsList><LoopsList/></ThermoCycle>"},
        {"negative loop start", "<ThermoCycle><StepsList>" + stepXml(0, "30", "95") +
             "</StepsList><LoopsList><Loop><NbIter>2</NbIter><IdStartLoop>-1</IdStartLoop><IdEndLoop>0</IdEndLoop></Loop></LoopsList></ThermoCycle>"},
        {"loop without NbIter", "<ThermoCycle><StepsList>" + stepXml(0, "30", "95") +
             "</StepsList><LoopsList><Loop><IdStartLoop>0</IdStartLoop><IdEndLoop>0</IdEndLoop></Loop></LoopsList></ThermoCycle>"},
    };
    for (const auto& [what, xml] : cases) {
        ThermalStepList program;
        const auto result = readThermocyclingProgram(program, xml);
        ASSERT_FALSE(result.has_value()) << what;
        EXPECT_EQ(result.error().code, ErrorCodes::XmlInvalid) << what;
        EXPECT_FALSE(result.error().message.empty()) << what;
    }
}

TEST(ThermocyclingWrite, StepsLoopsAndNumbers)
{
    ThermalStepList program;
    // 0.1 has no exact double, so it is written with 17 significant digits as 0.10000000000000001
    // and reads back exactly, while whole numbers such as 95 are written without a fraction.
    program.elements.emplace_back(step(95.0, 120, 0.1));
    program.elements.emplace_back(step(60.0, 30));
    // The loop's steps are flattened after the two top-level steps and take Ids 2 and 3, and the
    // loop records that range.
    program.elements.emplace_back(loopOf(35, {step(94.0), step(58.0)}));
    const auto xml = writeThermocyclingProgram(program);
    ASSERT_TRUE(xml.has_value());
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<ThermoCycle><StepsList>"
        "<Step Id=\"0\"><Duration>120</Duration><TempHP>95</TempHP><SlopeHP>0.10000000000000001</SlopeHP></Step>"
        "<Step Id=\"1\"><Duration>30</Duration><TempHP>60</TempHP><SlopeHP>2.5</SlopeHP></Step>"
        "<Step Id=\"2\"><Duration>30</Duration><TempHP>94</TempHP><SlopeHP>2.5</SlopeHP></Step>"
        "<Step Id=\"3\"><Duration>30</Duration><TempHP>58</TempHP><SlopeHP>2.5</SlopeHP></Step>"
        "</StepsList><LoopsList>"
        "<Loop Id=\"0\"><NbIter>35</NbIter><IdStartLoop>2</IdStartLoop><IdEndLoop>3</IdEndLoop></Loop>"
        "</LoopsList></ThermoCycle>";
    EXPECT_EQ(*xml, expected);

    ThermalStepList back;
    ASSERT_TRUE(readThermocyclingProgram(back, *xml).has_value());
    // Reading the written text rebuilds the same nesting and values.
    EXPECT_EQ(back, program);
}

TEST(ThermocyclingWrite, ProgramWithoutLoopsGetsOneDefaultLoop)
{
    ThermalStepList program;
    program.elements.emplace_back(step(95));
    program.elements.emplace_back(step(60));
    program.elements.emplace_back(loopOf(9, {})); // empty loops are not written
    const auto xml = writeThermocyclingProgram(program);
    ASSERT_TRUE(xml.has_value());
    // When the output would have no loop, one loop of a single iteration is added spanning all
    // steps, here Ids 0 to 1.
    EXPECT_NE(xml->find("<Loop Id=\"0\"><NbIter>1</NbIter><IdStartLoop>0</IdStartLoop><IdEndLoop>1</IdEndLoop></Loop>"), std::string::npos);
    ThermalStepList back;
    ASSERT_TRUE(readThermocyclingProgram(back, *xml).has_value());
    // The round trip therefore does not give back the original, because both steps now sit inside
    // a loop of 1.
    EXPECT_EQ(shape(back), "1(95 60)");
}

TEST(ThermocyclingWrite, EmptyProgramIsAnError)
{
    ThermalStepList empty;
    // Reading a document with no steps succeeds; only writing refuses an empty program.
    ASSERT_TRUE(readThermocyclingProgram(empty, document(0, {})).has_value());
    const auto written = writeThermocyclingProgram(empty);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().code, ErrorCodes::ProgramEmpty);
    EXPECT_EQ(written.error().message, L"None amplification step defined");
}

TEST(ThermocyclingEdit, IndexRulesAndMessages)
{
    // Program: 90 2(91 92) 93
    const auto make = [] {
        ThermalStepList p;
        p.elements.emplace_back(step(90));
        p.elements.emplace_back(loopOf(2, {step(91), step(92)}));
        p.elements.emplace_back(step(93));
        return p;
    };
    using Edit = std::function<Result<void>(ThermalStepList&)>;
    struct Case
    {
        const char* what;
        Edit edit;
        std::string shape;
        std::wstring message;
    };
    // An index {x, y} names top-level position x and, when y is given, position y inside the loop
    // at x. Inserts may use x equal to the element count to append at top level, and y equal to
    // the loop's size to append inside it. Deletes need x below the count. A y also needs x below
    // the count and naming a loop, so {3, 0} on three elements fails on x. A delete with no y
    // removes a whole loop.
    const std::vector<Case> cases = {
        {"append at top level", [](auto& p) { return insertTemperature(p, step(50), {3, {}}); }, "90 2(91 92) 93 50", L""},
        {"top level past the end", [](auto& p) { return insertTemperature(p, step(50), {4, {}}); }, "", L"InsertTemperature impossible. index.x, out of range"},
        {"into a loop at x = n", [](auto& p) { return insertTemperature(p, step(50), {3, 0}); }, "", L"InsertTemperature impossible. index.x, out of range"},
        {"into a step", [](auto& p) { return insertTemperature(p, step(50), {0, 0}); }, "", L"InsertTemperature impossible. index.x is not a loop"},
        {"append inside a loop", [](auto& p) { return insertTemperature(p, step(50), {1, 2}); }, "90 2(91 92 50) 93", L""},
        {"inside a loop past its end", [](auto& p) { return insertTemperature(p, step(50), {1, 3}); }, "", L"InsertTemperature impossible. index.y is out of range"},
        {"loop appended", [](auto& p) { return insertLoop(p, loopOf(3, {step(70)}), {3, {}}); }, "90 2(91 92) 93 3(70)", L""},
        {"loop past the end", [](auto& p) { return insertLoop(p, loopOf(3, {}), {4, {}}); }, "", L"InsertLoop impossible. beforeIndex.x out of range"},
        {"delete a whole loop", [](auto& p) { return deleteStep(p, {1, {}}); }, "90 93", L""},
        {"delete at x = n", [](auto& p) { return deleteStep(p, {3, {}}); }, "", L"DeleteStep impossible. index.x, out of range"},
        {"delete inside a step", [](auto& p) { return deleteStep(p, {0, 0}); }, "", L"DeleteStep impossible. index.x is not a loop"},
        {"delete inside a loop", [](auto& p) { return deleteStep(p, {1, 0}); }, "90 2(92) 93", L""},
        {"delete past a loop's end", [](auto& p) { return deleteStep(p, {1, 2}); }, "", L"DeleteStep impossible. index.y is out of range"},
    };
    for (const auto& c : cases) {
        auto program = make();
        const auto result = c.edit(program);
        if (c.message.empty()) {
            ASSERT_TRUE(result.has_value()) << c.what;
            EXPECT_EQ(shape(program), c.shape) << c.what;
        } else {
            ASSERT_FALSE(result.has_value()) << c.what;
            EXPECT_EQ(result.error().code, ErrorCodes::Unknown) << c.what;
            EXPECT_EQ(result.error().message, c.message) << c.what;
            EXPECT_EQ(program, make()) << c.what << ": a failed edit changes nothing";
        }
    }
}

TEST(ThermalStepListEquality, IterationsAndNaN)
{
    // Loops compare their iterations as well as their elements.
    const auto a = loopOf(40, {step(90)});
    EXPECT_EQ(a, loopOf(40, {step(90)}));
    EXPECT_NE(a, loopOf(41, {step(90)}));
    const auto withNaN = loopOf(1, {step(std::nan(""))});
    // A NaN step temperature makes a loop unequal to itself.
    EXPECT_NE(withNaN, withNaN);
}
