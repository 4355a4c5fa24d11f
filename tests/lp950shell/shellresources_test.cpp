#include "shell/startup.h"

#include "guisupport/resourcepaths.h"
#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QDir>

// Every picture the application names in its sources is compiled in: a missing one would show
// as an empty button or logo.
TEST(ShellResources, EveryResourcePathInTheApplicationResolves)
{
    Korvan::TestSupport::ensureWidgetApplication();
    Korvan::Gui::initShellResources();
    const auto scan = Korvan::TestSupport::scanResourcePaths(QDir::cleanPath(QStringLiteral(KORVAN_TEST_DATA_DIR "/../../../src")));
    EXPECT_GT(scan.checked, 10);
    EXPECT_TRUE(scan.missing.isEmpty()) << scan.missing.join(QLatin1Char('\n')).toStdString();
}
