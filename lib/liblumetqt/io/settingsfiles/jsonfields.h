#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::IO {

// Typed reads of the members of the settings files' JSON objects.
//
// A member that is absent, a list that is not an array and a record that does not read give
// nothing, silently; the record that needs the member then gives nothing too. A scalar of the
// wrong JSON type (null included) raises the JSON library's type error 302, which only the
// document readers catch. Nothing here checks ranges: that is the record readers' business.

// How a value of type T is read from a JSON value. Scalars and lists of them are here; record
// readers add a specialisation with `static std::optional<T> read(const nlohmann::json&)`.
template <typename T>
struct JsonReader;

// Raises the JSON library's type error 302 "type must be <expected>, but is <type name>".
[[noreturn]] void throwJsonTypeError(const nlohmann::json& value, const char* expected);

template <>
struct JsonReader<std::string>
{
    static std::optional<std::string> read(const nlohmann::json& value)
    {
        if (!value.is_string())
            throwJsonTypeError(value, "string");
        return value.get_ref<const std::string&>();
    }
};

template <>
struct JsonReader<bool>
{
    static std::optional<bool> read(const nlohmann::json& value)
    {
        if (!value.is_boolean())
            throwJsonTypeError(value, "boolean");
        return value.get<bool>();
    }
};

// Unsigned integers as they are; a signed integer modulo 2^64 (-1 gives 2^64 - 1); a real
// truncated toward zero and then taken like an integer. A real whose integral part fits neither
// 64-bit range raises std::out_of_range.
template <>
struct JsonReader<std::uint64_t>
{
    static std::optional<std::uint64_t> read(const nlohmann::json& value);
};

// Any number, integers converted.
template <>
struct JsonReader<double>
{
    static std::optional<double> read(const nlohmann::json& value)
    {
        if (!value.is_number())
            throwJsonTypeError(value, "number");
        return value.get<double>();
    }
};

// An array whose elements all read; not an array, or one element that gives nothing: nothing.
template <typename T>
struct JsonReader<std::vector<T>>
{
    static std::optional<std::vector<T>> read(const nlohmann::json& value)
    {
        if (!value.is_array())
            return std::nullopt;
        std::vector<T> list;
        list.reserve(value.size());
        for (const auto& element : value) {
            auto item = JsonReader<T>::read(element);
            if (!item)
                return std::nullopt;
            list.push_back(std::move(*item));
        }
        return list;
    }
};

// The member `key` of `object` read as T; nothing when `object` is not an object or lacks the key.
template <typename T>
std::optional<T> getField(const nlohmann::json& object, const std::string& key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    return JsonReader<T>::read(*found);
}

// A getter that reads the member each time it is called. It refers to `object`, which must
// outlive every call.
template <typename T>
std::function<std::optional<T>()> bindField(const nlohmann::json& object, std::string key)
{
    return [&object, key = std::move(key)] { return getField<T>(object, key); };
}

namespace Impl {
template <typename Tuple, typename Getter, typename... Rest>
bool combineInto(Tuple& values, Getter& getter, Rest&... rest)
{
    auto value = getter();
    if (!value)
        return false;
    std::get<std::tuple_size_v<Tuple> - sizeof...(Rest) - 1>(values) = std::move(*value);
    if constexpr (sizeof...(Rest) == 0)
        return true;
    else
        return combineInto(values, rest...);
}
} // namespace Impl

// Calls the getters in the given order and stops at the first that gives nothing, so that the
// getters after it are never called (and never raise); otherwise every value, in order.
template <typename... Getters>
auto combineFields(Getters... getters)
    -> std::optional<std::tuple<typename std::invoke_result_t<Getters&>::value_type...>>
{
    std::tuple<typename std::invoke_result_t<Getters&>::value_type...> values;
    if (!Impl::combineInto(values, getters...))
        return std::nullopt;
    return values;
}

} // namespace Korvan::LibLumetQt::IO
