#pragma once

#include "liblumetqt/export/exporttable.h"

#include <QPolygonF>

#include <string>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::IO {

// "x;y" with both values rounded half away from zero. A value that is not finite or whose rounded
// form does not fit 32 signed bits throws gsl::narrowing_error.
std::wstring pointText(double x, double y);
// "(x;y); (x;y); ..." in vertex order; empty without vertices.
std::wstring polygonText(const QPolygonF& polygon);

// "Population_Details": per population its colour and its zone lists.
ExportTable populationDetailsTable(const Data::ExperimentDataSet& dataSet);
// "Zone_Details": per chamber and zone its name, type and, under a three-channel zoning, its
// geometry in those channels ("N/A" otherwise).
ExportTable zoneDetailsTable(const Data::ExperimentDataSet& dataSet);

} // namespace Korvan::LibLumetQt::IO
