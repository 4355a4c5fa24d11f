#pragma once

class QPainter;
class QRect;
class QString;

namespace Korvan::Gui::ExperimentMvc {

// The pieces of a chamber-name cell: background, text, quality flag and the excluded mark.
class ChamberListDrawing
{
public:
    virtual ~ChamberListDrawing() = default;

    void drawBackground(QPainter* painter, const QRect& rect, bool selected) const;
    void drawExcludedOverlay(QPainter* painter, const QRect& rect) const;
    // colour: "Red", "Yellow", "Green" or "Gray"; any other name draws nothing.
    void drawFlag(QPainter* painter, const QRect& rect, const QString& colour) const;
    // Left-aligned and centred vertically; the painter is left as it was.
    void drawText(QPainter* painter, const QRect& rect, const QString& text) const;
};

} // namespace Korvan::Gui::ExperimentMvc
