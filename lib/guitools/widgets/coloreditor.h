#pragma once

#include <QColor>
#include <QPushButton>

namespace Korvan::LumetGui::Tarnwell {

// A button that shows a colour swatch; a click asks the user for another colour.
class ColorEditor : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorEditor(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    bool isHovered() const { return m_hovered; }

signals:
    void colorChanged(QColor color);

public slots:
    // Stores and shows the colour without emitting.
    void setColor(QColor color);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void chooseColor();

    QColor m_color;
    bool m_hovered = false;
};

} // namespace Korvan::LumetGui::Tarnwell
