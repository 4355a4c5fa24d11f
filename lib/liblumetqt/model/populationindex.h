/*
 * Gives a population's position its own type, which a bare size_t cannot turn into implicitly.
 */
#pragma once

#include <QMetaType>

#include <compare>
#include <cstddef>

namespace Korvan::LibLumetQt::Population {

// A population's position in the population list.
struct Index
{
    std::size_t position = 0;

    constexpr Index() = default;
    constexpr explicit Index(std::size_t populationPosition)
        : position(populationPosition)
    {
    }

    friend constexpr bool operator==(Index, Index) = default;
    friend constexpr auto operator<=>(Index, Index) = default;
};

} // namespace Korvan::LibLumetQt::Population

// Registering the type with Qt lets it be stored in a QVariant.
Q_DECLARE_METATYPE(Korvan::LibLumetQt::Population::Index)
