#pragma once

#include "libelectronicrecords/error.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace Korvan::LibElectronicRecords {

// The claims of an access token, trusted only once the token is well formed, signed with RS256 by
// the data service's key (the public key its set-up answered) and not expired ("exp" in the
// future). Any other token is a JsonFieldError saying why; nothing is thrown.
Result<nlohmann::json> verifiedTokenClaims(const std::string& token, const std::string& publicKeyPem, std::chrono::system_clock::time_point now);

} // namespace Korvan::LibElectronicRecords
