/*
 * Builds export file names, checks paths against Windows naming rules and picks the folder a file
 * dialog starts in. The last chosen folder lives in one function-local string.
 * rememberLastDirectory writes it, and defaultDirectory reads it when the command line gave no
 * export folder.
 */
#include "liblumetgui/shell/filenamehelpers.h"

#include "liblumetgui/shell/guiconfiguration.h"

#include "liblumetqt/dataset/datasetnames.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gsl/assert>

namespace Korvan::Gui {

namespace {

QString& lastDirectory()
{
    static QString directory;
    return directory;
}

// CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9, built once on first use.
const QStringList& reservedDeviceNames()
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int i = 0; i <= 9; ++i) {
            list << QStringLiteral("COM%1").arg(i);
            list << QStringLiteral("LPT%1").arg(i);
        }
        return list;
    }();
    return names;
}

} // namespace

QString exportFileBaseName(const LibLumetQt::Data::ExperimentDataSet* dataSet, const QList<LibLumet::Index>& chambers)
{
    Expects(dataSet != nullptr);
    if (dataSet->chamberCount() == 0)
        return QString();
    QString name = LibLumetQt::cleanExperimentName(dataSet);
    // An experiment "Exp" with chambers A1 to B3 gives "ExpA1...B3", and A1 alone gives "Exp_A1".
    // An empty chamber list leaves the experiment name as it is.
    if (chambers.size() > 1)
        name += LibLumetQt::chamberNameAt(dataSet, chambers.front()) + QStringLiteral("...")
                + LibLumetQt::chamberNameAt(dataSet, chambers.back());
    else if (chambers.size() == 1)
        name += QLatin1Char('_') + LibLumetQt::chamberNameAt(dataSet, chambers.front());
    return replaceForbiddenFileNameChars(name);
}

QString replaceForbiddenFileNameChars(QString text)
{
    for (const QChar forbidden : QStringLiteral("/\\:*?\"<>|"))
        text.replace(forbidden, QLatin1Char('_'));
    return text;
}

bool isValidWindowsFileName(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A path with this prefix skips every later check.
    if (path.startsWith(QStringLiteral("\\\\?\\")))
        return true;
    // Upper-cased so reserved names match in any case. A leading drive letter and colon are
    // removed, so the colon check below catches only other colons: "C:\a:b" fails.
    QString rest = path.toUpper();
    if (rest.size() >= 2 && rest[1] == QLatin1Char(':') && rest[0] >= QLatin1Char('A') && rest[0] <= QLatin1Char('Z'))
        rest.remove(0, 2);
    for (const QChar forbidden : QStringLiteral("<>:\"|?*")) {
        if (rest.contains(forbidden))
            return false;
    }
    // The base name of a Windows path: backslashes separate folders too.
    const QString fileName = rest.mid(rest.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
    // The base name stops at the first dot, so "con.txt" gives CON and is refused.
    if (reservedDeviceNames().contains(QFileInfo(fileName).baseName()))
        return false;
    if (rest.endsWith(QLatin1Char('.')) || rest.endsWith(QLatin1Char(' ')))
        return false;
    if (rest.size() > 260)
        return false;
    if (rest.startsWith(QStringLiteral("\\\\.\\")))
        return false;
    if (rest.endsWith(QLatin1Char('\\')))
        return false;
    return true;
}

QString defaultDirectory()
{
    const auto& configured = guiConfig().defaultExportDirectory;
    // An empty configured folder counts as none. Before any file is remembered, the result is
    // empty.
    if (configured && !configured->empty())
        return QString::fromStdWString(*configured);
    return lastDirectory();
}

void rememberLastDirectory(const QString& path)
{
    // "C:/data/run.csv" keeps "C:/data", and "/run.csv" keeps an empty folder.
    const int separator = path.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    // A bare file name has no folder to remember: the last one stays.
    if (separator >= 0)
        lastDirectory() = path.left(separator);
}

} // namespace Korvan::Gui
