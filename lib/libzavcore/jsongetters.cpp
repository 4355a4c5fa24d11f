#include "libzavcore/jsongetters.h"

#include "libzavcore/textutils.h"

namespace Korvan::LibZavCore::JsonGetters {

std::wstring jsonText(const nlohmann::json& value)
{
    // Parsed documents hold valid UTF-8 only; replacing keeps a hand-built value from throwing.
    return Text::decodeLenient(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

namespace {
std::unexpected<Message> notA(const wchar_t* kind, const nlohmann::json& value)
{
    return std::unexpected(std::wstring(L"json value is not ") + kind + L": " + jsonText(value));
}
} // namespace

Got<std::string> getString(const nlohmann::json& value)
{
    if (!value.is_string())
        return notA(L"a string", value);
    return value.get<std::string>();
}

Got<std::wstring> getWString(const nlohmann::json& value)
{
    if (!value.is_string())
        return notA(L"a string", value);
    return Text::decodeLenient(value.get_ref<const std::string&>());
}

Got<double> getDouble(const nlohmann::json& value)
{
    if (!value.is_number())
        return notA(L"a number", value);
    return value.get<double>();
}

Got<std::int64_t> getInteger(const nlohmann::json& value)
{
    if (!value.is_number_integer())
        return notA(L"a number", value);
    if (value.is_number_unsigned())
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    return value.get<std::int64_t>();
}

Got<bool> getBool(const nlohmann::json& value)
{
    if (!value.is_boolean())
        return notA(L"a boolean", value);
    return value.get<bool>();
}

Got<std::uint64_t> getUnsigned(const nlohmann::json& value)
{
    if (!value.is_number_unsigned())
        return notA(L"an unsigned number", value);
    return value.get<std::uint64_t>();
}

} // namespace Korvan::LibZavCore::JsonGetters
