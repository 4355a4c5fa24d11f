#include "guisupport/widgetapplication.h"

#include "liblumetgui/resources/guiresources.h"

#include <QApplication>

#include <gsl/assert>

namespace Korvan::TestSupport {

void ensureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "widget_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    // A QGuiApplication made earlier by a headless fixture cannot host widgets.
    Expects(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr);
    LibLumetGui::initResources();
}

} // namespace Korvan::TestSupport
