/*
 * Creates the per-user and machine-wide brand folders on demand and returns them as Qt paths.
 */
#include "liblumetqt/regulated/brandfolders.h"

#include "libutils/platform.h"

#include <QFile>

namespace Korvan::LibLumetQt {

namespace {

QDir madeFolder(const std::filesystem::path& path)
{
    const QString folder = QFile::decodeName(QByteArray::fromStdString(path.string()));
    // The result of mkpath is ignored, so a folder that could not be made is still returned.
    QDir().mkpath(folder);
    return QDir(folder);
}

} // namespace

QString userBrandFolder(const QString& subFolder)
{
    return madeFolder(LibUtils::Platform::userFolder(subFolder.toStdWString())).absolutePath();
}

QDir programDataBrandFolder()
{
    return madeFolder(LibUtils::Platform::programDataFolder() / "Hollin");
}

} // namespace Korvan::LibLumetQt
