/*
 * Typed readers of single JSON values and a parser for whole documents, all returning Expected
 * with wide error text. Each reader checks the value's kind first; on a mismatch it builds its
 * error through notA, which embeds the value's compact JSON text from jsonText. parseJson converts
 * the wide text to UTF-8, rejects over-deep nesting before the parser sees it, and turns any
 * exception into error text.
 */
#include "libutils/json.h"

#include "libutils/nestingdepth.h"
#include "libutils/textconversion.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Korvan::LibUtils {

namespace {

// Non-ASCII characters unescaped; invalid UTF-8 makes the library throw its type error.
std::wstring jsonText(const nlohmann::json& value)
{
    // Indent -1 selects the compact one-line form, so a mismatched object appears as {"a":1} in
    // the error.
    return fromUtf8(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
}

std::wstring notA(const wchar_t* kind, const nlohmann::json& value)
{
    return std::wstring(L"json value is not a ") + kind + L": " + jsonText(value);
}

} // namespace

Expected<double, std::wstring> getDouble(const nlohmann::json& value)
{
    if (!value.is_number())
        return unexpected(notA(L"number", value));
    return value.get<double>();
}

Expected<std::int64_t, std::wstring> getInteger(const nlohmann::json& value)
{
    // Unsigned is tested first because the library also reports unsigned values as integers; an
    // unsigned value above INT64_MAX converts modulo 2^64, so 18446744073709551615 becomes -1.
    if (value.is_number_unsigned())
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // Floating values such as 1.5 land here too, although their kind is number.
    return unexpected(notA(L"number", value));
}

Expected<std::string, std::wstring> getString(const nlohmann::json& value)
{
    if (!value.is_string())
        return unexpected(notA(L"string", value));
    return value.get<std::string>();
}

Expected<std::wstring, std::wstring> getWString(const nlohmann::json& value)
{
    if (!value.is_string())
        return unexpected(notA(L"string", value));
    // get_ref reads the stored UTF-8 bytes without copying them before the conversion.
    return fromUtf8(value.get_ref<const std::string&>());
}

Expected<bool, std::wstring> getBool(const nlohmann::json& value)
{
    if (!value.is_boolean())
        return unexpected(notA(L"boolean", value));
    return value.get<bool>();
}

Expected<nlohmann::json, std::wstring> parseJson(const std::wstring& text)
{
    try {
        // Parsed in its UTF-8 form; text that is not valid Unicode fails the conversion and is
        // reported like any other parse failure.
        const std::string utf8 = toUtf8(text);
        // Checked before parsing so the library's recursive parser never descends into a document
        // deeper than the limit; tooDeepReason supplies the rest of the sentence after "the
        // document".
        if (jsonNestsDeeperThan(utf8))
            return unexpected(L"Exception caught while parsing JSON: the document" + tooDeepReason());
        // Arguments: no callback, exceptions enabled, comments not ignored, so a comment is a
        // parse error that lands in the catch below.
        return nlohmann::json::parse(utf8, nullptr, true, false);
    } catch (const std::exception& e) {
        // The lossy conversion keeps a malformed narrow message from throwing again inside the
        // handler.
        return unexpected(L"Exception caught while parsing JSON: " + fromUtf8Lossy(e.what()));
    } catch (...) {
        return unexpected(std::wstring(L"Unknown exception caught while parsing JSON"));
    }
}

} // namespace Korvan::LibUtils
