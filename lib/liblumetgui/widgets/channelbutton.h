#pragma once

#include <QColor>
#include <QPushButton>

namespace Korvan::LibLumetGui {

// A small checkable button showing a disc in the channel's colour.
class ChannelButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ChannelButton(const QColor& color, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const QColor& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace Korvan::LibLumetGui
