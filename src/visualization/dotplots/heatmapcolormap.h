#pragma once

#include <qwt_color_map.h>

namespace Korvan::Gui::Visualization::Dotplots {

// The colour ramp of the density heat map, from white at 0 through blue and green to red at 1.
class HeatmapColorMap : public QwtLinearColorMap
{
public:
    HeatmapColorMap();
};

} // namespace Korvan::Gui::Visualization::Dotplots
