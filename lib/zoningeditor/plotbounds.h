#pragma once

namespace Korvan::ZoningEditor {

// The intervals of a plot's bottom axis (x) and left axis (y).
struct PlotBounds {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    bool operator==(const PlotBounds&) const = default;
};

} // namespace Korvan::ZoningEditor
