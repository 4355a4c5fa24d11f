#include "guisupport/widgetapplication.h"

#include "liblumetgui/resources/guiresources.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextStream>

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

    // A whole path: a quoted one, or one in a style sheet's url(...). Folders and names that the
    // code composes (ending in "/" or "_") are not whole paths.
    const QRegularExpression pathPattern(QStringLiteral("(?:\"|url\\()(:/[^\"()]*[^\"()/_])(?:\"|\\))"));
    int checked = 0;
    QStringList missing;
    // The application's own pictures are checked by the shell's suite, which links them.
    for (const QString& folder : {QStringLiteral("lib")}) {
        QDirIterator files(sourceRoot() + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            const QString text = QTextStream(&file).readAll();
            auto matches = pathPattern.globalMatch(text);
            while (matches.hasNext()) {
                const QString path = matches.next().captured(1);
                ++checked;
                if (!QFile::exists(path))
                    missing << path + QStringLiteral(" in ") + file.fileName();
            }
        }
    }
    EXPECT_GT(checked, 30);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(ResourcePathsTest, MissingPictureIsEmptyWithoutAnError)
{
    TestSupport::ensureWidgetApplication();
    EXPECT_TRUE(QPixmap(QStringLiteral(":/images/no_such_picture.png")).isNull());
    EXPECT_FALSE(QPixmap(QStringLiteral(":/images/Global_Check.png")).isNull());
}

} // namespace
} // namespace Korvan::LibLumetGui
