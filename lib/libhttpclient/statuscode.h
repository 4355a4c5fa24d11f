#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace Korvan::LibHttpCore {

struct Error;

// The status codes an answer may carry, and the codes 460 to 464 and 550 that name conditions of
// the transport and the local machine (461 to 463: the request got no answer).
enum class StatusCode : std::uint16_t {
    Continue = 100,
    SwitchingProtocols = 101,
    OK = 200,
    Created = 201,
    Accepted = 202,
    NonAuthInfo = 203,
    NoContent = 204,
    ResetContent = 205,
    PartialContent = 206,
    MultiStatus = 207,
    AlreadyReported = 208,
    IMUsed = 226,
    MultipleChoices = 300,
    MovedPermanently = 301,
    Found = 302,
    SeeOther = 303,
    NotModified = 304,
    UseProxy = 305,
    TemporaryRedirect = 307,
    PermanentRedirect = 308,
    BadRequest = 400,
    Unauthorized = 401,
    PaymentRequired = 402,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    NotAcceptable = 406,
    ProxyAuthRequired = 407,
    RequestTimeout = 408,
    Conflict = 409,
    Gone = 410,
    LengthRequired = 411,
    PreconditionFailed = 412,
    RequestEntityTooLarge = 413,
    RequestUriTooLarge = 414,
    UnsupportedMediaType = 415,
    RangeNotSatisfiable = 416,
    ExpectationFailed = 417,
    MisdirectedRequest = 421,
    UnprocessableEntity = 422,
    Locked = 423,
    FailedDependency = 424,
    UpgradeRequired = 426,
    PreconditionRequired = 428,
    TooManyRequests = 429,
    RequestHeaderFieldsTooLarge = 431,
    UnavailableForLegalReasons = 451,
    FileSystemError = 460,
    ConnectionClosed = 461,
    ConnectionTimeout = 462,
    NetworkError = 463,
    DiskFull = 464,
    InternalError = 500,
    NotImplemented = 501,
    BadGateway = 502,
    ServiceUnavailable = 503,
    GatewayTimeout = 504,
    HttpVersionNotSupported = 505,
    VariantAlsoNegotiates = 506,
    InsufficientStorage = 507,
    LoopDetected = 508,
    NotExtended = 510,
    NetworkAuthenticationRequired = 511,
    FileTransferError = 550,
};

// The enumerator with this value, or none.
std::optional<StatusCode> isStatusCode(std::uint16_t value);

// Position 0 (Continue) to 63 (FileTransferError) in the ascending table, or none.
std::optional<std::size_t> statusCodeIndex(StatusCode code);

// The enumerator's spelling ("NotFound", "NonAuthInfo"), or an empty text for no enumerator.
std::wstring statusCodeName(StatusCode code);

// The enumerator of an answer's status number; "Unknown status code: <n>" with status
// InternalError for a number that is none. A number outside 0..65535 throws gsl::narrowing_error.
std::expected<StatusCode, Error> toStatusCode(int code);

} // namespace Korvan::LibHttpCore
