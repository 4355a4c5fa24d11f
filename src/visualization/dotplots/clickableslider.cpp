/*
 * Makes a slider jump to where the left button is released instead of paging when it is pressed.
 */
#include "visualization/dotplots/clickableslider.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui::Visualization::Dotplots {

ClickableSlider::ClickableSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

void ClickableSlider::mousePressEvent(QMouseEvent* event)
{
    const int position = sliderPosition();
    QSlider::mousePressEvent(event);
    // Puts back the position held before the press, so the press by itself leaves the value where
    // it was.
    setValue(position);
}

void ClickableSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const double range = maximum() - std::max(0, minimum());
        const bool horizontal = orientation() == Qt::Horizontal;
        const double pointer = std::max(0, horizontal ? event->pos().x() : event->pos().y());
        const double length = horizontal ? width() : height();
        // A zero-length widget leaves the value alone rather than dividing by zero.
        if (length > 0)
            setValue(minimum() + static_cast<int>(std::lround(pointer / length * range)));
        event->accept();
    }
    QSlider::mouseReleaseEvent(event);
}

} // namespace Korvan::Gui::Visualization::Dotplots
