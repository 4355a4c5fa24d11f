/*
 * Converts between Thermocycling.xml and a ThermalStepList, and edits such lists by index. The
 * file keeps a flat StepsList of numbered steps and a LoopsList whose loops name a first and last
 * step id. Reading appends each step at the top level; then, for each loop, it inserts an empty
 * loop and moves its steps into it through insertLoop, deleteStep and insertTemperature. Writing
 * flattens the list back, numbering steps in order and giving each loop the ids of its elements.
 */
#include "libzavcore/thermocycling.h"

#include "libzavcore/textutils.h"

#include "libutils/nestingdepth.h"
#include "libzavcore/xmlnumbers.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <sstream>
#include <vector>

namespace Korvan::LibZavCore {

namespace {

using boost::property_tree::ptree;

template <typename T>
T readNumber(const ptree& node, const char* path)
{
    // get throws when the path is missing or the translator rejects the text, and
    // readThermocyclingProgram turns that into XmlInvalid.
    return node.get<T>(path, Xml::StrictNumberTranslator<T, char>());
}

std::ptrdiff_t offset(std::uint64_t position)
{
    return static_cast<std::ptrdiff_t>(position);
}

// Steps and loops are numbered in one pass, with counters shared with the recursion. A loop is
// written before its elements, so its IdStartLoop is the id its first step will get. For example,
// A followed by a loop of B and C gives A id 0, the loop id 0 spanning 1 to 2, B id 1 and C id 2.
void writeElements(const ThermalStepList& list, ptree& steps, ptree& loops, std::uint64_t& stepCount, std::uint64_t& loopCount)
{
    for (const auto& element : list.elements) {
        if (!element.isLoop()) {
            const auto& step = element.step();
            ptree node;
            node.put("<xmlattr>.Id", Xml::numberText(stepCount));
            node.put("Duration", Xml::numberText(step.duration));
            node.put("TempHP", Xml::numberText(step.temperature));
            node.put("SlopeHP", Xml::numberText(step.slope));
            steps.add_child("Step", node);
            ++stepCount;
            continue;
        }
        const auto& loop = element.loop();
        // An empty loop has no step ids to name and is left out of the file.
        if (loop.elements.empty())
            continue;
        ptree node;
        node.put("<xmlattr>.Id", Xml::numberText(loopCount));
        node.put("NbIter", Xml::numberText(loop.iterations));
        node.put("IdStartLoop", Xml::numberText(stepCount));
        // This counts the loop's elements, not its steps, so a nested loop counts as one.
        node.put("IdEndLoop", Xml::numberText(stepCount + loop.elements.size() - 1));
        loops.add_child("Loop", node);
        ++loopCount;
        writeElements(loop, steps, loops, stepCount, loopCount);
    }
}

} // namespace

Result<void> insertTemperature(ThermalStepList& program, const ThermalStep& step, const ProgramIndex& index)
{
    auto& elements = program.elements;
    const auto n = elements.size();
    // x may equal the size to append at the top level, but with y set it must name an existing
    // element.
    if (index.x > n || (index.y && index.x == n))
        return makeUnknownError(L"InsertTemperature impossible. index.x, out of range");
    if (!index.y) {
        elements.insert(elements.begin() + offset(index.x), ProtocolElement(step));
        return {};
    }
    // With y set, x must be a loop and y a position inside it, up to and including its size.
    auto& element = elements[index.x];
    if (!element.isLoop())
        return makeUnknownError(L"InsertTemperature impossible. index.x is not a loop");
    auto& inner = element.loop().elements;
    if (*index.y > inner.size())
        return makeUnknownError(L"InsertTemperature impossible. index.y is out of range");
    inner.insert(inner.begin() + offset(*index.y), ProtocolElement(step));
    return {};
}

Result<void> insertLoop(ThermalStepList& program, const ThermalStepList& loop, const ProgramIndex& beforeIndex)
{
    auto& elements = program.elements;
    // Only x is used, so a loop is always inserted at the top level.
    if (beforeIndex.x > elements.size())
        return makeUnknownError(L"InsertLoop impossible. beforeIndex.x out of range");
    elements.insert(elements.begin() + offset(beforeIndex.x), ProtocolElement(loop));
    return {};
}

Result<void> deleteStep(ThermalStepList& program, const ProgramIndex& index)
{
    auto& elements = program.elements;
    if (index.x >= elements.size())
        return makeUnknownError(L"DeleteStep impossible. index.x, out of range");
    if (!index.y) {
        elements.erase(elements.begin() + offset(index.x));
        return {};
    }
    auto& element = elements[index.x];
    if (!element.isLoop())
        return makeUnknownError(L"DeleteStep impossible. index.x is not a loop");
    auto& inner = element.loop().elements;
    if (*index.y >= inner.size())
        return makeUnknownError(L"DeleteStep impossible. index.y is out of range");
    inner.erase(inner.begin() + offset(*index.y));
    return {};
}

Result<void> readThermocyclingProgram(ThermalStepList& program, const std::string& xml)
{
    try {
        // The parser recurses once per element: a document nested too deep never reaches it.
        if (LibUtils::xmlNestsDeeperThan(xml))
            return makeError(ErrorCodes::XmlInvalid, L"Invalid XML format: the document" + LibUtils::tooDeepReason());
        ptree document;
        std::istringstream stream(xml);
        boost::property_tree::read_xml(stream, document, boost::property_tree::xml_parser::trim_whitespace);

        // The program is cleared only after the document parsed, so a failure past this point
        // leaves a partial program.
        program.elements.clear();
        program.iterations = 1;

        // get_child throws when ThermoCycle, StepsList or LoopsList is missing.
        const auto& cycle = document.get_child("ThermoCycle");
        const auto& stepsList = cycle.get_child("StepsList");
        const auto& loopsList = cycle.get_child("LoopsList");

        std::vector<ThermalStep> steps;
        for (const auto& [name, node] : stepsList) {
            ThermalStep step;
            step.duration = readNumber<std::int32_t>(node, "Duration");
            step.temperature = readNumber<double>(node, "TempHP");
            step.slope = readNumber<double>(node, "SlopeHP");
            steps.push_back(step);
            // The position is always the current end, so each step is appended.
            if (auto inserted = insertTemperature(program, step, ProgramIndex{steps.size() - 1, std::nullopt}); !inserted)
                return inserted;
        }

        // Each loop replaces its steps P..E at the top level; unsigned arithmetic makes loops
        // listed out of order or overlapping fail on the edit that follows.
        std::uint64_t consumed = 0;
        for (const auto& [name, node] : loopsList) {
            ThermalStepList loop;
            loop.iterations = readNumber<std::int32_t>(node, "NbIter");
            const auto first = readNumber<std::uint64_t>(node, "IdStartLoop");
            const auto last = readNumber<std::uint64_t>(node, "IdEndLoop");
            // Earlier loops shrank the top level, so the file's step id is shifted back by the
            // steps they absorbed. For example, five steps with a loop over ids 1 to 3 give S0, a
            // loop of S1 to S3, then S4, with consumed at 2. A following loop starting at id 4
            // then lands at position 2.
            const std::uint64_t position = first - consumed;
            if (auto inserted = insertLoop(program, loop, ProgramIndex{position, std::nullopt}); !inserted)
                return inserted;
            if (last >= first) {
                for (std::uint64_t i = first;; ++i) {
                    // The element just after the loop is the next step to move. It is deleted,
                    // then its copy from steps is inserted at its place inside the loop.
                    if (auto deleted = deleteStep(program, ProgramIndex{position + 1, std::nullopt}); !deleted)
                        return deleted;
                    // An id past the parsed steps is rejected before steps is indexed.
                    if (i >= steps.size())
                        return makeUnknownError(L"DeleteStep impossible. index.x, out of range");
                    if (auto inserted = insertTemperature(program, steps[i], ProgramIndex{position, i - first}); !inserted)
                        return inserted;
                    if (i == last)
                        break;
                }
            }
            consumed += last - first;
        }
        return {};
    } catch (const std::exception& e) {
        // Any exception, including a bad number or a missing element, becomes an XmlInvalid error
        // carrying its text.
        return makeError(ErrorCodes::XmlInvalid, Text::decodeLenient(e.what()));
    }
}

// The top-level iterations count is not written.
Result<std::string> writeThermocyclingProgram(const ThermalStepList& program)
{
    ptree steps;
    ptree loops;
    std::uint64_t stepCount = 0;
    std::uint64_t loopCount = 0;
    writeElements(program, steps, loops, stepCount, loopCount);
    if (stepCount == 0)
        return makeError(ErrorCodes::ProgramEmpty, L"None amplification step defined");
    // Without loops, the file still gets one single-iteration loop over all steps, e.g. ids 0 to 2
    // for three steps. Reading that file back wraps every step in this loop.
    if (loopCount == 0) {
        ptree node;
        node.put("<xmlattr>.Id", "0");
        node.put("NbIter", "1");
        node.put("IdStartLoop", "0");
        node.put("IdEndLoop", Xml::numberText(stepCount - 1));
        loops.add_child("Loop", node);
    }
    ptree cycle;
    cycle.add_child("StepsList", steps);
    cycle.add_child("LoopsList", loops);
    ptree document;
    document.add_child("ThermoCycle", cycle);
    try {
        std::ostringstream out;
        // No indentation and a UTF-8 declaration, as for partition programs.
        boost::property_tree::write_xml(out, document, boost::property_tree::xml_writer_make_settings<std::string>(' ', 0, "utf-8"));
        return out.str();
    } catch (const std::exception& e) {
        return makeError(ErrorCodes::XmlInvalid, L"Invalid XML format: " + Text::decodeLenient(e.what()));
    }
}

} // namespace Korvan::LibZavCore
