#pragma once

#include <compare>
#include <cstddef>

namespace Korvan::LibLumetQt::Data {

// The key of an instrument protocol in the experiment's protocol map.
struct ProtocolKey
{
    std::size_t id = 0;

    constexpr ProtocolKey() = default;
    constexpr explicit ProtocolKey(std::size_t protocolId)
        : id(protocolId)
    {
    }

    friend constexpr bool operator==(ProtocolKey, ProtocolKey) = default;
    friend constexpr auto operator<=>(ProtocolKey, ProtocolKey) = default;
};

} // namespace Korvan::LibLumetQt::Data
