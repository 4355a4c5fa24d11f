#include "libhttpclient/error.h"

namespace Korvan::LibHttpCore {

std::wstring errorText(const Error& error)
{
    return L"LibServer error: {code: " + (error.status ? statusCodeName(*error.status) : std::wstring(L"None")) + L", message: " + error.message
        + L"}";
}

} // namespace Korvan::LibHttpCore
