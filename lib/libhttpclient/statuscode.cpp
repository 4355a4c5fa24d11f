/*
 * Answers which numbers are StatusCode enumerators, where each sits in one constexpr table and how
 * it is spelled. The table is sorted ascending by code, which is checked at compile time. Every
 * public function goes through findRow's binary search, so a number with no enumerator, such as
 * 299 or 465, gives none or an empty name. toStatusCode turns an answer's int status into the
 * enumerator, or into an Error with InternalError.
 */
#include "libhttpclient/statuscode.h"

#include "libhttpclient/error.h"

#include <gsl/narrow>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace Korvan::LibHttpCore {

namespace {

// One table entry: the enumerator and its spelling side by side, so looking up a name needs no
// second table.
struct Row
{
    StatusCode code;
    std::string_view name;
};

// Ascending by code: the position is the index.
constexpr std::array<Row, 64> table{{
    {StatusCode::Continue, "Continue"},
    {StatusCode::SwitchingProtocols, "SwitchingProtocols"},
    {StatusCode::OK, "OK"},
    {StatusCode::Created, "Created"},
    {StatusCode::Accepted, "Accepted"},
    {StatusCode::NonAuthInfo, "NonAuthInfo"},
    {StatusCode::NoContent, "NoContent"},
    {StatusCode::ResetContent, "ResetContent"},
    {StatusCode::PartialContent, "PartialContent"},
    {StatusCode::MultiStatus, "MultiStatus"},
    {StatusCode::AlreadyReported, "AlreadyReported"},
    {StatusCode::IMUsed, "IMUsed"},
    {StatusCode::MultipleChoices, "MultipleChoices"},
    {StatusCode::MovedPermanently, "MovedPermanently"},
    {StatusCode::Found, "Found"},
    {StatusCode::SeeOther, "SeeOther"},
    {StatusCode::NotModified, "NotModified"},
    {StatusCode::UseProxy, "UseProxy"},
    {StatusCode::TemporaryRedirect, "TemporaryRedirect"},
    {StatusCode::PermanentRedirect, "PermanentRedirect"},
    {StatusCode::BadRequest, "BadRequest"},
    {StatusCode::Unauthorized, "Unauthorized"},
    {StatusCode::PaymentRequired, "PaymentRequired"},
    {StatusCode::Forbidden, "Forbidden"},
    {StatusCode::NotFound, "NotFound"},
    {StatusCode::MethodNotAllowed, "MethodNotAllowed"},
    {StatusCode::NotAcceptable, "NotAcceptable"},
    {StatusCode::ProxyAuthRequired, "ProxyAuthRequired"},
    {StatusCode::RequestTimeout, "RequestTimeout"},
    {StatusCode::Conflict, "Conflict"},
    {StatusCode::Gone, "Gone"},
    {StatusCode::LengthRequired, "LengthRequired"},
    {StatusCode::PreconditionFailed, "PreconditionFailed"},
    {StatusCode::RequestEntityTooLarge, "RequestEntityTooLarge"},
    {StatusCode::RequestUriTooLarge, "RequestUriTooLarge"},
    {StatusCode::UnsupportedMediaType, "UnsupportedMediaType"},
    {StatusCode::RangeNotSatisfiable, "RangeNotSatisfiable"},
    {StatusCode::ExpectationFailed, "ExpectationFailed"},
    {StatusCode::MisdirectedRequest, "MisdirectedRequest"},
    {StatusCode::UnprocessableEntity, "UnprocessableEntity"},
    {StatusCode::Locked, "Locked"},
    {StatusCode::FailedDependency, "FailedDependency"},
    {StatusCode::UpgradeRequired, "UpgradeRequired"},
    {StatusCode::PreconditionRequired, "PreconditionRequired"},
    {StatusCode::TooManyRequests, "TooManyRequests"},
    {StatusCode::RequestHeaderFieldsTooLarge, "RequestHeaderFieldsTooLarge"},
    {StatusCode::UnavailableForLegalReasons, "UnavailableForLegalReasons"},
    {StatusCode::FileSystemError, "FileSystemError"},
    {StatusCode::ConnectionClosed, "ConnectionClosed"},
    {StatusCode::ConnectionTimeout, "ConnectionTimeout"},
    {StatusCode::NetworkError, "NetworkError"},
    {StatusCode::DiskFull, "DiskFull"},
    {StatusCode::InternalError, "InternalError"},
    {StatusCode::NotImplemented, "NotImplemented"},
    {StatusCode::BadGateway, "BadGateway"},
    {StatusCode::ServiceUnavailable, "ServiceUnavailable"},
    {StatusCode::GatewayTimeout, "GatewayTimeout"},
    {StatusCode::HttpVersionNotSupported, "HttpVersionNotSupported"},
    {StatusCode::VariantAlsoNegotiates, "VariantAlsoNegotiates"},
    {StatusCode::InsufficientStorage, "InsufficientStorage"},
    {StatusCode::LoopDetected, "LoopDetected"},
    {StatusCode::NotExtended, "NotExtended"},
    {StatusCode::NetworkAuthenticationRequired, "NetworkAuthenticationRequired"},
    {StatusCode::FileTransferError, "FileTransferError"},
}};

// Guards the order the binary search relies on: a row added out of order fails the build instead
// of making lookups miss.
static_assert(std::ranges::is_sorted(table, {}, &Row::code));

// Binary search by underlying value; returns a pointer into the static table, which lives as long
// as the program, or null when no row has that value.
const Row* findRow(std::uint16_t value)
{
    const auto it = std::ranges::lower_bound(table, value, {}, [](const Row& row) { return std::to_underlying(row.code); });
    // lower_bound yields the first row not below the value, so the equality test rejects gaps: 299
    // lands on MultipleChoices (300) and gives null.
    return it != table.end() && std::to_underlying(it->code) == value ? &*it : nullptr;
}

} // namespace

// Returns the row's enumerator instead of casting the number, so only numbers present in the table
// come back.
std::optional<StatusCode> isStatusCode(std::uint16_t value)
{
    if (const Row* row = findRow(value))
        return row->code;
    return std::nullopt;
}

// The position is the row pointer's distance from the table start: NotFound (404) is row 24. A
// StatusCode cast from a number with no enumerator gives none.
std::optional<std::size_t> statusCodeIndex(StatusCode code)
{
    if (const Row* row = findRow(std::to_underlying(code)))
        return static_cast<std::size_t>(row - table.data());
    return std::nullopt;
}

std::wstring statusCodeName(StatusCode code)
{
    const Row* row = findRow(std::to_underlying(code));
    // The names are ASCII: widening each byte is their UTF-8 decoding.
    return row ? std::wstring(row->name.begin(), row->name.end()) : std::wstring();
}

std::expected<StatusCode, Error> toStatusCode(int code)
{
    const auto value = gsl::narrow<std::uint16_t>(code);
    if (const auto status = isStatusCode(value))
        return *status;
    // The message keeps the original int, so 299 reads "Unknown status code: 299".
    return std::unexpected(Error{L"Unknown status code: " + std::to_wstring(code), StatusCode::InternalError});
}

} // namespace Korvan::LibHttpCore
