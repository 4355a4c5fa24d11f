/*
 * Bundles what a reader returns and checks that the exclusion polygons line up with the chambers.
 * An empty list is widened to one empty entry per chamber: three chambers and no polygons give
 * three empty entries.
 */
#include "liblumetqt/io/loadedexperiment.h"

#include "libutils/runtimeerror.h"

#include <QCoreApplication>

namespace Korvan::LibLumetQt::IO {

LoadedExperiment::LoadedExperiment(Data::Experiment loadedExperiment, LibLumet::CompensationWithName loadedCompensation,
                                   std::vector<LibUtils::PolygonContainer_t> loadedExclusionPolygons)
    : experiment(std::move(loadedExperiment))
    , compensation(std::move(loadedCompensation))
    , exclusionPolygons(std::move(loadedExclusionPolygons))
{
    if (exclusionPolygons.empty())
        exclusionPolygons.resize(experiment.chamberCount());
    // A list of two entries for three chambers arrives here unchanged and throws.
    if (exclusionPolygons.size() != experiment.chamberCount())
        throw LibUtils::RuntimeError(
            QCoreApplication::translate("QObject", "The exclusion areas do not match the chambers of the experiment.")
                .toStdWString());
}

} // namespace Korvan::LibLumetQt::IO
