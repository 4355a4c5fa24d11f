#pragma once

#include <QPolygonF>

namespace Korvan::TestSupport {

// The open square polygon with corner (x0, y0) and the given side, counter-clockwise in plot axes.
QPolygonF square(double x0, double y0, double size);

// The zone-th of ten irregular twenty-vertex rings spread over a plot of 16-bit intensities, the
// polygon zones of the zoning and pipeline benchmarks.
QPolygonF benchmarkRing(int zone);

} // namespace Korvan::TestSupport
