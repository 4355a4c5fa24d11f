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

Got<std::wstring> getWString(const nlohmann::json& value)
{
    if (!value.is_string())
        return notA(L"a string", value);
    return Text::decodeLenient(value.get_ref<const std::string&>());
}

Got<std::uint64_t> getUnsigned(const nlohmann::json& value)
{
    // A parsed document stores every non-negative integer literal as unsigned; a value built in
    // code may hold the same literal as a signed integer.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return notA(L"an unsigned number", value);
}

} // namespace Korvan::LibZavCore::JsonGetters
