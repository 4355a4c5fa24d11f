#pragma once

#include "libhttpclient/error.h"
#include "libhttpclient/request.h"
#include "libutils/expectedtask.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Korvan::LibHttpClient {

namespace Impl {
class HttpClient;
}

// Sends requests relative to one base URL over libcurl, one transfer handle per request, on the
// futures pool. Every outcome is a value of the returned task: the decoded answer, or an Error
// (transport failure 461 to 463, unknown status, status of 300 or more, a body that is no UTF-8 or,
// for JSON, no JSON). No exception leaves a task.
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

    explicit HttpClient(std::string baseUrl, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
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
