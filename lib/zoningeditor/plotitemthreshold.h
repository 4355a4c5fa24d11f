#pragma once

#include "zoningeditor/plotitemabstract.h"

#include <QColor>

namespace Korvan::ZoningEditor {

class ReferenceShapeItem;

// A straight threshold line across the plot. A vertical threshold holds its value on the bottom
// axis, a horizontal one on the left axis. While the user drags it, a dashed reference line shows
// where it stood. A locked threshold is never hit, highlighted, selected or moved.
class PlotItemThreshold : public PlotItemAbstract {
    Q_OBJECT
public:
    static constexpr double defaultExtent = 65536.0;

    PlotItemThreshold(QwtPlot* plot, double value, const QColor& color, Qt::Orientation orientation, bool locked);
    ~PlotItemThreshold() override;

    double value() const { return m_value; }
    double referenceValue() const { return m_referenceValue; }
    Qt::Orientation orientation() const { return m_orientation; }
    QColor color() const { return m_color; }
    // The dashed line, or null while there is none.
    const QwtPlotShapeItem* referenceLine() const;

    void setPosition(double value);
    void setReferenceValue(double value);
    void rebuildReferenceLine();
    void setExtent(double from, double to);
    void resetExtent();
    void setColor(const QColor& color);
    void setVisible(bool visible) override;

    bool hitTest(const QPointF& canvasPosition) const override;
    bool allowsMultiSelection() const override { return true; }
    void detachFromPlot() override;
    void highlight(const QPointF& canvasPosition) override;
    void updateAppearance() override;

protected:
    bool onPressed(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onSelected(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onIdle(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onMoved(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onRepeated(QPoint canvasPosition, Qt::MouseButton button) override;

private:
    QPainterPath lineAt(double value) const;
    void applyPen(double width);
    void createReferenceLine();

    QColor m_color;
    Qt::Orientation m_orientation;
    double m_value;
    double m_referenceValue = 0.0;
    double m_extentFrom = -defaultExtent;
    double m_extentTo = defaultExtent;
    QPointF m_lastPosition;
    ReferenceShapeItem* m_referenceLine = nullptr;
};

} // namespace Korvan::ZoningEditor
