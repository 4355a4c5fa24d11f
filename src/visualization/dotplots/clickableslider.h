#pragma once

#include <QSlider>

namespace Korvan::Gui::Visualization::Dotplots {

// A slider that jumps to the clicked position when the button is released, instead of moving by
// a page step when it is pressed.
class ClickableSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ClickableSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace Korvan::Gui::Visualization::Dotplots
