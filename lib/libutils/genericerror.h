#pragma once

#include <string>
#include <utility>

namespace Korvan::LibUtils {

// The error of the lower libraries: a library-specific code, an English message and a context.
// Context is a std::variant whose first alternative is the library's empty NoContext type.
template <typename Codes, typename Context>
struct GenericError
{
    using CodeType = Codes;
    using ContextType = Context;

    GenericError(Codes errorCode, std::wstring errorMessage)
        : code(errorCode)
        , message(std::move(errorMessage))
        , context()
    {
    }

    GenericError(Codes errorCode, std::wstring errorMessage, Context errorContext)
        : code(errorCode)
        , message(std::move(errorMessage))
        , context(std::move(errorContext))
    {
    }

    Codes code;
    std::wstring message;
    Context context;
};

} // namespace Korvan::LibUtils
