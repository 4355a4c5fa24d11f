#pragma once

#include <QWidget>

namespace Korvan::Gui::Hoverlay {

// A translucent frame laid over a widget that can take the armed pointer action; filled while the
// pointer is over it. Pointer events pass through it.
class Hoverlay : public QWidget
{
    Q_OBJECT

public:
    explicit Hoverlay(QWidget* parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_highlighted = false;
};

} // namespace Korvan::Gui::Hoverlay
