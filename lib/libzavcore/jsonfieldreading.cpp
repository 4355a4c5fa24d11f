#include "libzavcore/jsonfieldreading.h"

#include "libzavcore/textutils.h"

namespace Korvan::LibZavCore::Json {

std::wstring addFieldContext(const std::string& key, const std::wstring& message)
{
    return L"Error when getting field " + Text::decodeLenient(key) + L": " + message;
}

const nlohmann::json* findField(const nlohmann::json& document, const std::string& key)
{
    if (!document.is_object())
        return nullptr;
    const auto found = document.find(key);
    return found == document.end() ? nullptr : &*found;
}

std::wstring joinWithAnd(const std::vector<std::wstring>& texts)
{
    std::wstring joined;
    for (const auto& text : texts) {
        if (joined.empty())
            joined += text;
        else
            joined += L" && " + text;
    }
    return joined;
}

} // namespace Korvan::LibZavCore::Json
