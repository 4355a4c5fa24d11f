#pragma once

// The floor the benchmarks hold a walk over a run against: reading every droplet field once.

// Qt's emit macro would rewrite a oneTBB member of the same name.
#pragma push_macro("emit")
#undef emit
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace Korvan::Bench {

// Every position and value of a chamber's droplets summed, read as the chamber holds them: by
// droplet, or column by column.
template <typename Droplets>
std::uint64_t streamFields(const Droplets& droplets)
{
    std::uint64_t sum = 0;
    if constexpr (requires { droplets.column(0); }) {
        for (std::size_t i = 0; i < droplets.size(); ++i)
            sum += static_cast<std::uint64_t>(droplets.x(i)) + static_cast<std::uint64_t>(droplets.y(i));
        for (std::size_t column = 0; column < droplets.channelCount(); ++column) {
            const auto* values = droplets.column(column);
            for (std::size_t i = 0; i < droplets.size(); ++i)
                sum += values[i];
        }
    } else {
        for (const auto& droplet : droplets) {
            sum += static_cast<std::uint64_t>(droplet.x) + static_cast<std::uint64_t>(droplet.y);
            for (const auto& [channel, value] : droplet.fluo)
                sum += value;
        }
    }
    return sum;
}

// The sum of what `stream` gives for every chamber, a chamber a task on the threads allowed.
template <typename Stream>
std::uint64_t streamInParallel(std::size_t chamberCount, const Stream& stream)
{
    std::vector<std::uint64_t> sums(chamberCount);
    tbb::parallel_for(std::size_t{0}, chamberCount, [&](std::size_t c) { sums[c] = stream(c); });
    return std::accumulate(sums.begin(), sums.end(), std::uint64_t{0});
}

} // namespace Korvan::Bench
