#pragma once

#include "liblumetqt/model/index.h"

#include <vector>

namespace Korvan::LibLumetQt::Data {

// Cuts a selection of chambers, ordered by descending position, into the blocks in which they
// leave the grouped chamber tree: runs of consecutive positions whose chambers all belong to the
// same pooling, or all to none. Each run keeps the descending order, so removing the runs one
// after the other from the first leaves the positions of the chambers still to remove valid.
//
// Contract: each position is at most the one before it. A chamber selected twice (a pooling row
// and one of its chamber rows) appears once: removing it twice would remove its neighbour.
std::vector<std::vector<LibLumet::Index>> selectionRemovalRuns(const std::vector<std::vector<LibLumet::Index>>& poolings,
                                                               std::vector<LibLumet::Index> selection);

} // namespace Korvan::LibLumetQt::Data
