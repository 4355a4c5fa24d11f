/*
 * Builds the style sheet for dialog push buttons from the shared interface colours. It gives them
 * a black border and changes the background when pressed, on hover and when disabled.
 */
#include "liblumetgui/popup/dialogbuttonstylesheet.h"

#include "liblumetqt/model/datamodelconstants.h"

namespace Korvan::LibLumetGui {

QString dialogButtonStyleSheet()
{
    namespace Colors = LibLumetQt::InterfaceColors;
    // Assembled once, on the first call; later calls return the same text.
    static const QString sheet =
        QStringLiteral("QPushButton{border: 1px solid black; background-color: ") + Colors::white
        + QStringLiteral(";color: black;font-family:Familiar Pro; font-weight : 600; font-size: 11pt;min-height:60px;"
                         "min-width:160px}QPushButton:pressed{background-color: ")
        + Colors::lighterGrey + QStringLiteral("}QPushButton:hover{background-color: ") + Colors::green
        + QStringLiteral("}QPushButton:disabled{background-color: ") + Colors::lightGrey + QStringLiteral(";color: ")
        + Colors::midGrey + QStringLiteral(";border: 1px solid") + Colors::midGrey + QStringLiteral("}");
    return sheet;
}

} // namespace Korvan::LibLumetGui
