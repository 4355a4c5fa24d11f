/*
 * Sets the colour stops between the white and red ends of the ramp.
 */
#include "visualization/dotplots/heatmapcolormap.h"

namespace Korvan::Gui::Visualization::Dotplots {

HeatmapColorMap::HeatmapColorMap()
    : QwtLinearColorMap(QColor(255, 255, 255), QColor(204, 10, 0), QwtColorMap::RGB)
{
    addColorStop(0.2, QColor(44, 200, 255));
    addColorStop(0.65, QColor(80, 100, 255));
    addColorStop(0.75, QColor(0, 179, 0));
    addColorStop(0.9, QColor(255, 244, 51));
}

} // namespace Korvan::Gui::Visualization::Dotplots
