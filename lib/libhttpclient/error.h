#pragma once

#include "libhttpclient/statuscode.h"

#include <optional>
#include <string>

namespace Korvan::LibHttpCore {

// The error of one HTTP request. status is present for an answer of 400 or more and for the
// transport codes 461 to 463; it is absent for a failure of the answer's content (a body that is
// no JSON, no UTF-8) and for a request refused before it was sent.
struct Error
{
    std::wstring message;
    std::optional<StatusCode> status;
};

// "LibServer error: {code: <status name or None>, message: <message>}", the message unchanged.
std::wstring errorText(const Error& error);

} // namespace Korvan::LibHttpCore
