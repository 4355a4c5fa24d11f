#pragma once

#include <qwt_widget_overlay.h>

namespace Korvan::ZoningEditor {

class PlotItemEditor;

// The transparent overlay the editor keeps on the plot's canvas. It draws nothing and lets every
// mouse event through.
class PlotOverlay : public QwtWidgetOverlay {
    Q_OBJECT
public:
    // Contract: the editor is not null.
    PlotOverlay(QWidget* canvas, PlotItemEditor* editor);

protected:
    void drawOverlay(QPainter* painter) const override;
    QRegion maskHint() const override;

private:
    PlotItemEditor* m_editor;
};

} // namespace Korvan::ZoningEditor
