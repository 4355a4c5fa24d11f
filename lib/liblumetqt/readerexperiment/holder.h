#pragma once

#include "liblumetqt/readerexperiment/chip.h"

#include <array>
#include <cstddef>

namespace Korvan::LibLumetQt::ReaderExperiment {

inline constexpr std::size_t chipsPerHolder = 3;

// A chip holder: its three chip positions in order.
struct Holder
{
    std::array<Chip, chipsPerHolder> chips;
};

} // namespace Korvan::LibLumetQt::ReaderExperiment
