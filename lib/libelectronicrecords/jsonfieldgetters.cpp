/*
 * Reads one typed member of a data-service JSON object. member finds it, giving null for a missing
 * key or a non-object, and each getter then checks the kind. Failures are built by fieldError from
 * the key and a message that quotes the value through compactText. Nothing throws; every outcome
 * is a std::expected.
 */
#include "libelectronicrecords/jsonfieldgetters.h"

#include "libutils/textconversion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::LibElectronicRecords {

namespace {

using nlohmann::json;

std::wstring compactText(const json& value)
{
    // A compact dump that replaces invalid UTF-8 instead of throwing, so quoting a bad value in a
    // message cannot itself fail.
    return LibUtils::fromUtf8Lossy(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::wstring fieldError(const std::string& key, const std::wstring& inner)
{
    return L"Error when getting field " + LibUtils::fromUtf8Lossy(key) + L": " + inner;
}

const json* member(const json& object, const std::string& key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::wstring notFound(const std::string& key)
{
    return fieldError(key, L"Unable to find " + LibUtils::fromUtf8Lossy(key));
}

} // namespace

std::expected<std::string, std::wstring> getStringField(const json& object, const std::string& key)
{
    const json* value = member(object, key);
    if (!value)
        return std::unexpected(notFound(key));
    if (!value->is_string())
        return std::unexpected(fieldError(key, L"json value is not a string: " + compactText(*value)));
    return value->get<std::string>();
}

std::expected<std::uint64_t, std::wstring> getUnsignedField(const json& object, const std::string& key, std::uint64_t maximum)
{
    const json* value = member(object, key);
    if (!value)
        return std::unexpected(notFound(key));
    if (!value->is_number())
        return std::unexpected(fieldError(key, L"json value is not a number: " + compactText(*value)));
    const auto outOfRange = [&] { return std::unexpected(fieldError(key, L"value out of range: " + compactText(*value))); };
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        return number <= maximum ? std::expected<std::uint64_t, std::wstring>(number) : outOfRange();
    }
    if (value->is_number_integer())
        return outOfRange(); // a signed integer here is negative
    // Fractions are cut toward zero: 3.9 gives 3, and -0.5 gives -0.0, which is not below 0.0 and
    // so is returned as 0.
    const double number = std::trunc(value->get<double>());
    if (!std::isfinite(number) || number < 0.0 || number > static_cast<double>(maximum))
        return outOfRange();
    return static_cast<std::uint64_t>(number);
}

std::expected<std::vector<std::string>, std::wstring> getStringListField(const json& object, const std::string& key)
{
    const json* value = member(object, key);
    if (!value)
        return std::unexpected(notFound(key));
    if (value->is_string())
        return std::vector<std::string>{value->get<std::string>()};
    if (!value->is_array())
        return std::unexpected(fieldError(key, L"json value is not a string: " + compactText(*value)));
    std::vector<std::string> list;
    std::vector<std::wstring> failures;
    // An empty array passes as an empty list. Failures are collected over all elements instead of
    // stopping at the first one.
    for (const auto& element : *value) {
        if (element.is_string()) {
            list.push_back(element.get<std::string>());
            continue;
        }
        auto message = L"json value is not a string: " + compactText(element);
        // Duplicates are dropped by message text: for [1, "a", 1, true] the error names 1 and then
        // true, once each, and "a" is kept silently.
        if (std::ranges::find(failures, message) == failures.end())
            failures.push_back(std::move(message));
    }
    if (failures.empty())
        return list;
    std::wstring joined;
    for (const auto& failure : failures)
        joined += (joined.empty() ? L"" : L" && ") + failure;
    return std::unexpected(fieldError(key, joined));
}

} // namespace Korvan::LibElectronicRecords
