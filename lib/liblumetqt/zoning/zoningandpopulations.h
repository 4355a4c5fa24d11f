#pragma once

#include "liblumetqt/zoning/population.h"
#include "liblumetqt/zoning/zoning.h"

#include <vector>

namespace Korvan::LibLumetQt {

// A zoning with its populations: the unit in which analysis settings are read, written and replaced.
struct ZoningAndPopulations
{
    Zoning::Zoning zoning;
    std::vector<Population::Population> populations;
};

} // namespace Korvan::LibLumetQt
