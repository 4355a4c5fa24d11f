/*
 * Reads and writes analysis settings documents as JSON. Reading refuses over-deep text, parses
 * strictly and reads "version" to choose the post-processing getter. It then reads zoning,
 * populations and post-processing in that order through combineFields, and checks zone references
 * and the post-processing scope. Every exception raised while reading is caught and logged, and
 * the result is nothing. Writing builds the JSON root, refuses non-finite numbers before anything
 * is dumped, and dumps with invalid UTF-8 replaced.
 */
#include "liblumetqt/io/settingsfiles/lmadocument.h"

#include "liblumetqt/io/settingsfiles/jsonfields.h"
#include "liblumetqt/io/settingsfiles/lmapopulations.h"
#include "liblumetqt/io/settingsfiles/lmazoning.h"

#include "libutils/log.h"
#include "libutils/nestingdepth.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <new>
#include <stdexcept>

namespace Korvan::LibLumetQt::IO {

namespace {

// True for an empty list. Zones are compared with <, so an index equal to zoneCount is already
// outside: with 3 zones, zone 3 fails.
bool zonesBelow(const std::vector<std::size_t>& zones, std::size_t zoneCount)
{
    return std::all_of(zones.begin(), zones.end(), [zoneCount](std::size_t zone) { return zone < zoneCount; });
}

void logRefusal(const std::string& reason)
{
    LibUtils::log(L"Analysis settings not read: " + LibUtils::fromUtf8Lossy(reason), LibUtils::Severity::warning);
}

bool isFiniteNumber(const nlohmann::json& value)
{
    // An integer is always finite, so only a real can be an infinity or a NaN.
    return !value.is_number_float() || std::isfinite(value.get<double>());
}

[[noreturn]] void refuseToWrite(const QString& what)
{
    throw LibUtils::RuntimeError(
        QCoreApplication::translate("LmaDocument", "The analysis settings cannot be written: %1 is not a finite number.")
            .arg(what)
            .toStdWString());
}

// The JSON library writes an infinity or a NaN as null, which no reader takes for a number: such
// a value is refused before anything is written.
void refuseNonFiniteNumbers(const nlohmann::json& root)
{
    // writeLmaDocument always builds "zoning" and "post_processing", so at() finds them. "zones"
    // exists only for a polygon zoning and "targets" only for a kind with targets, hence the
    // contains() checks.
    const auto& zoning = root.at("zoning");
    if (zoning.contains("zones")) {
        const auto& zones = zoning.at("zones");
        // Messages count zones from 1: the zone at index 0 is reported as zone 1.
        for (std::size_t zone = 0; zone < zones.size(); ++zone)
            for (const auto& point : zones[zone].at("polygon"))
                if (!isFiniteNumber(point.at("x")) || !isFiniteNumber(point.at("y")))
                    refuseToWrite(QCoreApplication::translate("LmaDocument", "a point of the polygon of zone %1").arg(zone + 1));
    }
    const auto& postProcessing = root.at("post_processing");
    if (postProcessing.contains("targets")) {
        const auto& targets = postProcessing.at("targets");
        for (std::size_t target = 0; target < targets.size(); ++target)
            if (targets[target].contains("cn_ref") && !isFiniteNumber(targets[target].at("cn_ref")))
                refuseToWrite(
                    QCoreApplication::translate("LmaDocument", "the reference copy number of target %1").arg(target + 1));
    }
}

} // namespace

namespace Impl {

double leadingVersionNumber(const std::string& text)
{
    // std::stod would follow the process locale, which a Qt application sets from the
    // environment: "2.0" would stop at the dot under a decimal comma. This is stod with the C
    // locale named outright, so that every corner (hexadecimal, infinities, NaN, a subnormal
    // reported out of range) reads as files written for the C locale expect.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // newlocale signals failure with null, which is raised as bad_alloc. Because the static keeps
    // that null, every later call raises too.
    if (classic == static_cast<locale_t>(nullptr))
        throw std::bad_alloc();
    const char* const begin = text.c_str();
    char* stop = nullptr;
    // errno is zeroed so that a stale ERANGE is not mistaken for this call's result, then restored
    // so the caller's errno is left as it was.
    const int savedErrno = errno;
    errno = 0;
    const double number = strtod_l(begin, &stop, classic);
    const bool outOfRange = errno == ERANGE;
    errno = savedErrno;
    // No character consumed means no number: "v2" raises invalid_argument.
    if (stop == begin)
        throw std::invalid_argument("invalid stod argument");
    if (outOfRange)
        throw std::out_of_range("stod argument out of range");
    return number;
}

std::function<std::optional<PostProcessors::PostProcessor>()> parsePostProcessor(const nlohmann::json& document)
{
    // at() raises for a missing version and get<std::string>() raises type error 302 for a
    // non-text one. Both errors reach readLmaDocument's catch.
    const double version = leadingVersionNumber(document.at("version").get<std::string>());
    // "2.0" reads 2 and binds "post_processing". "1.0" or "0.9" give None without looking at that
    // member.
    if (version > 1.0)
        return bindField<PostProcessors::PostProcessor>(document, "post_processing");
    // The getter has the same signature as bindField's, so combineFields takes either form.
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
    // A failed check replaces the configuration with None instead of refusing the document. The
    // warning is left out when kind() gives 0.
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
        // Exceptions enabled: a syntax error raises parse_error into the catch below. Comments are
        // not ignored, so they are syntax errors.
        const auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false);
        // The version is read first, so a bad version refuses the document even when every other
        // member would read.
        auto postProcessor = Impl::parsePostProcessor(document);
        // If "zoning" gives nothing, the populations and post-processing getters are never called,
        // so their type errors cannot surface.
        auto fields = combineFields(bindField<Zoning::Zoning>(document, "zoning"),
                                    bindField<Population::PopulationHolder>(document, "populations"), std::move(postProcessor));
        // A missing or ill-shaped record gives nothing without a log entry; only raised errors are
        // logged.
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
    // Version "2.0" is always written, so reading back takes "post_processing" instead of None.
    const nlohmann::json root = {{"version", "2.0"},
                                 {"zoning", zoningToJson(document.zoning, chamber)},
                                 {"populations", populationsToJson(document.populations)},
                                 {"post_processing", postProcessorToJson(document.postProcessor)}};
    // Runs before dump, so a non-finite value raises and no text is made.
    refuseNonFiniteNumbers(root);
    return root.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace Korvan::LibLumetQt::IO
