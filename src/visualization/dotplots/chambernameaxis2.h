#pragma once

#include <qwt_scale_draw.h>

#include <QString>

#include <map>

namespace Korvan::Gui::Visualization::Dotplots {

// Writes a chamber's label at the middle of its stretch of the horizontal axis; any other tick
// stays unlabelled, so that Qwt's own ticks between the chambers show no numbers.
class ChamberNameAxis2 : public QwtScaleDraw
{
public:
    QwtText label(double value) const override;

    std::map<double, QString> labels;
};

} // namespace Korvan::Gui::Visualization::Dotplots
