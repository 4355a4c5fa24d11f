#pragma once

#include "libhttpclient/error.h"
#include "libhttpclient/request.h"
#include "libhttpclient/requestlimits.h"
#include "libutils/expectedtask.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Korvan::LibHttpClient {

// True for the host names of this computer to which plain http may be sent: "localhost" in any
// letter case, 127.0.0.0/8 written as four decimal numbers, and ::1 with or without brackets.
bool isLoopbackHost(std::string_view host);

// The most of a refused answer's body kept in its error message.
inline constexpr std::size_t MaximumErrorBodyBytes = 512;

namespace Impl {
class HttpClient;
}

// Sends requests relative to one base URL over libcurl, one transfer handle and one thread per
// request: a transfer waits on the network, so it never holds a worker of the futures pool, and
// requests that hang never delay later ones. Every outcome is a value of the returned task: the decoded answer, or an Error
// (transport failure 461 to 463, unknown status, status of 300 or more, a body that is no UTF-8 or,
// for JSON, no JSON). No exception leaves a task. The body of a refused answer becomes the error's
// message cut to its first MaximumErrorBodyBytes bytes, so that logging it stays cheap.
//
// At exit, transfers still running are aborted and their threads joined.
//
// Only https is sent, and plain http to a loopback host (localhost, 127.0.0.0/8, [::1]); any other
// base URL makes every request fail before anything is sent. Certificates and host names are
// verified and redirects are never followed, so headers never travel to another place.
class HttpClient
{
public:
    template <typename T>
    struct HttpResponse
    {
        T body;
        LibHttpCore::StatusCode statusCode;                // always below 300
        std::optional<LibHttpCore::ContentType> contentType; // from the answer's Content-Type
    };

    template <typename T>
    using Task = libexpected_task::expected_task<HttpResponse<T>, LibHttpCore::Error>;

    using Limits = RequestLimits;

    explicit HttpClient(std::string baseUrl, Limits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;

    // The answer body decoded from UTF-8. Sends "Accept: text/plain; charset-utf8" unless the
    // request names an Accept header (in any letter case).
    Task<std::wstring> requestText(LibHttpCore::Request request) const;

    // As requestText, the body parsed as JSON; Accept "application/json; charset-utf8" by default.
    Task<nlohmann::json> requestJson(LibHttpCore::Request request) const;

private:
    std::unique_ptr<Impl::HttpClient> m_impl;
};

} // namespace Korvan::LibHttpClient
