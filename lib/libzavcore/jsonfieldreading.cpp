/*
 * Provides the non-template helpers behind the keyed JSON readers: error texts that name a field,
 * member lookup, whole-document parsing and optional text reading. Text passes between wide
 * strings and UTF-8 through Text's encoder and lenient decoder. Parser exceptions are caught and
 * turned into failure texts.
 */
#include "libzavcore/jsonfieldreading.h"

#include "libzavcore/textutils.h"

#include "libutils/nestingdepth.h"

namespace Korvan::LibZavCore::Json {

std::wstring addFieldContext(const std::string& key, const std::wstring& message)
{
    return L"Error when getting field " + Text::decodeLenient(key) + L": " + message;
}

const nlohmann::json* findField(const nlohmann::json& document, const std::string& key)
{
    // Arrays, scalars and null have no members, so the lookup reports absence for them.
    if (!document.is_object())
        return nullptr;
    const auto found = document.find(key);
    return found == document.end() ? nullptr : &*found;
}

Field<nlohmann::json> parseDocument(const std::wstring& text)
{
    try {
        const std::string utf8 = Text::encodeUtf8(text).value_or(std::string());
        // The message would otherwise carry the whole document; its depth is what is wrong.
        if (LibUtils::jsonNestsDeeperThan(utf8))
            return std::unexpected(L"Error when parsing json string: the document" + LibUtils::tooDeepReason());
        // The arguments are: no callback, exceptions enabled (caught below), and comments not
        // ignored, so a comment is a parse error.
        return nlohmann::json::parse(utf8, nullptr, true, false);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(L"Error when parsing json string " + text + L": " + Text::decodeLenient(e.what()));
    }
}

std::optional<std::optional<std::wstring>> readOptionalText(const nlohmann::json& object, const char* key)
{
    const auto* value = findField(object, key);
    // Outer empty means the value has the wrong type, and inner empty means the key is absent or
    // null.
    if (value == nullptr || value->is_null())
        return std::optional<std::wstring>();
    if (!value->is_string())
        return std::nullopt;
    return std::optional<std::wstring>(Text::decodeLenient(value->get_ref<const std::string&>()));
}

std::wstring joinWithAnd(const std::vector<std::wstring>& texts)
{
    std::wstring joined;
    for (const auto& text : texts) {
        // The first text goes in without a separator, so {"a", "b"} gives "a && b", and an empty
        // list gives empty text.
        if (joined.empty())
            joined += text;
        else
            joined += L" && " + text;
    }
    return joined;
}

} // namespace Korvan::LibZavCore::Json
