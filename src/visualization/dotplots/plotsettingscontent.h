#pragma once

#include "visualization/dotplots/heatmapsettings.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

// What a plot offers in its settings pop-up: every optional field that is present adds its control.
struct PlotSettingsContent
{
    // The labels of all channels, in the order of the data set's axis parameters.
    QStringList channelNames;
    double yLowerBound = 0.0;
    double yUpperBound = 0.0;
    // Without it the vertical section has no channel selector.
    std::optional<QString> yChannel;
    // With it the horizontal section is shown.
    std::optional<QString> xChannel;
    std::optional<std::pair<double, double>> xBounds;
    std::optional<std::size_t> dotSize;
    std::optional<std::size_t> dotAlpha;
    std::optional<QString> currentDisplayMode;
    std::optional<QStringList> displayModes;
    // With it the "Linear Scale" switch is shown, checked when false.
    std::optional<bool> logScale;
    std::optional<HeatmapSettings> heatmap;
};

} // namespace Korvan::Gui::Visualization::Dotplots
