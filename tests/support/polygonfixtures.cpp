#include "support/polygonfixtures.h"

namespace Korvan::TestSupport {

QPolygonF square(double x0, double y0, double size)
{
    return QPolygonF(QVector<QPointF>{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

} // namespace Korvan::TestSupport
