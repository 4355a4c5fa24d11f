#pragma once

#include "liblumetqt/readerexperiment/chamber.h"

#include <string>
#include <vector>

namespace Korvan::LibLumetQt::ReaderExperiment {

// A chip at one position of a holder, its chambers in chamber order.
struct Chip
{
    std::wstring chipId;
    std::vector<Chamber> chambers;
};

} // namespace Korvan::LibLumetQt::ReaderExperiment
