/*
 * Converts the instrument library's programs into display copies and texts, and passes program XML
 * to and from that library. convertProgram walks the library's step list through convertElement,
 * which recurses into loops and copies temperature, duration and slope into display steps and
 * iterations into repeat counts. The formatting functions then turn those copies into text, either
 * through the "ProtocolUtils" translation context or as the untranslated English source. The four
 * read and write wrappers each send the library's Result through withErrorText, so a failure
 * reaches the caller as the library's error text.
 */
#include "liblumetqt/model/protocolutils.h"

#include "libutils/log.h"
#include "libzavcore/error.h"
#include "libzavcore/thermocycling.h"

#include <QCoreApplication>

namespace Korvan::LibLumetQt::ProtocolUtils {

namespace {

// English returns the source text unchanged, so a report reads the same whatever catalogue is
// loaded; otherwise the text is looked up in the "ProtocolUtils" context, and
// QCoreApplication::translate gives back the source text when no translation exists.
QString worded(const char* text, Wording wording)
{
    return wording == Wording::english ? QString::fromUtf8(text) : QCoreApplication::translate("ProtocolUtils", text);
}

ProtocolElement convertElement(const LibZavCore::ProtocolElement& element)
{
    // A step is copied field by field, with the library's slope becoming rampRate; a loop recurses
    // into each inner element, so nesting of any depth keeps its shape.
    if (!element.isLoop()) {
        const LibZavCore::ThermalStep& step = element.step();
        return ProtocolStep{step.temperature, step.duration, step.slope};
    }
    ProtocolLoop loop;
    loop.repeatCount = element.loop().iterations;
    for (const auto& inner : element.loop().elements)
        loop.elements.push_back(convertElement(inner));
    return loop;
}

// A void result carries only success or failure; a value is moved out, since the result is taken
// by value and not used again.
template <typename T>
LibUtils::Expected<T, std::wstring> withErrorText(LibZavCore::Result<T> result)
{
    if (!result)
        return LibUtils::unexpected(LibZavCore::errorToString(result.error()));
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return std::move(*result);
}

} // namespace

ThermocyclingProgram convertProgram(const LibZavCore::ThermalStepList& program)
{
    ThermocyclingProgram converted;
    // The program's own repeat count is copied along with its elements, so a program repeated as a
    // whole keeps that count.
    converted.repeatCount = program.iterations;
    for (const auto& element : program.elements)
        converted.elements.push_back(convertElement(element));
    return converted;
}

QString formatProtocolStep(const ProtocolStep& step, Wording wording)
{
    // QT_TRANSLATE_NOOP only marks the text for the catalogue, and worded does the lookup. The 'g'
    // format with 6 significant digits drops trailing zeros, so 95.0 prints as "95" and 2.5 as
    // "2.5".
    return worded(QT_TRANSLATE_NOOP("ProtocolUtils", "%1°C for %2sec, %3°C/sec"), wording)
        .arg(step.temperature, 0, 'g', 6)
        .arg(step.duration)
        .arg(step.rampRate, 0, 'g', 6);
}

QString formatProtocol(const ProtocolElement& element, Wording wording)
{
    if (const auto* step = std::get_if<ProtocolStep>(&element))
        return formatProtocolStep(*step, wording);
    // Only the loop's direct steps are written, one per line; its repeat count is not part of this
    // text, since loopText gives it. An empty loop joins to an empty text.
    QStringList lines;
    for (const ProtocolElement& inner : std::get<ProtocolLoop>(element).elements) {
        if (std::holds_alternative<ProtocolLoop>(inner)) {
            LibUtils::log(L"The amplification is corrupted: a loop is nested in a loop ", LibUtils::Severity::error);
            continue;
        }
        lines << formatProtocolStep(std::get<ProtocolStep>(inner), wording);
    }
    return lines.join(QLatin1Char('\n'));
}

std::wstring loopText(const ProtocolElement& element)
{
    return std::visit(
        [](const auto& alternative) -> std::wstring {
            // decay_t strips the const reference from the visited alternative so the type
            // comparison matches; a loop with repeatCount 40 gives "x40".
            if constexpr (std::is_same_v<std::decay_t<decltype(alternative)>, ProtocolLoop>)
                return L"x" + std::to_wstring(alternative.repeatCount);
            else
                return {};
        },
        element);
}

std::wstring protocolTag(const ProtocolEntry& entry)
{
    // A null protocol, or one with no tag, falls through to the generated name, so key 3 gives
    // "PROTO3".
    if (entry.second) {
        if (auto tag = entry.second->tag())
            return *tag;
    }
    return L"PROTO" + std::to_wstring(entry.first.id);
}

QString altitudeProfileText(std::int32_t altitudeProfile, Wording wording)
{
    // Only 0 and 1 have names; any other value, negative ones included, reads "Unknown".
    switch (altitudeProfile) {
    case 0:
        return worded(QT_TRANSLATE_NOOP("ProtocolUtils", "Low"), wording);
    case 1:
        return worded(QT_TRANSLATE_NOOP("ProtocolUtils", "High"), wording);
    default:
        return worded(QT_TRANSLATE_NOOP("ProtocolUtils", "Unknown"), wording);
    }
}

// The factories hand back owning pointers; make_unique with no arguments value-initialises the
// library type.
std::unique_ptr<LibZavCore::ThermalStepList> makeEmptyThermocyclingProgram()
{
    return std::make_unique<LibZavCore::ThermalStepList>();
}

std::unique_ptr<LibZavCore::ThermalStepList> makeThermocyclingProgram(std::vector<LibZavCore::ProtocolElement> elements,
                                                                      std::int32_t repeatCount)
{
    return std::make_unique<LibZavCore::ThermalStepList>(LibZavCore::ThermalStepList{std::move(elements), repeatCount});
}

std::unique_ptr<LibZavCore::PartitionProgram> makeEmptyPartitionProgram()
{
    return std::make_unique<LibZavCore::PartitionProgram>();
}

std::unique_ptr<LibZavCore::PartitionProgram> makePartitionProgram(boost::property_tree::ptree tree)
{
    return std::make_unique<LibZavCore::PartitionProgram>(LibZavCore::PartitionProgram{std::move(tree)});
}

LibUtils::Expected<std::string, std::wstring> writeThermocyclingProgram(const LibZavCore::ThermalStepList& program)
{
    // Each wrapper forwards to the library function of the same name and only reshapes its result.
    return withErrorText(LibZavCore::writeThermocyclingProgram(program));
}

LibUtils::Expected<void, std::wstring> readThermocyclingProgram(LibZavCore::ThermalStepList& program, const std::string& xml)
{
    return withErrorText(LibZavCore::readThermocyclingProgram(program, xml));
}

LibUtils::Expected<std::string, std::wstring> writePartitionProgram(const LibZavCore::PartitionProgram& program)
{
    return withErrorText(LibZavCore::writePartitionProgram(program));
}

LibUtils::Expected<void, std::wstring> readPartitionProgram(LibZavCore::PartitionProgram& program, const std::string& xml)
{
    return withErrorText(LibZavCore::readPartitionProgram(program, xml));
}

} // namespace Korvan::LibLumetQt::ProtocolUtils
