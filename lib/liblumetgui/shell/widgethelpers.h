#pragma once

#include <QSize>
#include <QString>

class QLineEdit;
class QPushButton;

namespace Korvan::Gui {

// Styles the button as an icon button of the given size with the picture at the path (a missing
// picture gives an empty icon).
void makeStyledButton(QPushButton* button, const QString& iconPath, QSize size);
// A parentless line edit for whole numbers 0 to 65535.
QLineEdit* makeIntLineEdit();
// The look of the plots' tool buttons: transparent, at least 50 by 50, framed on hover and press.
QString plotToolButtonStyleSheet();
// Turns a check box into a 60 by 20 switch whose picture follows its state.
QString toggleSwitchStyleSheet();

} // namespace Korvan::Gui
