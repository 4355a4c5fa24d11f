/*
 * Builds and sends the data service's HTTP requests. request optionally signs the body into a
 * header, turns the method into a GET or POST request and hands it to sendRequest, which picks the
 * client's JSON or text call by T. HTTP-layer errors are mapped by fromHttpToLibError, whose
 * message starts with the method and the path.
 */
#include "libelectronicrecords/apirequester.h"

#include "libelectronicrecords/rsacrypto.h"
#include "libutils/textconversion.h"

#include <gsl/assert>

#include <algorithm>
#include <utility>

namespace Korvan::LibElectronicRecords {

using LibHttpClient::HttpClient;
using LibHttpCore::Method;

namespace {

template <typename T>
auto sendRequest(const HttpClient& client, LibHttpCore::Request request)
{
    // Chosen at compile time; any T other than JSON takes the text branch, which is why only the
    // two instantiations below are provided.
    if constexpr (std::is_same_v<T, nlohmann::json>)
        return client.requestJson(std::move(request)).then_map_basic([](const HttpClient::HttpResponse<nlohmann::json>& response) {
            return response.body;
        });
    else
        return client.requestText(std::move(request)).then_map_basic([](const HttpClient::HttpResponse<std::wstring>& response) {
            // Decoded from valid UTF-8 by the client, so encoding it back cannot fail.
            return LibUtils::toUtf8(response.body);
        });
}

} // namespace

ApiRequester::ApiRequester(std::string baseAddress, std::string privateKey, LibHttpClient::HttpClient::Limits limits)
    : m_client(std::move(baseAddress), limits)
    , m_privateKey(std::move(privateKey))
{
}

template <typename T>
Task<T> ApiRequester::request(const std::string& path,
                              Method method,
                              const std::optional<std::string>& body,
                              std::optional<LibHttpCore::Headers> headers,
                              bool sign) const
{
    if (sign) {
        Expects(body.has_value() && headers.has_value());
        // The body is signed before the request is built, because the signature must already be in
        // the headers handed to the request maker.
        auto signature = signPayload(m_privateKey, *body);
        if (!signature)
            return readyTask<T>(makeError(ErrorCodes::Unknown, L"unable to sign payload hash : " + signature.error().message));
        // A header value cannot span lines, so every newline in the signature text is removed.
        std::erase(*signature, '\n');
        headers->try_emplace("X-Signature", std::move(*signature)); // a caller's X-Signature is kept
    }

    std::optional<LibHttpCore::Request> request;
    std::wstring requestText;
    switch (method) {
    case Method::Get:
        request = LibHttpCore::makeGetRequest(LibHttpCore::Endpoint(path), std::move(headers));
        requestText = L"Error with GET request on endpoint: ";
        break;
    case Method::Post: {
        std::optional<LibHttpCore::RequestBody> requestBody;
        // A POST without a body is sent with no request body; a present body is stored as the
        // string alternative, index 0, of RequestBody.
        if (body)
            requestBody.emplace(std::in_place_index<0>, *body);
        request = LibHttpCore::makePostRequest(LibHttpCore::Endpoint(path), std::move(requestBody), std::move(headers));
        requestText = L"Error with POST request on endpoint: ";
        break;
    }
    // Any other method ends here with a ready error, before request is dereferenced below.
    default: {
        const auto name = LibHttpCore::methodName(method);
        return readyTask<T>(makeError(ErrorCodes::Unknown, L"request has not been implemented for method: " + std::wstring(name.begin(), name.end())));
    }
    }
    requestText += LibUtils::fromUtf8Lossy(path);
    return sendRequest<T>(m_client, std::move(*request)).map_error_basic(fromHttpToLibError(std::move(requestText)));
}

// The template is defined only in this file, so these two instantiations are what callers link
// against.
template Task<nlohmann::json> ApiRequester::request<nlohmann::json>(
    const std::string&, Method, const std::optional<std::string>&, std::optional<LibHttpCore::Headers>, bool) const;
template Task<std::string> ApiRequester::request<std::string>(
    const std::string&, Method, const std::optional<std::string>&, std::optional<LibHttpCore::Headers>, bool) const;

std::function<Error(const LibHttpCore::Error&)> fromHttpToLibError(std::wstring requestText)
{
    return [requestText = std::move(requestText)](const LibHttpCore::Error& error) {
        ErrorCodes code = ErrorCodes::HttpError;
        // A status takes precedence over the message, and the time-out text must match the whole
        // message, line ending included.
        if (error.status)
            code = ErrorCodes::Unknown;
        else if (error.message == L"WinHttpReceiveResponse: 12002: The operation timed out\r\n")
            code = ErrorCodes::HttpTimeout;
        return Error(code, requestText + L": " + LibHttpCore::errorText(error));
    };
}

} // namespace Korvan::LibElectronicRecords
