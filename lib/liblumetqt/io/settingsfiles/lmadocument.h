#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/postprocessing/postprocessor.h"
#include "liblumetqt/zoning/populationholder.h"
#include "liblumetqt/zoning/zoning.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Korvan::LibLumetQt::IO {

// What an analysis settings file (.lma) holds: a zoning with the values of one chamber, the
// populations defined on its zones and the post-processing configuration.
struct LmaDocument
{
    Zoning::Zoning zoning;
    Population::PopulationHolder populations;
    PostProcessors::PostProcessor postProcessor;
};

// The document in the UTF-8 text, or nothing when the text is not one. Never raises; why a text
// was refused goes to the log. A UTF-8 byte-order mark is skipped.
std::optional<LmaDocument> readLmaDocument(std::string_view text);

// The UTF-8 text of the document with the zoning's values in `chamber`: 4-space indent, keys in
// byte order, "version" "2.0". Everything it writes reads back with readLmaDocument: a polygon
// point or a reference copy number that is not a finite number, which the format cannot hold,
// throws LibUtils::RuntimeError naming it, and no text is made.
std::string writeLmaDocument(const LmaDocument& document, LibLumet::Index chamber);

// The document to keep, or nothing when a population names a zone the zoning lacks. A
// post-processing configuration that does not fit the document's populations and channels
// becomes None; the document is kept.
std::optional<LmaDocument> checkLmaDocument(LmaDocument document);

namespace Impl {
// Reads "version" at once (raising for an absent or non-text version, or one that does not start
// with a number) and returns the getter of the configuration: "post_processing" above version 1,
// None otherwise. The getter refers to `document`, which must outlive it.
std::function<std::optional<PostProcessors::PostProcessor>()> parsePostProcessor(const nlohmann::json& document);

// The leading number of a version text, as the standard text-to-double conversion reads it in
// the C locale (leading white space and a sign allowed, "0x2" hexadecimal, "inf" and "nan",
// "2,5" the number 2, "0xinf" the number 0, anything after the number ignored), whatever the
// process locale. Raises std::invalid_argument when the text does not start with a number and
// std::out_of_range when the value overflows or underflows a double ("1e999", "1e-310").
double leadingVersionNumber(const std::string& text);
} // namespace Impl

} // namespace Korvan::LibLumetQt::IO
