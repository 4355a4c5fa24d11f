#include "visualization/dotplots/spacedscaledraw.h"

#include <qwt_text.h>

#include <QPainter>

namespace Korvan::Gui::Visualization::Dotplots {

void SpacedScaleDraw::draw(QPainter* painter, const QPalette& palette) const
{
    m_written = false;
    QwtScaleDraw::draw(painter, palette);
}

// Within one drawing the labels come in the order of their ticks, ascending.
void SpacedScaleDraw::drawLabel(QPainter* painter, double value) const
{
    if (label(value).isEmpty())
        return;
    const QRect bounds = boundingLabelRect(painter->font(), value);
    const bool horizontal = orientation() == Qt::Horizontal;
    // A vertical axis grows upwards.
    const double start = horizontal ? bounds.left() : -bounds.bottom();
    const double end = horizontal ? bounds.right() : -bounds.top();
    // A few pixels of blank keep neighbours apart.
    constexpr double gap = 6.0;
    if (m_written && start < m_lastEnd + gap)
        return;
    QwtScaleDraw::drawLabel(painter, value);
    m_written = true;
    m_lastEnd = end;
}

} // namespace Korvan::Gui::Visualization::Dotplots
