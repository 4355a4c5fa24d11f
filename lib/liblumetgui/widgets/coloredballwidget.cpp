/*
 * Draws a filled, antialiased disc in a fixed-size square widget. The outer widget wraps that disc
 * in a margin-free layout and forwards colour changes to it through changeColor.
 */
#include "liblumetgui/widgets/coloredballwidget.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace Impl {

ColoredBallWidget::ColoredBallWidget(const QColor& color, int size, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(size, size);
}

void ColoredBallWidget::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QRect ColoredBallWidget::discRect(const QRect& widget)
{
    // A 30-pixel widget: inset 30 / 6 + 1 = 6, so the disc is 18 pixels across.
    const int inset = widget.width() / 6 + 1;
    return widget.adjusted(inset, inset, -inset, -inset);
}

void ColoredBallWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen has the fill colour so the outline does not show as a separate ring.
    painter.setPen(m_color);
    painter.setBrush(QBrush(m_color, Qt::SolidPattern));
    painter.drawEllipse(discRect(rect()));
}

} // namespace Impl

ColoredBallWidget::ColoredBallWidget(const QColor& color, int size, QWidget* parent)
    : QWidget(parent), m_disc(new Impl::ColoredBallWidget(color, size))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_disc);
}

void ColoredBallWidget::changeColor(QColor new_color)
{
    m_disc->setColor(new_color);
}

} // namespace Korvan::Gui
