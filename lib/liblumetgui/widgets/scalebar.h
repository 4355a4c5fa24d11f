#pragma once

#include <QString>

class QPainter;

namespace Korvan::LibLumetGui {

// Where and how large the scale bar over a chamber image is drawn; the anchor is the corner near
// which it lies (the image label passes the bottom-right corner of the image on screen).
struct ScaleBarGeometry
{
    int anchorX = 0;
    int anchorY = 0;
    int margin = 0;
    int barLength = 0;
    int barThickness = 0;
    int tickHeight = 0;
    int textOffsetX = 0;
    int textOffsetY = 0;
    int fontPointSize = 0;
    int penWidth = 0;
};

// A white bar with two ticks and its text, outlined in black.
void drawScaleBar(QPainter* painter, const ScaleBarGeometry& geometry, const QString& text);

} // namespace Korvan::LibLumetGui
