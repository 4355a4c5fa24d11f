#pragma once

#include "libutils/expected.h"
#include "libutils/genericerror.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <variant>

namespace Korvan::LibZavCore {

// The numbers are stored and compared by callers; never renumber them.
enum class ErrorCodes : std::int32_t {
    Unknown = 0,
    FileDoesNotExist = 1,
    OpenFileError = 2,
    WriteFileError = 3,
    ProgramEmpty = 4,
    ProtocolError = 5,
    XmlInvalid = 6,
    CopyFileError = 7,
    ZipRenameError = 8,
    ExperimentUpdateError = 9,
};

// The context of an error that names no file.
struct NoContext
{
    bool operator==(const NoContext&) const = default;
};

using ErrorContext = std::variant<NoContext, boost::filesystem::path>;
using Error = Korvan::LibUtils::GenericError<ErrorCodes, ErrorContext>;

// Every operation of this library reports failure as a value of this form, never by throwing.
template <typename T>
using Result = std::expected<T, Error>;

// The code's name, or an empty text for a value outside the enumeration.
std::wstring errorCodeName(ErrorCodes code);

// "LibZavCore error: {code: <name>, message: <message>, context: <path or nothing>}"
std::wstring errorToString(const Error& error);

std::unexpected<Error> makeUnknownError(std::wstring message);
std::unexpected<Error> makeError(ErrorCodes code, std::wstring message);

} // namespace Korvan::LibZavCore
