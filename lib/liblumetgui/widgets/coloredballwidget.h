#pragma once

#include <QColor>
#include <QWidget>

namespace Korvan::Gui {

namespace Impl {
// The disc itself.
class ColoredBallWidget : public QWidget
{
    Q_OBJECT

public:
    ColoredBallWidget(const QColor& color, int size, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The disc: the widget shrunk by width / 6 + 1 on each side.
    static QRect discRect(const QRect& widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
} // namespace Impl

// A small coloured disc beside an editor, combo box or check box.
class ColoredBallWidget : public QWidget
{
    Q_OBJECT

public:
    ColoredBallWidget(const QColor& color, int size, QWidget* parent = nullptr);

    Impl::ColoredBallWidget* disc() const { return m_disc; }

public slots:
    void changeColor(QColor new_color);

private:
    Impl::ColoredBallWidget* m_disc;
};

} // namespace Korvan::Gui
