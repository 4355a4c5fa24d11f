#include "liblumetqt/io/savefile.h"

#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace Korvan::LibLumetQt::IO {

namespace {
// Four random digits give 65536 names; a folder full of stale temporary files is the only way to
// run out, and then the save fails instead of touching one of them.
constexpr int maximumNameAttempts = 64;

QString temporaryName(const QString& targetPath)
{
    return targetPath + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithBraces).left(5) + QStringLiteral(".bak");
}

bool nameIsTaken(const QString& path)
{
    // A dangling link counts: QFileInfo::exists() would follow it and say no.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Makes a finished rename survive a power cut. Best effort: the rename itself already happened.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}
} // namespace

SaveFile::SaveFile(const QString& targetPath)
    : QFile(temporaryName(targetPath))
    , m_targetPath(targetPath)
{
}

SaveFile::~SaveFile()
{
    if (isOpen())
        close();
}

bool SaveFile::openNew()
{
    if (m_created)
        return false;
    for (int attempt = 0; attempt < maximumNameAttempts; ++attempt) {
        if (attempt > 0)
            setFileName(temporaryName(m_targetPath));
        // NewOnly is O_CREAT | O_EXCL: it neither reuses an existing file nor follows a link.
        if (open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            m_created = true;
            return true;
        }
        if (!nameIsTaken(fileName()))
            return false;
    }
    return false;
}

bool SaveFile::commit()
{
    if (!m_created || m_committed)
        return false;
    if (isOpen()) {
        if (!flush() || ::fsync(handle()) != 0) {
            return false;
        }
        close();
    }
    // rename() replaces an existing target atomically; the target is never absent.
    if (std::rename(QFile::encodeName(fileName()).constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        return false;
    m_committed = true;
    syncFolderOf(m_targetPath);
    return true;
}

bool SaveFile::cancel()
{
    if (isOpen())
        close();
    if (!m_created || m_committed)
        return false;
    if (!remove())
        return false;
    m_created = false;
    return true;
}

} // namespace Korvan::LibLumetQt::IO
