#include "libutils/future.h"
#include "libutils/log.h"
#include "libutils/platform.h"

#include <QApplication>

namespace {
const std::wstring applicationName = L"LP950Analysis";
}

int main(int argc, char* argv[])
{
    using namespace Korvan::LibUtils;
    const auto userFolder = Platform::userFolder(applicationName);
    setUpLogSinks(userFolder.generic_wstring(), applicationName);
    log(L"User folder: " + userFolder.generic_wstring(), Severity::trace);

    int result = 0;
    {
        QApplication app(argc, argv);
        log(L"Starting " + applicationName, Severity::info);
        // The main window arrives with the application shell; until then the program starts,
        // logs and exits cleanly.
        log(L"Exiting " + applicationName, Severity::info);
    }
    Futures::joinThreadPool();
    return result;
}
