#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

namespace Korvan::LumetGui::Tarnwell::Visualization {

// Renders a widget (T, which derives from this class and from QWidget) into an image of its own
// size. The image starts transparent and no window background is drawn, so that what the widget
// does not paint stays transparent in saved and copied pictures.
template <typename T>
class WidgetImageRenderer
{
public:
    virtual ~WidgetImageRenderer() = default;

    // A null image for a widget without area.
    QImage renderImage()
    {
        auto& widget = static_cast<T&>(*this);
        if (widget.size().isEmpty())
            return {};
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

} // namespace Korvan::LumetGui::Tarnwell::Visualization
