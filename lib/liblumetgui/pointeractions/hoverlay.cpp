/*
 * Paints the frame that a hover-overlay shows over a widget able to take the armed action. It
 * always draws a two-pixel blue outline, and adds a diagonal translucent blue gradient fill while
 * highlighted.
 */
#include "liblumetgui/pointeractions/hoverlay.h"

#include <QLinearGradient>
#include <QPainter>

namespace Korvan::Gui::Hoverlay {

Hoverlay::Hoverlay(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks and hovers pass through the overlay to the widget below it, where the filter sees
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Hoverlay::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void Hoverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_highlighted) {
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(20, 113, 183, 50));
        gradient.setColorAt(0.1, QColor(20, 113, 183, 30));
        gradient.setColorAt(0.9, QColor(20, 113, 183, 30));
        gradient.setColorAt(1, QColor(20, 113, 183, 50));
        painter.fillRect(rect(), gradient);
    }
    painter.setPen(QPen(QColor(QStringLiteral("#54aad1")), 2));
    painter.drawRect(rect());
}

} // namespace Korvan::Gui::Hoverlay
