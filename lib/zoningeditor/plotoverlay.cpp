/*
 * Supplies the editor's canvas overlay: it paints nothing, and the region it covers is whatever
 * mask hint the editor returns, asked for again on each call.
 */
#include "zoningeditor/plotoverlay.h"

#include "zoningeditor/plotitemeditor.h"

#include <gsl/assert>

namespace Korvan::ZoningEditor {

PlotOverlay::PlotOverlay(QWidget* canvas, PlotItemEditor* editor) : QwtWidgetOverlay(canvas), m_editor(editor)
{
    Expects(editor != nullptr);
}

void PlotOverlay::drawOverlay(QPainter*) const {}

QRegion PlotOverlay::maskHint() const
{
    return m_editor->overlayMaskHint();
}

} // namespace Korvan::ZoningEditor
