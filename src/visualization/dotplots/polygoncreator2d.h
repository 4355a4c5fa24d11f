#pragma once

#include "guitools/visualization/polygoncreator.h"

#include <QPointF>
#include <QVector>

namespace Korvan::ZoningEditor {
class PlotItemPolygon;
}

namespace Korvan::Gui::Visualization::Dotplots {

class Dotplot2d;

// The polygon gesture on a 2D dot plot: the vertices in plot coordinates, the polygon in progress
// shown as a locked temporary item, and the finished polygon handed to the plot's onPolygonDrawn.
// Shift + click while idle hands over a diamond 60 pixels around the pointer at the current zoom.
class PolygonCreator2d : public LumetGui::Tarnwell::Visualization::PolygonCreator
{
public:
    static constexpr double quickPolygonPixels = 60.0;

    // Contract: a plot (not owned) that outlives the creator.
    explicit PolygonCreator2d(Dotplot2d* plot);
    ~PolygonCreator2d() override;

    bool isCreatingPolygon() const override { return !m_vertices.isEmpty(); }
    // The fixed vertices followed by the floating one.
    const QVector<QPointF>& vertices() const { return m_vertices; }
    const ZoningEditor::PlotItemPolygon* temporaryPolygon() const { return m_temporary; }

protected:
    void addFloatingVertex(QPointF point) override;
    void commitPolygon() override;
    void placeFloatingVertex(QPointF point) override;
    void moveFloatingVertex(QPointF point) override;
    void discardPolygon() override;
    void onClickWithoutPolygon(QPointF point) override;
    bool hasTooFewVertices() const override;
    void createQuickPolygon(QPointF point) override;

private:
    Dotplot2d* m_plot;
    QVector<QPointF> m_vertices;
    ZoningEditor::PlotItemPolygon* m_temporary = nullptr;
};

} // namespace Korvan::Gui::Visualization::Dotplots
