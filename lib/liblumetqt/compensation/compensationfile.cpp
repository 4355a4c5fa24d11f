/*
 * Reads and writes compensations as JSON objects holding a row-major "rotation" array, a
 * "translation" array and an optional "is_normalized" flag. Writing always rescales through
 * normalizeCompensation and sets the flag. Reading parses with the JSON library and denormalizes
 * only a flagged file. Both rescalings go through rebuilt, so the Compensation constructor checks
 * size, invertibility and finiteness again. Parse and write errors from the library and the
 * constructor reach the caller as LibUtils::RuntimeError, prefixed "Unable to parse matrix: " or
 * "Unable to write matrix: ".
 */
#include "liblumetqt/compensation/compensationfile.h"

#include "libutils/nestingdepth.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace Korvan::LibLumet {

namespace {

using nlohmann::json;

// The exposure times as reals in position order, refused when they cannot scale this
// compensation: a missing channel or a time of 0 ms would put infinities and NaNs into the
// matrix, which a JSON file stores as null and can then never read back.
std::vector<double> exposureFactors(const Compensation& compensation, const ExposureTimes& exposureTimes)
{
    if (exposureTimes.size() != compensation.size())
        throw LibUtils::RuntimeError(L"invalid matrix size.");
    std::vector<double> factors;
    factors.reserve(exposureTimes.size());
    // Entries are taken in the container's iteration order, so the k-th entry scales position k of
    // the compensation.
    for (const auto& [channel, milliseconds] : exposureTimes) {
        if (milliseconds == 0)
            throw LibUtils::RuntimeError(L"The exposure time of channel " + std::to_wstring(channel) + L" is 0 ms.");
        factors.push_back(static_cast<double>(milliseconds));
    }
    return factors;
}

// Builds a compensation of the same size whose coefficients come from `value(row, column)` and
// `offset(row)`; construction recomputes the inverse and re-runs the invertibility test.
template <typename Matrix, typename Translation>
Compensation rebuilt(std::size_t n, Matrix value, Translation offset)
{
    // Row by row, then the translation: the layout the Compensation(flat) constructor reads.
    std::vector<double> flat;
    flat.reserve(n * n + n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            flat.push_back(value(i, j));
    for (std::size_t i = 0; i < n; ++i)
        flat.push_back(offset(i));
    return Compensation(flat);
}

[[noreturn]] void throwTypeError(const char* expected, const json& value)
{
    // The error id and the wording follow the library's own type errors, so parseCompensation
    // catches both with json::exception and reports them in the same way.
    throw json::type_error::create(302, std::string("type must be ") + expected + ", but is " + value.type_name(),
                                   &value);
}

double toReal(const json& value)
{
    // The library would also turn a boolean into a number; only numbers are coefficients.
    if (!value.is_number())
        throwTypeError("number", value);
    // Integers are converted too, so 1 and 1.0 give the same coefficient.
    return value.get<double>();
}

// The JSON library quotes the offending input in its messages, which need not be valid UTF-8.
std::wstring messageText(const std::string& bytes)
{
    try {
        return LibUtils::fromUtf8(bytes);
    } catch (const std::range_error&) {
        // Only ASCII bytes are kept and every other byte becomes '?': the bytes 'x' and 0xE9 give
        // L"x?".
        std::wstring text;
        for (const unsigned char c : bytes)
            text.push_back(c < 0x80 ? static_cast<wchar_t>(c) : L'?');
        return text;
    }
}

std::filesystem::path toPath(const std::wstring& path)
{
    return std::filesystem::path(LibUtils::toUtf8(path));
}

std::string readWholeFile(const std::wstring& path)
{
    try {
        std::ifstream in(toPath(path), std::ios::binary);
        // An empty result reaches json::parse, which fails, so a missing file is reported as a
        // parse failure.
        if (!in)
            return {};
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::range_error&) {
        return {}; // a path that is not valid text names no file
    } catch (const std::ios_base::failure&) {
        return {}; // a folder, or a read error half-way: nothing usable was read
    }
}

} // namespace

Compensation normalizeCompensation(const Compensation& compensation, const ExposureTimes& exposureTimes)
{
    const auto e = exposureFactors(compensation, exposureTimes);
    // M'(i,j) = M(i,j) * e[i] / e[j] and t'(i) = t(i) / e[i]. With e = {100, 200}, M(0,1) = 0.3
    // becomes 0.15 and a translation of 50 on channel 0 becomes 0.5.
    return rebuilt(
        compensation.size(), [&](std::size_t i, std::size_t j) { return (compensation.matrixValue(j, i) * e[i]) / e[j]; },
        [&](std::size_t i) { return compensation.translation(i) / e[i]; });
}

Compensation denormalizeCompensation(const Compensation& compensation, const ExposureTimes& exposureTimes)
{
    const auto e = exposureFactors(compensation, exposureTimes);
    // The inverse rescaling: with e = {100, 200}, 0.15 becomes 0.15 * 200 / 100 = 0.3 again, and
    // 0.5 becomes 50.
    return rebuilt(
        compensation.size(), [&](std::size_t i, std::size_t j) { return (compensation.matrixValue(j, i) * e[j]) / e[i]; },
        [&](std::size_t i) { return compensation.translation(i) * e[i]; });
}

std::string compensationToJson(const Compensation& compensation, const std::optional<ExposureTimes>& exposureTimes)
{
    // Without exposure times the matrix is written as it stands and the flag is left out.
    const Compensation written = exposureTimes ? normalizeCompensation(compensation, *exposureTimes) : compensation;
    const auto n = written.size();
    json rotation = json::array();
    // k / n is the row and k % n the column, because matrixValue takes the column first; for n =
    // 2, k = 1 writes M(0,1).
    for (std::size_t k = 0; k < n * n; ++k)
        rotation.push_back(written.matrixValue(k % n, k / n));
    json translation = json::array();
    for (std::size_t i = 0; i < n; ++i)
        translation.push_back(written.translation(i));

    json object = json::object();
    if (exposureTimes)
        object["is_normalized"] = true;
    object["rotation"] = std::move(rotation);
    object["translation"] = std::move(translation);
    return object.dump();
}

std::vector<json> translationFromJson(const json& object, std::size_t rotationCount)
{
    // Without a translation, floor(sqrt(count)) zeros are supplied: 9 coefficients give 3 zeros. 8
    // coefficients give 2 zeros, and the constructor then refuses the 10 values.
    if (!object.contains("translation"))
        return std::vector<json>(static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(rotationCount)))),
                                 json(0.0));
    const json& translation = object.at("translation");
    if (!translation.is_array())
        throwTypeError("array", translation);
    // Three translation values need exactly nine coefficients.
    if (translation.size() * translation.size() != rotationCount)
        throw LibUtils::RuntimeError(L"Invalid translation vector");
    return translation.get<std::vector<json>>();
}

