#pragma once

#include <compare>
#include <cstddef>

namespace Korvan::LibLumetQt {

// A pooling's position in the pooling list. It travels in the pooling manager's boost signal only,
// so it is deliberately not a Qt meta-type.
struct PoolingIndex
{
    std::size_t position = 0;

    constexpr PoolingIndex() = default;
    constexpr explicit PoolingIndex(std::size_t poolingPosition)
        : position(poolingPosition)
    {
    }

    friend constexpr bool operator==(PoolingIndex, PoolingIndex) = default;
    friend constexpr auto operator<=>(PoolingIndex, PoolingIndex) = default;
};

} // namespace Korvan::LibLumetQt
