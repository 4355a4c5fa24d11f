#pragma once

#include <QColor>
#include <QVector>
#include <QVector3D>

namespace Korvan::ThreeDee {

// The points of one colour class of the 3D dot plot, in data coordinates.
struct DataPopulation
{
    QColor color;
    QVector<QVector3D> points;
};

} // namespace Korvan::ThreeDee
