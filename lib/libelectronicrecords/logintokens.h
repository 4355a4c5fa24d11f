#pragma once

#include <cstdint>
#include <string>

namespace Korvan::LibElectronicRecords {

// The tokens of one login, as the data service issues them.
struct LoginTokens
{
    std::string accessToken;  // a JSON Web Token, sent as the bearer token
    std::uint64_t expires = 0; // lifetime of the access token, seconds
    std::string refreshToken; // the body of the refresh request
    std::string tokenType;    // kept, used nowhere
};

} // namespace Korvan::LibElectronicRecords
