/*
 * Turns the library's error values into text and builds failed results. errorToString joins three
 * things: the code's name from errorCodeName, the message, and the path when the error carries
 * one. makeError and makeUnknownError wrap a new Error in std::unexpected so a Result function can
 * return it directly.
 */
#include "libzavcore/error.h"

#include <array>

namespace Korvan::LibZavCore {

std::wstring errorCodeName(ErrorCodes code)
{
    static constexpr std::array<const wchar_t*, 10> names = {
        L"Unknown", L"FileDoesNotExist", L"OpenFileError", L"WriteFileError", L"ProgramEmpty",
        L"ProtocolError", L"XmlInvalid", L"CopyFileError", L"ZipRenameError", L"ExperimentUpdateError",
    };
    const auto value = static_cast<std::int32_t>(code);
    // An enum value outside the table, such as 10 or -1, yields an empty name instead of an index
    // past the array.
    if (value < 0 || value >= static_cast<std::int32_t>(names.size()))
        return {};
    return names[static_cast<std::size_t>(value)];
}

std::wstring errorToString(const Error& error)
{
    std::wstring text = L"LibZavCore error: {code: ";
    text += errorCodeName(error.code);
    text += L", message: ";
    text += error.message;
    text += L", context: ";
    // A NoContext error adds nothing after "context: ", so the text ends with "context: }".
    if (const auto* path = std::get_if<boost::filesystem::path>(&error.context))
        text += path->wstring();
    text += L"}";
    return text;
}

std::unexpected<Error> makeUnknownError(std::wstring message)
{
    return std::unexpected<Error>(Error(ErrorCodes::Unknown, std::move(message)));
}

std::unexpected<Error> makeError(ErrorCodes code, std::wstring message)
{
    return std::unexpected<Error>(Error(code, std::move(message)));
}

} // namespace Korvan::LibZavCore
