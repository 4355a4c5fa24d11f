/*
 * Turns the exception currently being handled into text and reports it. currentExceptionText
 * rethrows that exception to choose a message by its type. reportCurrentException logs the text
 * and shows it in an error pop-up. If reporting throws, it falls back to the log and then to the
 * console.
 */
#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <QString>

#include <exception>
#include <iostream>

namespace Korvan::LibLumetGui {

QString currentExceptionText()
{
    try {
        // Rethrows the exception being handled so that the clauses below, tried in order, choose
        // its message by type; with no active exception this calls std::terminate.
        throw;
    } catch (const LibUtils::RuntimeError& error) {
        return QString::fromStdWString(error.message());
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QObject::tr("Unknown error");
    }
}

void reportCurrentException(QWidget* parent) noexcept
{
    try {
        const QString text = currentExceptionText();
        LibUtils::log(text.toStdWString(), LibUtils::Severity::error);
        PopUpWidget::displayError(parent, text, Gui::StyleSheetRegistry::instance().buttonStyleSheet());
    } catch (const std::exception& error) {
        // Showing the error failed too; the log and the console are all that is left.
        try {
            LibUtils::log(L"Unable to show an error: " + QString::fromUtf8(error.what()).toStdWString(),
                          LibUtils::Severity::error);
        } catch (...) {
            std::cerr << "Unable to show an error\n";
        }
    } catch (...) {
        std::cerr << "Unable to show an error\n";
    }
}

} // namespace Korvan::LibLumetGui
