#pragma once

#include "liblumetqt/model/index.h"

#include <QString>

namespace Korvan::LibLumetQt {

namespace Data {
class ExperimentDataSet;
}

// The display name of the chamber at the index's position. Contract: a data set and a position
// below its chamber count.
QString chamberNameAt(const Data::ExperimentDataSet* dataSet, LibLumet::Index chamber);
// The experiment's display name ("---" without a name) with every "*" removed, so also without
// the modified mark. Contract: a data set.
QString cleanExperimentName(const Data::ExperimentDataSet* dataSet);

} // namespace Korvan::LibLumetQt
