/*
 * Builds GET and POST requests from their parts and recognises an answer's Content-Type by
 * matching fixed prefixes in table order.
 */
#include "libhttpclient/request.h"

#include <array>
#include <utility>

namespace Korvan::LibHttpCore {

Request makeGetRequest(Endpoint endpoint, std::optional<Headers> headers)
{
    // A GET request never carries a body; the endpoint and headers are moved in as given.
    return Request{std::move(endpoint), Method::Get, std::nullopt, std::move(headers)};
}

Request makePostRequest(Endpoint endpoint, std::optional<RequestBody> body, std::optional<Headers> headers)
{
    return Request{std::move(endpoint), Method::Post, std::move(body), std::move(headers)};
}

std::optional<ContentType> parseContentType(std::string_view value)
{
    static constexpr std::array<std::pair<std::string_view, ContentType>, 5> prefixes{{
        {"text/plain", ContentType::TextPlain},
        {"application/json", ContentType::ApplicationJson},
        {"image/tiff", ContentType::ImageTiff},
        {"image/png", ContentType::ImagePng},
        {"application/octet-stream", ContentType::ApplicationOctetStream},
    }};
    // The first prefix that matches wins. Matching ignores anything after the type, so
    // "text/plain; charset=utf-8" is TextPlain.
    for (const auto& [prefix, type] : prefixes) {
        if (value.starts_with(prefix))
            return type;
    }
    return std::nullopt;
}

} // namespace Korvan::LibHttpCore
