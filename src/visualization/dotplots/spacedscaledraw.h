#pragma once

#include <qwt_scale_draw.h>

namespace Korvan::Gui::Visualization::Dotplots {

// A scale draw that leaves out a tick label which would overlap the one written before it: on a
// narrow plot or a long axis every second or third label stays readable instead of all running
// into each other.
class SpacedScaleDraw : public QwtScaleDraw
{
public:
    void draw(QPainter* painter, const QPalette& palette) const override;

protected:
    void drawLabel(QPainter* painter, double value) const override;

private:
    // The far end, along the axis, of the last label written in the current drawing of the axis.
    mutable double m_lastEnd = 0;
    mutable bool m_written = false;
};

} // namespace Korvan::Gui::Visualization::Dotplots
