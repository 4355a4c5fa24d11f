#pragma once

#include "libutils/expected.h"
#include "libutils/genericerror.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Korvan::LibElectronicRecords {

// The numbers are stored in files and logs and compared by other components: never renumber.
// 1, 2 and 11 are deliberately unassigned.
enum class ErrorCodes : std::int32_t {
    Unknown = 0,
    PermissionParseError = 3,
    AlreadySigned = 4,
    SignWithoutUser = 5,
    NotSigned = 6,
    UnsignWithoutUser = 7,
    UnsignNotAllowed = 8,
    AuditTrailWithoutUser = 9,
    RegulatoryDataParseError = 10,
    UnsupportedServerVersion = 12,
    JsonFieldError = 13,
    NotLoggedIn = 14,
    NoPublicKey = 15,
    HttpError = 16,
    HttpTimeout = 17,
};

struct NoContext
{
    bool operator==(const NoContext&) const = default;
};

// Complete here (fixed underlying type); the values and names live in permission.h.
enum class Permission : std::int32_t;

using Error = LibUtils::GenericError<ErrorCodes, std::variant<NoContext, Permission>>;

template <typename T>
using Result = std::expected<T, Error>;

// A refusal whose code says it all, or a failure told by its message (code Unknown).
inline std::unexpected<Error> makeError(ErrorCodes code, std::wstring message = {})
{
    return std::unexpected<Error>(std::in_place, code, std::move(message));
}

} // namespace Korvan::LibElectronicRecords
