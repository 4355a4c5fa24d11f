/*
 * Builds one style sheet for a QPushButton. It is white with a 1 px #E4E4E4 frame, turns #F4F4F4
 * when hovered or checked, and takes the frame colour when pressed or disabled, with a gray border
 * when disabled.
 */
#include "liblumetgui/widgets/smallbuttonstyle.h"

#include <QString>
#include <QWidget>

namespace Korvan::LibLumetGui {

void setSmallButtonStyle(QWidget* button, unsigned width)
{
    const QString grey = QStringLiteral("#E4E4E4");
    const QString lightGrey = QStringLiteral("#F4F4F4");
    // Width 0 adds no width rule, so the button keeps its own width; 40 adds "width:40px;" to the
    // base QPushButton rule.
    const QString widthText = width == 0 ? QString() : QStringLiteral("width:%1px;").arg(width);
    button->setStyleSheet(QStringLiteral("QPushButton{ font: 11px; padding-left: 4px; padding-right: 4px; "
                                         "padding-bottom: 4px; padding-top: 4px; border: 1px solid ")
                          + grey + QStringLiteral(";background-color: white ; ") + widthText
                          + QStringLiteral("}QPushButton:hover { background-color: ") + lightGrey
                          + QStringLiteral("; }QPushButton:disabled { background-color: ") + grey
                          + QStringLiteral("; border-color:gray}QPushButton:pressed { background-color: ") + grey
                          + QStringLiteral("; }QPushButton:checked { background-color: ") + lightGrey
                          + QStringLiteral("; }"));
}

} // namespace Korvan::LibLumetGui
