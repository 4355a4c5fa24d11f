#include "liblumetqt/io/settingsfiles/lmadocument.h"

#include "liblumetqt/io/settingsfiles/jsonfields.h"
#include "liblumetqt/io/settingsfiles/lmapopulations.h"
#include "liblumetqt/io/settingsfiles/lmazoning.h"

#include "libutils/log.h"
#include "libutils/nestingdepth.h"
#include "libutils/textconversion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <system_error>

namespace Korvan::LibLumetQt::IO {

namespace {

bool zonesBelow(const std::vector<std::size_t>& zones, std::size_t zoneCount)
{
    return std::all_of(zones.begin(), zones.end(), [zoneCount](std::size_t zone) { return zone < zoneCount; });
}

void logRefusal(const std::string& reason)
{
    LibUtils::log(L"Analysis settings not read: " + LibUtils::fromUtf8Lossy(reason), LibUtils::Severity::warning);
}

} // namespace

namespace Impl {

double leadingVersionNumber(const std::string& text)
{
    // std::stod would follow the process locale, which a Qt application sets from the
    // environment: "2.0" would stop at the dot under a decimal comma.
    const char* begin = text.data();
    const char* const end = text.data() + text.size();
    while (begin != end && (*begin == ' ' || (*begin >= '\t' && *begin <= '\r')))
        ++begin;
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    double number = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error == std::errc::invalid_argument)
        throw std::invalid_argument("invalid stod argument");
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("stod argument out of range");
    return number;
}

std::function<std::optional<PostProcessors::PostProcessor>()> parsePostProcessor(const nlohmann::json& document)
{
    const double version = leadingVersionNumber(document.at("version").get<std::string>());
    if (version > 1.0)
        return bindField<PostProcessors::PostProcessor>(document, "post_processing");
    return [] { return std::optional<PostProcessors::PostProcessor>(PostProcessors::None{}); };
}

} // namespace Impl

std::optional<LmaDocument> checkLmaDocument(LmaDocument document)
{
    const std::size_t zoneCount = Zoning::zoneCount(document.zoning);
    for (const auto& population : document.populations.populations()) {
        if (!zonesBelow(population.zones, zoneCount) || !zonesBelow(population.negativeZones, zoneCount)) {
            logRefusal("the population \"" + population.name.toStdString() + "\" names a zone the zoning does not have");
            return std::nullopt;
        }
    }
    const auto channels = Zoning::channels(document.zoning);
    const PostProcessors::PostProcessorScope scope{document.populations.size(), {channels.begin(), channels.end()}};
    if (const auto checked = PostProcessors::checkPostProcessor(document.postProcessor, scope); !checked) {
        if (PostProcessors::kind(document.postProcessor) != 0)
            LibUtils::log(L"Analysis settings: post-processing set-up left out: " + checked.error(), LibUtils::Severity::warning);
        document.postProcessor = PostProcessors::None{};
    }
    return document;
}

std::optional<LmaDocument> readLmaDocument(std::string_view text)
{
    try {
        // Strict: one value, nothing after it, no comments. The parser skips a byte-order mark
        // and refuses text that is not UTF-8.
        if (LibUtils::jsonNestsDeeperThan(text)) {
            logRefusal("the document nests deeper than " + std::to_string(LibUtils::maxDocumentDepth) + " levels");
            return std::nullopt;
        }
        const auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false);
        auto postProcessor = Impl::parsePostProcessor(document);
        auto fields = combineFields(bindField<Zoning::Zoning>(document, "zoning"),
                                    bindField<Population::PopulationHolder>(document, "populations"), std::move(postProcessor));
        if (!fields)
            return std::nullopt;
        return checkLmaDocument(
            LmaDocument{std::move(std::get<0>(*fields)), std::move(std::get<1>(*fields)), std::move(std::get<2>(*fields))});
    } catch (const std::exception& e) {
        logRefusal(e.what());
    } catch (...) {
        logRefusal("unknown error");
    }
    return std::nullopt;
}

std::string writeLmaDocument(const LmaDocument& document, LibLumet::Index chamber)
{
    const nlohmann::json root = {{"version", "2.0"},
                                 {"zoning", zoningToJson(document.zoning, chamber)},
                                 {"populations", populationsToJson(document.populations)},
                                 {"post_processing", postProcessorToJson(document.postProcessor)}};
    return root.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace Korvan::LibLumetQt::IO
