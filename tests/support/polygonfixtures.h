#pragma once

#include <QPolygonF>

namespace Korvan::TestSupport {

// The open square polygon with corner (x0, y0) and the given side, counter-clockwise in plot axes.
QPolygonF square(double x0, double y0, double size);

} // namespace Korvan::TestSupport
