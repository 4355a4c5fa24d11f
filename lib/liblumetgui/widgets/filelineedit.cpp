/*
 * Gives a path line edit a grey border, or an orange background when it checks existence and the
 * path is empty or missing. onTextChanged runs once at construction and again on every text
 * change. Both states set the whole style sheet, so each state replaces the other.
 */
#include "liblumetgui/widgets/filelineedit.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <QFile>

namespace Korvan::LibLumetGui {

FileLineEdit::FileLineEdit(bool checkExistence, QWidget* parent) : QLineEdit(parent), m_checkExistence(checkExistence)
{
    // Called once with empty text, so an edit that checks existence starts orange.
    onTextChanged(QString());
    connect(this, &QLineEdit::textChanged, this, &FileLineEdit::onTextChanged);
}

void FileLineEdit::onTextChanged(const QString& text)
{
    // An empty path counts as missing. Without checking, every text gets the grey style.
    if (m_checkExistence && (text.isEmpty() || !QFile::exists(text))) {
        turnRed();
        return;
    }
    setStyleSheet(QStringLiteral("border: 1px solid ") + LibLumetQt::InterfaceColors::lightGrey
                  + QStringLiteral(";width:300; height:21"));
}

void FileLineEdit::turnRed()
{
    const QString grey = LibLumetQt::InterfaceColors::lightGrey;
    // Qt style sheets spell a namespaced class with "--" for "::", e.g.
    // "Korvan--LibLumetGui--FileLineEdit". metaObject gives the runtime class, so a subclass gets
    // its own selector.
    const QString selector = QString::fromLatin1(metaObject()->className()).replace(QStringLiteral("::"), QStringLiteral("--"));
    // The disabled rule replaces the orange with grey, so a disabled edit never shows the warning.
    setStyleSheet(selector + QStringLiteral("{background: #f6a119; border: 1px solid ") + grey
                  + QStringLiteral(";width:300; height:21;}") + selector + QStringLiteral(":disabled{background: ")
                  + grey + QStringLiteral("; border: 1px solid ") + grey + QStringLiteral(";width:300; height:21;}"));
}

} // namespace Korvan::LibLumetGui
