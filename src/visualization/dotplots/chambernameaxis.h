#pragma once

#include "visualization/dotplots/spacedscaledraw.h"

#include <QString>

#include <map>

namespace Korvan::Gui::Visualization::Dotplots {

// Writes a row's label at its position on the axis; every other tick stays unlabelled, so that
// zooming never shows numbers between the rows. With many rows, labels that would overlap are
// left out.
class ChamberNameAxis : public SpacedScaleDraw
{
public:
    QwtText label(double value) const override;

    std::map<double, QString> labels;
};

} // namespace Korvan::Gui::Visualization::Dotplots
