/*
 * Walks every .cpp and .h file below a folder, pulls resource paths out of the text with one
 * regular expression and checks each with QFile::exists. A file that cannot be opened and a path
 * that does not resolve both go into the missing list. checked counts every match, so a path
 * written twice counts twice.
 */
#include "guisupport/resourcepaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace Korvan::TestSupport {

ResourcePathScan scanResourcePaths(const QString& folder)
{
    // The capture starts at ":/" after a double quote or "url(" and ends before the closing quote
    // or parenthesis. It may not end in "/" or "_" and contains no "<", ">" or "%", so composed
    // prefixes and placeholders do not match.
    static const QRegularExpression pathPattern(QStringLiteral("(?:\"|url\\()(:/[^\"()<>%]*[^\"()<>%/_])(?:\"|\\))"));
    ResourcePathScan scan;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            scan.missing << QStringLiteral("cannot read ") + file.fileName();
            continue;
        }
        const QString text = QTextStream(&file).readAll();
        auto matches = pathPattern.globalMatch(text);
        while (matches.hasNext()) {
            const QString path = matches.next().captured(1);
            ++scan.checked;
            if (!QFile::exists(path))
                scan.missing << path + QStringLiteral(" in ") + file.fileName();
        }
    }
    return scan;
}

} // namespace Korvan::TestSupport
