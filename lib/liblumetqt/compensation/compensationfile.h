#pragma once

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/compensation/compensationwithname.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The text form of a compensation, a small JSON object, and the compensation file (".lmm") that
// holds it. Files carry their coefficients per millisecond of exposure ("is_normalized": true),
// so that a matrix made on one experiment loads into another read with other exposure times.
namespace Korvan::LibLumet {

// Exposure time in milliseconds per channel number, as the experiment's channel values hold
// them; entry k in ascending channel order belongs to position k of a compensation.
using ExposureTimes = std::map<std::uint64_t, std::uint64_t>;

// The compact JSON text of the compensation. With exposure times, the normalised compensation
// with "is_normalized": true; without, the coefficients unchanged. Throws LibUtils::RuntimeError
// when the exposure times cannot normalise it (see normalizeCompensation).
std::string compensationToJson(const Compensation& compensation,
                               const std::optional<ExposureTimes>& exposureTimes = std::nullopt);

// Builds the compensation from "rotation" and "translation"; throws the JSON library's
// exceptions for a missing key or a wrong type and LibUtils::RuntimeError for a wrong size or a
// singular matrix.
Compensation compensationFromJson(const nlohmann::json& object);

// The translation of the object: its "translation" array, or floor(sqrt(rotationCount)) zeros
// when it has none. Throws LibUtils::RuntimeError "Invalid translation vector" when the array's
// length squared is not rotationCount.
std::vector<nlohmann::json> translationFromJson(const nlohmann::json& object, std::size_t rotationCount);

// Reads a compensation text made for an experiment with these exposure times, denormalising it
// when it says so. Every failure is one LibUtils::RuntimeError "Unable to parse matrix: "
// followed by its reason.
Compensation parseCompensation(const std::string& text, const ExposureTimes& exposureTimes);

// parseCompensation of the whole file. A file that cannot be opened reads as an empty text.
Compensation readCompensationFile(const std::wstring& path, const ExposureTimes& exposureTimes);

// readCompensationFile, named after the file (last path component, extension kept).
CompensationWithName loadCompensationWithName(const std::wstring& path, const ExposureTimes& exposureTimes);

// Writes the normalised text into the file, replacing its content. Throws LibUtils::RuntimeError
// when the compensation cannot be normalised or the file cannot be written.
void writeCompensationFile(const std::wstring& path, const Compensation& compensation,
                           const ExposureTimes& exposureTimes);

// N(i, j) = M(i, j) * e(i) / e(j) and u(i) = t(i) / e(i). Throws LibUtils::RuntimeError
// "invalid matrix size." when there are not exactly n exposure times, and a message naming the
// channel when one of them is 0 ms.
Compensation normalizeCompensation(const Compensation& compensation, const ExposureTimes& exposureTimes);
// The reverse: M(i, j) = N(i, j) * e(j) / e(i) and t(i) = u(i) * e(i); same failures.
Compensation denormalizeCompensation(const Compensation& compensation, const ExposureTimes& exposureTimes);

} // namespace Korvan::LibLumet
