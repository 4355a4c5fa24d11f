/*
 * A push button painted as a swatch of its colour. A click opens the application's colour dialog
 * through a guarded call; a chosen colour is stored, repainted and announced with colorChanged.
 * Hover tracking lightens the swatch.
 */
#include "guitools/widgets/coloreditor.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"

#include <QPainter>

namespace Korvan::LumetGui::Tarnwell {

ColorEditor::ColorEditor(QWidget* parent) : QPushButton(parent)
{
    setAutoFillBackground(true);
    connect(this, &QPushButton::clicked, this, [this] { LibLumetGui::guardedCall(this, [this] { chooseColor(); }); });
}

void ColorEditor::chooseColor()
{
    // The dialog opens on the palette's Window colour, which paintEvent sets to the stored colour,
    // so after the first paint it starts from the current swatch.
    const QColor chosen = LibLumetGui::dialogs().chooseColor(
        this, {palette().color(QPalette::Window), tr("Select Color", "color picker popup title")});
    // A cancelled dialog gives an invalid colour and leaves colour, display and signal untouched.
    if (!chosen.isValid())
        return;
    m_color = chosen;
    update();
    emit colorChanged(m_color);
}

void ColorEditor::setColor(QColor color)
{
    m_color = color;
    update();
}

void ColorEditor::enterEvent(QEvent* event)
{
    m_hovered = true;
    QPushButton::enterEvent(event);
}

void ColorEditor::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QPushButton::leaveEvent(event);
}

void ColorEditor::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPalette swatch = palette();
    swatch.setBrush(QPalette::All, QPalette::Window, QBrush(m_color));
    setPalette(swatch);
    QPainter painter(this);
    const QColor shown = m_hovered ? swatch.color(QPalette::Window).lighter(120) : swatch.color(QPalette::Window);
    painter.setPen(shown);
    painter.setBrush(QBrush(shown, Qt::SolidPattern));
    painter.drawRect(rect());
}

} // namespace Korvan::LumetGui::Tarnwell
