/*
 * Builds test polygons: axis-aligned squares and star-shaped rings laid out across a 16-bit
 * intensity plot.
 */
#include "support/polygonfixtures.h"

#include <cmath>

namespace Korvan::TestSupport {

QPolygonF square(double x0, double y0, double size)
{
    return QPolygonF(QVector<QPointF>{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

QPolygonF benchmarkRing(int zone)
{
    // Centres step 5500 in x per zone and cycle through four y levels: zone 5 sits at (33500,
    // 14500).
    const double centreX = 6000.0 + 5500.0 * zone;
    const double centreY = 10000.0 + 4500.0 * (zone % 4);
    QPolygonF ring;
    for (int vertex = 0; vertex < 20; ++vertex) {
        const double angle = 2.0 * M_PI * vertex / 20.0;
        // Radii alternating between 7000 and 4500 give a ten-pointed star outline.
        const double radius = vertex % 2 == 0 ? 7000.0 : 4500.0;
        ring << QPointF(centreX + radius * std::cos(angle), centreY + radius * std::sin(angle));
    }
    return ring;
}

} // namespace Korvan::TestSupport
