#pragma once

#include <cstddef>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::ExperimentMvc {

// The counts the column filters decide by, recomputed on every call.
struct FilterColumns
{
    int first = 0;      // first columns (9, or 11 in the regulated edition)
    int references = 0; // end of the reference columns
    int base = 0;       // end of the population columns
    bool regulated = false;
};

FilterColumns filterColumnsOf(const Data::ExperimentDataSet& dataSet);

} // namespace Korvan::LibLumetQt::ExperimentMvc
