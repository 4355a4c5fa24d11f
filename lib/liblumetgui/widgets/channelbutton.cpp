/*
 * Paints a checkable push button as usual, then draws a filled disc in the channel's colour over
 * it.
 */
#include "liblumetgui/widgets/channelbutton.h"

#include "liblumetgui/widgets/smallbuttonstyle.h"

#include <QPainter>

namespace Korvan::LibLumetGui {

ChannelButton::ChannelButton(const QColor& color, QWidget* parent)
    : QPushButton(parent)
    , m_color(color)
{
    setCheckable(true);
    setSmallButtonStyle(this, 0);
}

QSize ChannelButton::sizeHint() const
{
    return {32, 32};
}

void ChannelButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_color, Qt::SolidPattern));
    // For a 32 by 32 button the centre is (16, 16) and both radii are 9, since 0.3 × 32 = 9.6 is
    // truncated.
    const QPoint centre = rect().center() + QPoint(1, 1);
    painter.drawEllipse(QPointF(centre), static_cast<int>(0.3 * width()), static_cast<int>(0.3 * height()));
}

} // namespace Korvan::LibLumetGui
