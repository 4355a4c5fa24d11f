#pragma once

#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/io/loadedexperiment.h"

#include "libutils/polygon.h"

#include <QString>

#include <vector>

namespace Korvan::LibLumetQt::IO {

// Opening and saving the application's own experiment files (".lmr" and ".zavresult" hold the
// same format). Both block the calling thread until the file is read or the save has finished.
class LmrFileReadWrite
{
public:
    LmrFileReadWrite() = delete;

    // The experiment comes back with its file path set to `path` and not marked modified.
    // Throws Korvan::LibUtils::RuntimeError "Unable to open file" and the path, followed by ": "
    // and the reason when the content is refused; gsl::narrowing_error and
    // std::bad_variant_access pass through unwrapped.
    static LoadedExperiment read(const QString& path);

    // Saves through the save sequence: the target is replaced in one step, or left as it was.
    // In the regulated mode the experiment receives its record uid first, if it has none, and
    // nothing else of it changes. Contracts: the path is not empty and there is one exclusion list
    // per chamber. Throws Korvan::LibUtils::RuntimeError with the failed step's text, which names
    // the path.
    static void write(Data::Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                      const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons, const QString& path);
    // write() at the experiment's own file path.
    static void writeAtOwnPath(Data::Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                               const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons);
    static void save(Data::Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                     const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons);
};

} // namespace Korvan::LibLumetQt::IO
