#pragma once

#include "libelectronicrecords/task.h"
#include "libhttpclient/error.h"
#include "libhttpclient/httpclient.h"
#include "libhttpclient/method.h"
#include "libhttpclient/request.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Korvan::LibElectronicRecords {

// The request layer of the data-service client: one HTTP client on the service's base address
// (with the given time-outs and body limit) and the application's private key text, which signs request bodies into the
// "X-Signature" header. Only GET and POST are sent; every failure is a records error naming the
// request, never an exception.
class ApiRequester
{
public:
    // The key text comes from the caller (read from the configured key file at start-up); it is
    // parsed again at every signing.
    ApiRequester(std::string baseAddress, std::string privateKey, LibHttpClient::HttpClient::Limits limits = {});

    // T is nlohmann::json (the answer parsed as JSON) or std::string (the answer as UTF-8 text).
    // The path is relative to the base address and sent as given. A signed request needs a body
    // and a header map (contract).
    template <typename T>
    Task<T> request(const std::string& path,
                    LibHttpCore::Method method,
                    const std::optional<std::string>& body,
                    std::optional<LibHttpCore::Headers> headers,
                    bool sign) const;

private:
    LibHttpClient::HttpClient m_client;
    std::string m_privateKey;
};

extern template Task<nlohmann::json> ApiRequester::request<nlohmann::json>(
    const std::string&, LibHttpCore::Method, const std::optional<std::string>&, std::optional<LibHttpCore::Headers>, bool) const;
extern template Task<std::string> ApiRequester::request<std::string>(
    const std::string&, LibHttpCore::Method, const std::optional<std::string>&, std::optional<LibHttpCore::Headers>, bool) const;

// Turns an HTTP-layer error into a records error whose message is the request text, ": " and the
// HTTP layer's error text. Code Unknown when the error has a status (an answer of 300 or more, a
// transport failure), HttpTimeout for the platform's time-out text, HttpError otherwise.
std::function<Error(const LibHttpCore::Error&)> fromHttpToLibError(std::wstring requestText);

} // namespace Korvan::LibElectronicRecords
