/*
 * Reads a Scanning.xml text into LED exposure times. parseScanningChannels parses the document,
 * walks the children of ScanningForm.Channels and turns each into a ScanningChannel keyed by
 * zero-based LED index. readScanningProgram then rejects LEDs past 6 and copies the exposure times
 * into the ScanningProgram map.
 */
#include "libzavcore/scanningprogram.h"

#include "libzavcore/textutils.h"

#include "libutils/nestingdepth.h"
#include "libzavcore/xmlnumbers.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <sstream>

namespace Korvan::LibZavCore {

namespace {

using boost::property_tree::wptree;

boost::optional<std::int32_t> attribute(const wptree& channel, const wchar_t* name)
{
    // The property tree keeps XML attributes under the "<xmlattr>" child, and a missing attribute
    // gives none.
    const auto attributes = channel.get_child_optional(L"<xmlattr>");
    if (!attributes)
        return boost::none;
    const auto value = attributes->get_child_optional(name);
    if (!value)
        return boost::none;
    return Xml::parseNumber<std::int32_t>(value->data());
}

Result<ScanningChannel> parseChannel(const wptree& channel)
{
    const auto exposure = attribute(channel, L"ExposureTime");
    std::optional<Error> exposureError;
    // The exposure error is held back so that a bad IlluminationID is reported first.
    if (!exposure)
        exposureError = Error(ErrorCodes::Unknown, L"Unable to parse led exposure time from channel");
    else if (*exposure < 0)
        exposureError = Error(ErrorCodes::Unknown, L"ExposureTime cannot inferior to 0");

    const auto illumination = attribute(channel, L"IlluminationID");
    if (!illumination)
        return makeUnknownError(L"Unable to parse led id from channel");
    if (*illumination < 1)
        return makeUnknownError(L"IlluminationID cannot inferior to 1");
    if (exposureError)
        return std::unexpected(std::move(*exposureError));
    // IlluminationID counts from 1 and the LED index from 0, so ID 3 gives index 2.
    return ScanningChannel{static_cast<std::uint64_t>(*illumination - 1), *exposure};
}

} // namespace

Result<std::map<std::uint64_t, ScanningChannel>> parseScanningChannels(const std::wstring& xml)
{
    // The parser recurses once per element: a document nested too deep never reaches it.
    if (LibUtils::xmlNestsDeeperThan(xml))
        return makeUnknownError(L"Error parsing scanning program: the document" + LibUtils::tooDeepReason());
    wptree document;
    try {
        std::wistringstream stream(xml);
        boost::property_tree::read_xml(stream, document, boost::property_tree::xml_parser::trim_whitespace);
    } catch (const std::exception& e) {
        return makeUnknownError(L"Error parsing scanning program: " + Text::decodeLenient(e.what()));
    }
    // Each child of Channels is taken as a channel, whatever its element name.
    const auto channels = document.get_child_optional(L"ScanningForm.Channels");
    if (!channels)
        return makeUnknownError(L"Unable to parse channels from the scan program");

    std::map<std::uint64_t, ScanningChannel> result;
    // A single channel that fails to parse fails the whole parse.
    for (const auto& [name, channel] : *channels) {
        auto parsed = parseChannel(channel);
        if (!parsed)
            return std::unexpected(std::move(parsed.error()));
        result.emplace(parsed->ledIndex, *parsed); // the first channel of an LED wins
    }
    return result;
}

Result<void> readScanningProgram(ScanningProgram& program, const std::wstring& xml)
{
    // Cleared first, so a failed parse also leaves the program empty.
    program.clear();
    auto channels = parseScanningChannels(xml);
    if (!channels)
        return makeError(ErrorCodes::XmlInvalid, errorToString(channels.error()));
    for (const auto& [led, channel] : *channels) {
        // Only indices 0 to 6 are kept. IlluminationID 8 gives index 7 and the message
        // "IlluminationID 8 invalid", and any entries already copied are removed.
        if (led > 6) {
            program.clear();
            return makeError(ErrorCodes::XmlInvalid, L"IlluminationID " + Text::decimal(led + 1) + L" invalid");
        }
        program[static_cast<std::int32_t>(led)] = channel.exposureTime;
    }
    return {};
}

} // namespace Korvan::LibZavCore
