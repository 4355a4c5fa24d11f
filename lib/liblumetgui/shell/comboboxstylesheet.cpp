/*
 * Builds the combo-box style sheet once, using the interface's light grey for the hover border,
 * the hovered drop-down and the item view's frame.
 */
#include "liblumetgui/shell/comboboxstylesheet.h"

#include "liblumetqt/model/datamodelconstants.h"

namespace Korvan::Gui {

QString comboBoxStyleSheet()
{
    const QString grey = LibLumetQt::InterfaceColors::lightGrey;
    // A function-local static, built on the first call only; the grey read on later calls goes
    // unused, so every call returns that first text.
    static const QString sheet =
        QStringLiteral("QComboBox{background-color: white; border: none; padding: 2px 6px;}QComboBox:hover{border: "
                       "1px solid ")
        + grey + QStringLiteral(";}QComboBox::drop-down{border: none;}QComboBox::drop-down:hover{background-color: ")
        + grey + QStringLiteral(";}QComboBox QAbstractItemView{border: 1px solid ") + grey
        + QStringLiteral(";background-color: white;}QComboBox::down-arrow{image: url(:/images/arrow_down.png); width: "
                         "8px;}QComboBox::down-arrow:hover{image: url(:/images/arrow_down.png); width: 10px;}");
    return sheet;
}

} // namespace Korvan::Gui
