/*
 * Provides ready-made widget styling: an icon button whose sheet carries the requested size, a
 * right-aligned line edit for whole numbers, and two fixed sheets for plot tool buttons and
 * check-box switches. The sheets use the interface colours, and the switch sheet's pictures are
 * resource paths.
 */
#include "liblumetgui/shell/widgethelpers.h"

#include "liblumetgui/resources/guiresources.h"
#include "liblumetgui/widgets/numberediting.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace Korvan::Gui {

namespace Colors = LibLumetQt::InterfaceColors;

void makeStyledButton(QPushButton* button, const QString& iconPath, QSize size)
{
    // Registers the library's pictures first, so an icon path into its resources can be loaded.
    LibLumetGui::initResources();
    // The sheet's width and height come from size, and the frame thickens to 2 px black on hover.
    button->setStyleSheet(
        QStringLiteral("QPushButton{padding-left: 5px; padding-right: 5px; padding-bottom: 5px; padding-top: 5px; "
                       "border: 1px solid ")
        + Colors::lightGrey + QStringLiteral(";background-color: white ; width: ") + QString::number(size.width())
        + QStringLiteral("; height:") + QString::number(size.height())
        + QStringLiteral(";max-width: 100; max-height:100;}QPushButton:hover { border: 2px solid ") + Colors::black
        + QStringLiteral(";}QPushButton:disabled { background-color: ") + Colors::lightGrey
        + QStringLiteral("; border-color:gray;}QPushButton:pressed { background-color: ") + Colors::lightGrey
        + QStringLiteral("; }QPushButton:checked { background-color: ") + Colors::lighterGrey + QStringLiteral("; }"));
    const QPixmap picture(iconPath);
    // The picture is scaled to fit inside size with its proportions kept: 64 by 32 into 24 by 24
    // gives 24 by 12.
    button->setIcon(picture.isNull() ? QIcon() : QIcon(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    button->setIconSize(size);
}

QLineEdit* makeIntLineEdit()
{
    // The caller owns the edit. The validator is parented to the edit and is destroyed with it.
    auto* edit = new QLineEdit;
    edit->setValidator(new WholeNumberValidator(0, 65535, edit));
    // Five characters, the number of digits in 65535.
    edit->setMaxLength(5);
    edit->setFixedWidth(100);
    edit->setStyleSheet(QStringLiteral("font-size: 16px; font: bold; margin-left: 10px; margin-right: 25px;"));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QString plotToolButtonStyleSheet()
{
    // Built once on the first call, like the switch sheet below.
    static const QString sheet =
        QStringLiteral("QPushButton{border:none;min-width:50;min-height:50;background-color:transparent;border: 1px "
                       "solid white;}QPushButton:hover{border: 1px solid")
        + Colors::lighterGrey + QStringLiteral("; background-color:white;border-radius: 5px;}QPushButton:pressed{border: 1px solid")
        + Colors::lightGrey + QStringLiteral("; background-color: ") + Colors::lighterGrey
        + QStringLiteral(";border-radius: 5px;}");
    return sheet;
}

QString toggleSwitchStyleSheet()
{
    // Checked and unchecked each have pictures for plain, hover, pressed and disabled;
    // indeterminate has one only for hover.
    static const QString sheet = QStringLiteral(
        "QCheckBox::indicator {width: 60px; height: 20px;}QCheckBox::indicator:unchecked{ image: "
        "url(:/images/Global_Check_unchecked.png);}QCheckBox::indicator:unchecked:hover{ image: "
        "url(:/images/Global_Uncheck_hover.png);}QCheckBox::indicator:unchecked:pressed{ image: "
        "url(:/images/Global_Uncheck_hover.png);}QCheckBox::indicator:unchecked:disabled{ image: "
        "url(:/images/Global_Check_unchecked_disable.png);}QCheckBox::indicator:checked{ image: "
        "url(:/images/Global_Check.png); }QCheckBox::indicator:checked:hover{ image: "
        "url(:/images/Global_Check_hover.png);}QCheckBox::indicator:checked:pressed{ image: "
        "url(:/images/Global_Check_hover.png);}QCheckBox::indicator:checked:disabled{ image: "
        "url(:/images/Global_Check_disable.png);}QCheckBox::indicator:indeterminate:hover{ image: "
        "url(:/images/Global_Check_disable.png);}");
    return sheet;
}

} // namespace Korvan::Gui
