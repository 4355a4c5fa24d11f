#pragma once

#include <QMetaType>

#include <cstddef>

namespace Korvan::Gui::Visualization::Dotplots {

// The density heat map as the settings pop-up reports it: shown or not, and its colour scale
// (1 to 10; a higher scale reaches the top colour at a lower density).
struct HeatmapSettings
{
    bool enabled = false;
    std::size_t scale = 1;

    friend bool operator==(const HeatmapSettings&, const HeatmapSettings&) = default;
};

} // namespace Korvan::Gui::Visualization::Dotplots

Q_DECLARE_METATYPE(Korvan::Gui::Visualization::Dotplots::HeatmapSettings)
