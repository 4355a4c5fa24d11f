#pragma once

#include "zoningeditor/statemachine.h"

#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <qwt_plot_shapeitem.h>

class QwtPlot;

namespace Korvan::ZoningEditor {

// The common base of the zoning items (thresholds, zones, polygons): a shape drawn on a plot in
// the plot coordinates of the bottom and left axes, driven by the editor through its state
// machine. The item is a QObject child of its plot and is attached to it from construction on.
class PlotItemAbstract : public QObject, public QwtPlotShapeItem, public StateMachine {
    Q_OBJECT
public:
    // The run-time type the editor collects its items by.
    static constexpr int ZoningItemRtti = QwtPlotItem::Rtti_PlotUserItem + 1;

    // Contract: the plot is not null.
    PlotItemAbstract(QwtPlot* plot, bool locked);
    ~PlotItemAbstract() override;

    int rtti() const override { return ZoningItemRtti; }

    virtual bool hitTest(const QPointF& canvasPosition) const = 0;
    virtual bool allowsMultiSelection() const = 0;
    // An item with priority is the only one a press reaches among the items under the pointer.
    virtual bool hasPriority() const { return false; }
    virtual void detachFromPlot();
    // A click on a checkable selected item unselects it.
    virtual bool isCheckable() const { return false; }
    virtual void highlight(const QPointF& canvasPosition) = 0;
    // The look of the current state; ends a highlight.
    virtual void updateAppearance() = 0;

    bool isLocked() const { return m_locked; }
    // The plots lock their items while the user may not change the zoning, and unlock them again.
    void setLocked(bool locked) { m_locked = locked; }
    QwtPlot* ownerPlot() const { return m_plot; }

    // Canvas pixels to the plot coordinates of the bottom and left axes.
    QPointF toPlotCoordinates(const QPointF& canvasPosition) const;
    // `pixels` expressed in the plot units of the axis, computed in double precision so that it
    // stays exact however far out the plot is zoomed; 0 on a canvas without extent.
    double pixelsInPlotUnits(int axis, double pixels) const;

    static void applyHover(PlotItemAbstract* item, bool on, const QPointF& canvasPosition);

signals:
    void itemIsEdited();

protected:
    void replotOwner() const;
    // The closed path through the points (back to the first); empty for no points.
    static QPainterPath outlinePath(const QList<QPointF>& points);

private:
    bool m_locked;
    QwtPlot* m_plot;
};

} // namespace Korvan::ZoningEditor
