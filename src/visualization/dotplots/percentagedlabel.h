#pragma once

#include <qwt_scale_draw.h>

namespace Korvan::Gui::Visualization::Dotplots {

// An axis whose values are percentages: the default label followed by " %".
class PercentagedLabel : public QwtScaleDraw
{
public:
    QwtText label(double value) const override;
};

} // namespace Korvan::Gui::Visualization::Dotplots
