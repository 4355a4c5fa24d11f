/*
 * Checks an access token before its claims are used. A local base64url decoder reads the header to
 * pin the algorithm to RS256, and libjwt then verifies the signature with the public key. The
 * claims are then parsed and their expiry compared with the given time. Every refusal goes through
 * tokenError as a JsonFieldError starting "Invalid access token: ".
 */
#include "libelectronicrecords/accesstoken.h"

#include "libutils/textconversion.h"

#include <jwt.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace Korvan::LibElectronicRecords {

namespace {

std::unexpected<Error> tokenError(const std::wstring& why)
{
    return makeError(ErrorCodes::JsonFieldError, L"Invalid access token: " + why);
}

// Base64url without padding, as in a JSON Web Token; nothing when it is not.
std::optional<std::string> decodeBase64Url(std::string text)
{
    // A length of 1 modulo 4 leaves six bits, less than one byte, so no encoding produces it.
    if (text.empty() || text.size() % 4 == 1)
        return std::nullopt;
    for (char& c : text) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (!std::isalnum(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    // Example: 22 characters get 2 '=' to make 24. The buffer holds 18 bytes, EVP_DecodeBlock
    // reports 18 including the zero bytes of padding, and removing 2 leaves the 16 real bytes.
    const std::size_t padding = (4 - text.size() % 4) % 4;
    text.append(padding, '=');
    std::string bytes(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n) - padding);
    return bytes;
}

} // namespace

Result<nlohmann::json> verifiedTokenClaims(const std::string& token, const std::string& publicKeyPem, std::chrono::system_clock::time_point now)
{
    // The algorithm is checked before the library sees the key: a token naming HS256 would
    // otherwise be checked with the public key text as its shared secret.
    if (std::ranges::count(token, '.') != 2)
        return tokenError(L"not three parts");
    // Only the text before the first dot is the header; the dot count above guarantees that dot
    // exists.
    const auto header = decodeBase64Url(token.substr(0, token.find('.')));
    if (!header)
        return tokenError(L"the header is not base64url");
    const auto headerJson = nlohmann::json::parse(*header, nullptr, false);
    if (!headerJson.is_object() || !headerJson.contains("alg") || headerJson["alg"] != "RS256")
        return tokenError(L"the token is not signed with RS256");

    jwt_t* raw = nullptr;
    const int failure = jwt_decode(&raw, token.c_str(), reinterpret_cast<const unsigned char*>(publicKeyPem.data()),
                                   static_cast<int>(publicKeyPem.size()));
    // Whatever jwt_decode left in raw is freed with jwt_free on every return path below.
    std::unique_ptr<jwt_t, decltype(&jwt_free)> jwt(raw, &jwt_free);
    if (failure != 0 || !jwt)
        return tokenError(L"the signature does not verify with the data service's key");
    // Checked again on what the library itself read, so the header check and the decoded token
    // must agree.
    if (jwt_get_alg(jwt.get()) != JWT_ALG_RS256)
        return tokenError(L"the token is not signed with RS256");

    std::unique_ptr<char, decltype(&std::free)> grants(jwt_get_grants_json(jwt.get(), nullptr), &std::free);
    if (!grants)
        return tokenError(L"no claims");
    auto claims = nlohmann::json::parse(grants.get(), nullptr, false);
    if (!claims.is_object())
        return tokenError(L"the claims are not a JSON object");
    const auto exp = claims.find("exp");
    if (exp == claims.end() || !exp->is_number())
        return tokenError(L"no expiry");
    const double expiry = exp->get<double>();
    // Both sides are compared as double seconds since the epoch; an expiry equal to now counts as
    // expired, for example exp 1000 against now 1000.0.
    const double current = std::chrono::duration<double>(now.time_since_epoch()).count();
    if (!(expiry > current))
        return tokenError(L"the token has expired");
    return claims;
}

} // namespace Korvan::LibElectronicRecords
