#pragma once

#include <QMetaType>

#include <compare>
#include <cstddef>

namespace Korvan::LibLumet {

// A chamber's position in the experiment's chamber vector. Positions are not stable: removing a
// chamber moves every later chamber down by one, so an index outlives no removal.
struct Index
{
    std::size_t position = 0;

    constexpr Index() = default;
    constexpr explicit Index(std::size_t chamberPosition)
        : position(chamberPosition)
    {
    }

    friend constexpr bool operator==(Index, Index) = default;
    friend constexpr auto operator<=>(Index, Index) = default;
};

} // namespace Korvan::LibLumet

Q_DECLARE_METATYPE(Korvan::LibLumet::Index)
