#pragma once

#include "libhttpclient/method.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Korvan::LibHttpCore {

// Header name to value. Names are compared exactly here; the client merges names that differ only
// in letter case when it sends them (the first one wins).
using Headers = std::unordered_map<std::string, std::string>;

struct Endpoint
{
    Endpoint(std::string endpointPath) // NOLINT(google-explicit-constructor): built from a path alone
        : path(std::move(endpointPath))
    {
    }

    std::string path;                                       // appended to the client's base URL
    std::unordered_map<std::string, std::string> parameters; // sent as the query, keys and values URL-encoded
};

// The alternatives in the order of their tags: text (sent as "text/plain; charset=utf-8"), two
// binary forms ("application/octet-stream") and JSON ("application/json; charset=utf-8", compact,
// non-ASCII written as UTF-8).
using RequestBody = std::variant<std::string, std::vector<std::uint8_t>, std::vector<char>, nlohmann::json>;

struct Request
{
    Endpoint endpoint;
    Method method = Method::Get;
    std::optional<RequestBody> body;
    std::optional<Headers> headers;
};

Request makeGetRequest(Endpoint endpoint, std::optional<Headers> headers = std::nullopt);
Request makePostRequest(Endpoint endpoint, std::optional<RequestBody> body = std::nullopt, std::optional<Headers> headers = std::nullopt);

// The content types an answer is recognised as.
enum class ContentType {
    TextPlain = 0,
    ApplicationJson = 1,
    ImageTiff = 2,
    ImagePng = 3,
    ApplicationOctetStream = 4,
};

// Recognises a Content-Type value by its prefix, case-sensitive ("application/json; charset=utf-8"
// is ApplicationJson, "Application/JSON" is none).
std::optional<ContentType> parseContentType(std::string_view value);

} // namespace Korvan::LibHttpCore
