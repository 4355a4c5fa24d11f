#include "guisupport/resourcepaths.h"
#include "guisupport/widgetapplication.h"

#include "liblumetgui/resources/guiresources.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace Korvan::LibLumetGui {
namespace {

// The sources of the libraries and the application, found from this suite's data folder.
QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(KORVAN_TEST_DATA_DIR "/../../.."));
}

TEST(ResourcePathsTest, EveryResourcePathInTheSourcesResolves)
{
    TestSupport::ensureWidgetApplication();
    initResources();
    (void)LibLumetQt::flagPixmap(QStringLiteral("Red"));

    // The application's own pictures are checked by the shell's suite, which links them.
    const auto scan = TestSupport::scanResourcePaths(sourceRoot() + QStringLiteral("/lib"));
    EXPECT_GT(scan.checked, 30);
    EXPECT_TRUE(scan.missing.isEmpty()) << scan.missing.join(QLatin1Char('\n')).toStdString();
}

TEST(ResourcePathsTest, MissingPictureIsEmptyWithoutAnError)
{
    TestSupport::ensureWidgetApplication();
    EXPECT_TRUE(QPixmap(QStringLiteral(":/images/no_such_picture.png")).isNull());
    EXPECT_FALSE(QPixmap(QStringLiteral(":/images/Global_Check.png")).isNull());
}

} // namespace
} // namespace Korvan::LibLumetGui
