/*
 * Creates the application object at most once, only if no QCoreApplication exists yet, and never
 * deletes it.
 */
#include "threedee/guiapplication.h"

#include <QGuiApplication>

namespace Korvan::ThreeDee::TestSupport {

void ensureGuiApplication()
{
    // Static because Qt keeps references to argc and argv for the application's lifetime.
    static int argc = 1;
    static char name[] = "threedee_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

} // namespace Korvan::ThreeDee::TestSupport
