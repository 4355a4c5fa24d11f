#pragma once

#include <chrono>
#include <cstddef>

namespace Korvan::LibHttpClient {

// What one request may take. A transfer that does not connect within the connect time-out, or has
// not ended within the total time-out, fails with ConnectionTimeout; an answer body larger than the
// maximum is refused (NetworkError) without being read further.
struct RequestLimits
{
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
    std::chrono::milliseconds totalTimeout{std::chrono::seconds(30)};
    std::size_t maximumBodySize = 4 * 1024 * 1024;
};

} // namespace Korvan::LibHttpClient
