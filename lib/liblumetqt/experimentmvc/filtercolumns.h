#pragma once

#include <cstddef>

namespace Korvan::LibLumetQt::ExperimentMvc {

class ExperimentModel;

// The counts the column filters decide by: those of the columns the experiment model last
// announced, never the experiment's own, which a writer may be changing.
struct FilterColumns
{
    int first = 0;      // end of the first columns
    int context = 0;    // the chamber context column
    int protocol = 0;
    int dropletCount = 0;
    int references = 0; // end of the reference columns
    int base = 0;       // end of the population columns
    bool regulated = false;
};

// Without an experiment model under the filter, only the first columns.
FilterColumns filterColumnsOf(const ExperimentModel* model);

} // namespace Korvan::LibLumetQt::ExperimentMvc
