#pragma once

#include "libzavcore/jsongetters.h"
#include "libzavcore/textutils.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Keyed reading of JSON fields. Every failure is a wide text that names its path of keys,
// outermost first: "Error when getting field <key>: <inner text>".
namespace Korvan::LibZavCore::Json {

template <typename T>
using Field = std::expected<T, std::wstring>;

std::wstring addFieldContext(const std::string& key, const std::wstring& message);

// The member of an object, or nothing; values that are not objects have no fields.
const nlohmann::json* findField(const nlohmann::json& document, const std::string& key);

// One strict JSON document (no comments, nothing after it), or "Error when parsing json string "
// + the whole text + ": " + the parser's explanation.
Field<nlohmann::json> parseDocument(const std::wstring& text);

// A text member of the archive's details files: absent or null gives no text, a string its text,
// and any other value nothing at all (the key cannot be read).
std::optional<std::optional<std::wstring>> readOptionalText(const nlohmann::json& object, const char* key);

// The texts of a list of failures joined by " && ".
std::wstring joinWithAnd(const std::vector<std::wstring>& texts);

template <typename Getter>
using GetterValue = typename std::invoke_result_t<Getter, const nlohmann::json&>::value_type;

// Absent gives "Unable to find <key>"; a present value (null included) goes to the getter.
template <typename Getter>
Field<GetterValue<Getter>> readRequiredField(const nlohmann::json& document, const std::string& key, Getter&& getter)
{
    const auto* value = findField(document, key);
    if (value == nullptr)
        return std::unexpected(addFieldContext(key, L"Unable to find " + Text::decodeLenient(key)));
    auto got = getter(*value);
    if (!got)
        return std::unexpected(addFieldContext(key, got.error()));
    return std::move(*got);
}

// Absent or null gives no value.
template <typename Getter>
Field<std::optional<GetterValue<Getter>>> readOptionalField(const nlohmann::json& document, const std::string& key, Getter&& getter)
{
    const auto* value = findField(document, key);
    if (value == nullptr || value->is_null())
        return std::optional<GetterValue<Getter>>();
    auto got = getter(*value);
    if (!got)
        return std::unexpected(addFieldContext(key, got.error()));
    return std::optional<GetterValue<Getter>>(std::move(*got));
}

// A JSON string equal, whole and case-sensitively, to one of the texts of the table.
template <typename Enum>
Field<Enum> readEnum(const nlohmann::json& value, std::initializer_list<std::pair<const char*, Enum>> table)
{
    if (!value.is_string())
        return std::unexpected(L"json value is not a string: " + JsonGetters::jsonText(value));
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& [name, enumerator] : table) {
        if (text == name)
            return enumerator;
    }
    return std::unexpected(L"Cast impossible for the enum value: " + JsonGetters::jsonText(value));
}

// Every element of an array, also after a failure; a value that is not an array is one element.
template <typename Reader>
Field<std::vector<GetterValue<Reader>>> readList(const nlohmann::json& value, Reader&& reader)
{
    std::vector<GetterValue<Reader>> items;
    if (!value.is_array()) {
        auto one = reader(value);
        if (!one)
            return std::unexpected(std::move(one.error()));
        items.push_back(std::move(*one));
        return items;
    }
    items.reserve(value.size());
    std::vector<std::wstring> failures;
    for (const auto& element : value) {
        auto item = reader(element);
        if (item)
            items.push_back(std::move(*item));
        else
            failures.push_back(std::move(item.error()));
    }
    if (!failures.empty())
        return std::unexpected(joinWithAnd(failures));
    return items;
}

} // namespace Korvan::LibZavCore::Json
