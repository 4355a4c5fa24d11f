/*
 * Adds one user-drawn polygon on top of the zone-picking plot. onPolygonDrawn replaces any earlier
 * polygon, connects its vertex updates to onPolygonUpdated and reports the vertices at once as a
 * PopulationSelection in the plot's channels. It also withdraws the zone outlines. While
 * m_zoneItemsDisabled is set, rebuildZoneItems does nothing; removePolygon or restoreZoneItems
 * clears the flag and rebuilds. A right press keeps the polygon if it lands on or inside it, and
 * removes it otherwise.
 */
#include "visualization/dotplots/dotplot2dwithzonesandpolygon.h"

#include "visualization/dotplots/polygoncreator2d.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitempolygon.h"

#include <qwt_plot_canvas.h>

#include <gsl/assert>

#include <QMouseEvent>
#include <QPolygonF>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// Opaque colour of the user polygon.
const QColor userPolygonColor(246, 161, 25, 255);

} // namespace

Dotplot2dWithZonesAndPolygon::Dotplot2dWithZonesAndPolygon(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                           std::uint64_t xChannel, std::uint64_t yChannel, QWidget* parent)
    : Dotplot2dWithZones(dataSet, xChannel, yChannel, parent)
{
    // Lets mouse moves reach the widget without a button held.
    setAttribute(Qt::WA_MouseTracking);
}

Dotplot2dWithZonesAndPolygon::~Dotplot2dWithZonesAndPolygon() = default;

void Dotplot2dWithZonesAndPolygon::onPolygonDrawn(const QVector<QPointF>& vertices)
{
    // When a polygon existed, this clears m_zoneItemsDisabled and rebuilds the outlines;
    // disableZoneItems below withdraws them again.
    removePolygon();
    m_userPolygon = new ZoningEditor::PlotItemPolygon(this, QList<QPointF>(vertices.begin(), vertices.end()),
                                                      userPolygonColor, true, false);
    emit polygonCreated();
    connect(m_userPolygon, &ZoningEditor::PlotItemPolygon::polygonUpdatedVertices, this,
            &Dotplot2dWithZonesAndPolygon::onPolygonUpdated);
    // Sends the first vertices straight away, so listeners need not wait for the first drag.
    onPolygonUpdated();
    disableZoneItems();
    replot();
}

void Dotplot2dWithZonesAndPolygon::onPolygonUpdated()
{
    LibLumetGui::guardedCall(this, [this] {
        // The polygon may already be gone by the time an update arrives.
        if (m_userPolygon == nullptr)
            return;
        const auto vertices = m_userPolygon->vertices();
        emit updatePolygonVertices(LibLumetQt::PopulationSelection(QPolygonF(QVector<QPointF>(vertices.begin(), vertices.end())),
                                                                   xChannel(), yChannel()));
    });
}

void Dotplot2dWithZonesAndPolygon::rebuildZoneItems()
{
    // The flag is the only gate: while it is set, zoning changes bring no outlines back.
    if (!m_zoneItemsDisabled)
        Dotplot2dWithZones::rebuildZoneItems();
}

void Dotplot2dWithZonesAndPolygon::removePolygon()
{
    LibLumetGui::guardedCall(this, [this] {
        if (m_userPolygon == nullptr)
            return;
        Expects(itemEditor() != nullptr);
        itemEditor()->detachItem(m_userPolygon);
        itemEditor()->updateOverlay();
        // Deleted rather than kept until the plot goes: every polygon drawn would stay otherwise.
        m_userPolygon->deleteLater();
        m_userPolygon = nullptr;
        // Cleared before the rebuild, which the override would otherwise skip.
        m_zoneItemsDisabled = false;
        rebuildZoneItems();
    });
}

void Dotplot2dWithZonesAndPolygon::disableZoneItems()
{
    m_zoneItemsDisabled = true;
    // Only the items go; the zoning itself is untouched.
    deleteZoneItems();
}

void Dotplot2dWithZonesAndPolygon::restoreZoneItems()
{
    m_zoneItemsDisabled = false;
    rebuildZoneItems();
}

void Dotplot2dWithZonesAndPolygon::unselectZones()
{
    Dotplot2dWithZones::unselectZones();
    // Zones are unselected first, so the rebuild that removePolygon triggers notes an empty
    // selection and reselects nothing.
    removePolygon();
}

void Dotplot2dWithZonesAndPolygon::cancelPolygonCreation()
{
    LibLumetGui::guardedCall(this, [this] {
        // Only a creation in progress is cancelled.
        if (auto* creator = ownPolygonCreator(); creator->isCreatingPolygon())
            creator->cancelPolygonCreation();
    });
}

void Dotplot2dWithZonesAndPolygon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        LibLumetGui::guardedCall(this, [&] {
            if (m_userPolygon == nullptr) {
                emit rightClickWithoutPolygon();
                return;
            }
            // Where the press lies on the canvas, whatever the axes and margins around it; a press
            // inside the polygon keeps it as one on its outline does.
            const QPointF onCanvas = canvas()->mapFrom(this, event->pos());
            const auto vertices = m_userPolygon->vertices();
            const QPolygonF polygon(QVector<QPointF>(vertices.begin(), vertices.end()));
            // hitTest works in canvas coordinates, and containsPoint works on the vertices in plot
            // coordinates with the odd-even rule.
            if (m_userPolygon->hitTest(onCanvas) ||
                polygon.containsPoint(m_userPolygon->toPlotCoordinates(onCanvas), Qt::OddEvenFill)) {
                emit rightClickWithoutPolygon();
            } else {
                // Removed before polygonRemoved is emitted, so listeners already see no polygon.
                removePolygon();
                emit polygonRemoved();
            }
        });
    }
    // Every press, whether right or not, goes on to QWidget's own handler.
    QWidget::mousePressEvent(event);
}

} // namespace Korvan::Gui::Visualization::Dotplots