Compensation compensationFromJson(const json& object)
{
    // at throws a json::exception when the key is missing or the document is not an object;
    // parseCompensation catches it.
    const json& rotation = object.at("rotation");
    if (!rotation.is_array())
        throwTypeError("array", rotation);
    const auto translation = translationFromJson(object, rotation.size());

    std::vector<double> flat;
    flat.reserve(rotation.size() + translation.size());
    for (const auto& value : rotation)
        flat.push_back(toReal(value));
    for (const auto& value : translation)
        flat.push_back(toReal(value));
    return Compensation(flat);
}

Compensation parseCompensation(const std::string& text, const ExposureTimes& exposureTimes)
{
    try {
        // A document nested too deeply is refused before it is parsed.
        if (LibUtils::jsonNestsDeeperThan(text))
            throw LibUtils::RuntimeError(L"the document" + LibUtils::tooDeepReason() + L".");
        const json object = json::parse(text);
        Compensation compensation = compensationFromJson(object);
        // An unflagged file is also refused when its size differs from the number of exposure
        // times.
        if (compensation.size() != exposureTimes.size())
            throw LibUtils::RuntimeError(L"invalid matrix size.");
        // get<bool> throws a json type_error for a non-boolean flag, which is caught below; a
        // false flag keeps the stored values.
        if (object.contains("is_normalized") && object.at("is_normalized").get<bool>())
            return denormalizeCompensation(compensation, exposureTimes);
        return compensation;
    } catch (const LibUtils::RuntimeError& error) {
        // Errors from the constructor, from denormalization and from the depth check all get the
        // same prefix.
        throw LibUtils::RuntimeError(L"Unable to parse matrix: " + error.message());
    } catch (const json::exception& error) {
        throw LibUtils::RuntimeError(L"Unable to parse matrix: " + messageText(error.what()));
    }
}

Compensation readCompensationFile(const std::wstring& path, const ExposureTimes& exposureTimes)
{
    // An unreadable file arrives as empty text and fails in the parser.
    return parseCompensation(readWholeFile(path), exposureTimes);
}

CompensationWithName loadCompensationWithName(const std::wstring& path, const ExposureTimes& exposureTimes)
{
    Compensation compensation = readCompensationFile(path, exposureTimes);
    // This line is reached only after readWholeFile opened the path, so the path has already
    // converted once; the name is just its last component.
    return {LibUtils::fromUtf8(toPath(path).filename().string()), std::move(compensation)};
}

void writeCompensationFile(const std::wstring& path, const Compensation& compensation,
                           const ExposureTimes& exposureTimes)
{
    std::string text;
    try {
        // A size mismatch, a 0 ms exposure time or a rescaled matrix that is not invertible is
        // reported here, before the file is touched.
        text = compensationToJson(compensation, exposureTimes);
    } catch (const LibUtils::RuntimeError& error) {
        throw LibUtils::RuntimeError(L"Unable to write matrix: " + error.message());
    }
    const auto failed = [&] { return LibUtils::RuntimeError(L"Unable to write matrix: cannot write " + path); };
    std::filesystem::path target;
    try {
        target = toPath(path);
    } catch (const std::range_error&) {
        throw failed();
    }
    // trunc replaces an existing file's contents.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        throw failed();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // close flushes the stream, so a write that fails only while flushing shows in the state
    // checked next.
    out.close();
    if (!out)
        throw failed();
}

} // namespace Korvan::LibLumet
