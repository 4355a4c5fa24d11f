#pragma once

#include "zoningeditor/plotitemabstract.h"

#include <QColor>
#include <QList>

namespace Korvan::ZoningEditor {

// A hatched region of the plot that a click selects or unselects. Zones never move; they are
// always locked and lie under the droplet curves.
class PlotItemZone : public PlotItemAbstract {
    Q_OBJECT
public:
    // Contract: the plot is not null and there is at least one corner.
    PlotItemZone(QwtPlot* plot, const QList<QPointF>& corners, const QColor& color);

    QList<QPointF> corners() const { return m_corners; }

    // Select or unselect without emitting checkStateModified. Contract for select: the zone is
    // not selected already.
    bool select();
    bool unselect();

    bool hitTest(const QPointF& canvasPosition) const override;
    bool allowsMultiSelection() const override { return true; }
    bool isCheckable() const override { return true; }
    void highlight(const QPointF& canvasPosition) override;
    void updateAppearance() override;

signals:
    // The user clicked the zone into or out of the selection.
    void checkStateModified();

protected:
    bool onPressed(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onSelected(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onIdle(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onMoved(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onRepeated(QPoint canvasPosition, Qt::MouseButton button) override;

private:
    void applyNormalStyle();
    void applySelectedStyle();
    void applyHighlightStyle();

    QColor m_color;
    QList<QPointF> m_corners;
    bool m_silent = false;
};

} // namespace Korvan::ZoningEditor
