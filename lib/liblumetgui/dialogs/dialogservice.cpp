/*
 * Keeps the installed DialogService in a function-local static pointer and falls back to one
 * SystemDialogService, built on first use, while none is installed.
 */
#include "liblumetgui/dialogs/dialogservice.h"

#include "liblumetgui/dialogs/systemdialogservice.h"

namespace Korvan::LibLumetGui {

namespace {

SystemDialogService& systemDialogs()
{
    static SystemDialogService service;
    return service;
}

DialogService*& installed()
{
    static DialogService* service = nullptr;
    return service;
}

} // namespace

DialogService& dialogs()
{
    DialogService* service = installed();
    return service ? *service : systemDialogs();
}

DialogService* installDialogService(DialogService* service)
{
    DialogService* previous = installed();
    // Replacing without any check lets nested guards restore one another in reverse order.
    installed() = service;
    return previous;
}

} // namespace Korvan::LibLumetGui
