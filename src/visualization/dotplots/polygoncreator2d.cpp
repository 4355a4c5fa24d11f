/*
 * Carries out the drawing steps of the base polygon gesture on a 2D dot plot. The vertices are
 * kept in plot coordinates and mirrored in a temporary polygon item, which is replotted as the
 * polygon grows. A finished polygon or a quick polygon goes to the plot's onPolygonDrawn, and
 * discarding the polygon removes the temporary item.
 */
#include "visualization/dotplots/polygoncreator2d.h"

#include "visualization/dotplots/dotplot2d.h"

#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitempolygon.h"

#include <qwt_scale_map.h>

#include <gsl/assert>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

const QColor drawingColor(246, 161, 25, 255);

} // namespace

PolygonCreator2d::PolygonCreator2d(Dotplot2d* plot)
    : m_plot(plot)
{
    Expects(plot != nullptr);
}

PolygonCreator2d::~PolygonCreator2d() = default;

void PolygonCreator2d::addFloatingVertex(QPointF point)
{
    // The new point becomes the floating vertex; on the first call it is added twice, which leaves
    // one fixed vertex and one floating vertex.
    m_vertices.append(point);
    if (m_temporary != nullptr) {
        auto vertices = m_temporary->vertices();
        vertices.append(point);
        m_temporary->setVertices(vertices);
    } else {
        // The first vertex: one fixed vertex and the floating one, both at the point.
        m_vertices.append(point);
        m_temporary = new ZoningEditor::PlotItemPolygon(m_plot, QList<QPointF>(m_vertices.begin(), m_vertices.end()),
                                                        drawingColor, true, true);
        m_temporary->setVisible(true);
    }
    m_plot->replot();
}

void PolygonCreator2d::commitPolygon()
{
    Expects(m_plot->itemEditor() != nullptr);
    m_plot->onPolygonDrawn(m_vertices);
    m_plot->itemEditor()->clearSelection();
}

void PolygonCreator2d::placeFloatingVertex(QPointF point)
{
    Expects(m_plot->itemEditor() != nullptr && m_temporary != nullptr && !m_vertices.isEmpty());
    m_temporary->moveVertex(point);
    // The floating vertex is fixed at the point, and the item is then set again from the stored
    // vertices.
    m_vertices.last() = point;
    m_temporary->setVertices(QList<QPointF>(m_vertices.begin(), m_vertices.end()));
}

void PolygonCreator2d::moveFloatingVertex(QPointF point)
{
    Expects(m_plot->itemEditor() != nullptr && m_temporary != nullptr);
    m_temporary->moveVertex(point);
}

void PolygonCreator2d::discardPolygon()
{
    Expects(m_plot->itemEditor() != nullptr);
    m_vertices.clear();
    if (m_temporary != nullptr)
        m_plot->removeItem(m_temporary);
    m_temporary = nullptr;
}

void PolygonCreator2d::onClickWithoutPolygon(QPointF)
{
    // The press goes on to the plot's item editor.
}

bool PolygonCreator2d::hasTooFewVertices() const
{
    // The floating vertex counts, so one fixed vertex plus the floating one is still too few.
    return m_vertices.size() < 3;
}

void PolygonCreator2d::createQuickPolygon(QPointF point)
{
    const auto xMap = m_plot->canvasMap(QwtPlot::xBottom);
    const auto yMap = m_plot->canvasMap(QwtPlot::yLeft);
    // Works in canvas pixels so that the diamond keeps its 60 pixel size at any zoom: a pointer at
    // pixel (200, 150) gives (200, 90), (140, 150), (200, 210) and (260, 150), which are then
    // mapped back to plot values.
    const double x = xMap.transform(point.x());
    const double y = yMap.transform(point.y());
    constexpr double d = quickPolygonPixels;
    const QVector<QPointF> pixels{{x, y - d}, {x - d, y}, {x, y + d}, {x + d, y}};
    QVector<QPointF> vertices;
    for (const auto& pixel : pixels)
        vertices.append(QPointF(xMap.invTransform(pixel.x()), yMap.invTransform(pixel.y())));
    m_plot->onPolygonDrawn(vertices);
}

} // namespace Korvan::Gui::Visualization::Dotplots
