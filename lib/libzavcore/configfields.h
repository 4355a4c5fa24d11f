#pragma once

#include "libzavcore/jsonfieldreading.h"

#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>

// Reading of settings documents key by key over value kinds. A kind K names its value_type and
// converts one JSON value: `static Field<value_type> convert(const nlohmann::json&)`.
namespace Korvan::LibZavCore::Json {

struct Number
{
    using value_type = double;
    static Field<double> convert(const nlohmann::json& value) { return JsonGetters::getDouble(value); }
};

struct Integer
{
    using value_type = std::int64_t;
    static Field<std::int64_t> convert(const nlohmann::json& value) { return JsonGetters::getInteger(value); }
};

struct Unsigned
{
    using value_type = std::uint64_t;
    static Field<std::uint64_t> convert(const nlohmann::json& value) { return JsonGetters::getUnsigned(value); }
};

struct Boolean
{
    using value_type = bool;
    static Field<bool> convert(const nlohmann::json& value) { return JsonGetters::getBool(value); }
};

struct String
{
    using value_type = std::string;
    static Field<std::string> convert(const nlohmann::json& value) { return JsonGetters::getString(value); }
};

struct WideString
{
    using value_type = std::wstring;
    static Field<std::wstring> convert(const nlohmann::json& value) { return JsonGetters::getWString(value); }
};

// An array of K, or one K standing alone; failing elements are joined by " && ".
template <typename K>
struct ListOf
{
    using value_type = std::vector<typename K::value_type>;
    static Field<value_type> convert(const nlohmann::json& value) { return readList(value, K::convert); }
};

// In a field sequence: absent or null leaves the value unset.
template <typename K>
struct Optional
{
    using value_type = std::optional<typename K::value_type>;
};

template <typename K>
Field<typename K::value_type> getConfigValue(const nlohmann::json& object, const std::string& key)
{
    return readRequiredField(object, key, K::convert);
}

template <typename K>
Field<std::optional<typename K::value_type>> getOptionalConfigValue(const nlohmann::json& object, const std::string& key)
{
    return readOptionalField(object, key, K::convert);
}

namespace Detail {
template <typename K>
struct FieldOf
{
    static auto read(const nlohmann::json& object, const std::string& key) { return getConfigValue<K>(object, key); }
};
template <typename K>
struct FieldOf<Optional<K>>
{
    static auto read(const nlohmann::json& object, const std::string& key) { return getOptionalConfigValue<K>(object, key); }
};
} // namespace Detail

// Reads the keys in order, each with its kind; the first failure is the result and the keys
// after it are not looked at.
template <typename... Kinds, typename... Keys>
Field<std::tuple<typename Kinds::value_type...>> readConfigFields(const nlohmann::json& object, const Keys&... keys)
{
    static_assert(sizeof...(Kinds) == sizeof...(Keys));
    std::tuple<typename Kinds::value_type...> values;
    std::optional<std::wstring> failure;
    const auto keyList = std::forward_as_tuple(keys...);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto step = [&]<std::size_t N>() {
            if (failure)
                return;
            using Kind = std::tuple_element_t<N, std::tuple<Kinds...>>;
            auto got = Detail::FieldOf<Kind>::read(object, std::get<N>(keyList));
            if (got)
                std::get<N>(values) = std::move(*got);
            else
                failure = std::move(got.error());
        };
        (step.template operator()<I>(), ...);
    }(std::index_sequence_for<Kinds...>{});
    if (failure)
        return std::unexpected(std::move(*failure));
    return values;
}

} // namespace Korvan::LibZavCore::Json
