#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/zoning.h"
#include "threedee/datapopulation.h"

#include <QList>

#include <array>
#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::Dotplots::Dotplot3dExtraction {

// The points of the 3D dot plot sorted into colour classes: one class when the applied zoning
// defines no zone, else eight, coloured by the zone palette under thresholds and all in the first
// palette colour under polygons. Every function reads the data set without locking it: the caller
// holds the read lock.

// The classes, each without points.
QList<ThreeDee::DataPopulation> colorClasses(const LibLumetQt::Zoning::Zoning& appliedZoning);

// Whether droplets go to the class of their first zone: only with exactly three channels under
// thresholds, applied and being edited alike; otherwise every droplet is in class 0.
bool classifiesByZone(const LibLumetQt::Data::ExperimentDataSet& dataSet);

// One chamber's droplets (in pipeline order) added to a copy of the classes, at (x, y, z) = their
// fluorescence in the three channels. Throws std::out_of_range for a droplet without one of the
// channels. Contract: the chamber is in the pipeline, a zone class exists among the classes.
QList<ThreeDee::DataPopulation> chamberClasses(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                               const std::array<std::uint64_t, 3>& channels,
                                               QList<ThreeDee::DataPopulation> classes, bool byZone);

// Every selected chamber in a task of its own on the private pool, joined class by class in
// selection order; the calling thread waits for all. A task's exception is rethrown here once all
// have ended. Empty without chambers.
QList<ThreeDee::DataPopulation> selectionClasses(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                 const std::vector<LibLumet::Index>& chambers,
                                                 const std::array<std::uint64_t, 3>& channels);

} // namespace Korvan::Gui::Visualization::Dotplots::Dotplot3dExtraction
