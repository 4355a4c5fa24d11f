#include "shell/startup.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

// Every picture the application names in its sources is compiled in: a missing one would show
// as an empty button or logo.
TEST(ShellResources, EveryResourcePathInTheApplicationResolves)
{
    Korvan::TestSupport::ensureWidgetApplication();
    Korvan::Gui::initShellResources();
    // Placeholders in comments ("<name>", "%1") are no paths.
    const QRegularExpression pathPattern(
        QStringLiteral("(?:\"|url\\()(:/[^\"()<>%]*[^\"()<>%/_])(?:\"|\\))"));
    const QString root = QDir::cleanPath(QStringLiteral(KORVAN_TEST_DATA_DIR "/../../../src"));
    int checked = 0;
    QStringList missing;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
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
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}
