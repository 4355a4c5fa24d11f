#pragma once

#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/model/experiment.h"

#include "libutils/polygon.h"

#include <vector>

namespace Korvan::LibLumetQt::IO {

// What every reader hands the data set: the experiment, its named compensation and the exclusion
// polygons of every chamber, in chamber order.
struct LoadedExperiment
{
    // An empty polygon list stands for "no exclusion in any chamber". Throws
    // LibUtils::RuntimeError when a non-empty list does not hold one entry per chamber: the lists
    // come from files.
    LoadedExperiment(Data::Experiment loadedExperiment, LibLumet::CompensationWithName loadedCompensation,
                     std::vector<LibUtils::PolygonContainer_t> loadedExclusionPolygons);
    LoadedExperiment(LoadedExperiment&&) noexcept = default;
    LoadedExperiment& operator=(LoadedExperiment&&) = delete;

    Data::Experiment experiment;
    LibLumet::CompensationWithName compensation;
    std::vector<LibUtils::PolygonContainer_t> exclusionPolygons;
};

} // namespace Korvan::LibLumetQt::IO
