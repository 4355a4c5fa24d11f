/*
 * Reads a whole file through QFile and replaces a file through SaveFile. Every failure is reported
 * as one wide string holding the action, the path and Qt's or the system's reason.
 */
#include "liblumetqt/io/settingsfiles/settingsfileio.h"

#include "liblumetqt/io/savefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace Korvan::LibLumetQt::IO {

namespace {
std::wstring failure(const wchar_t* what, const QString& path, const QString& reason)
{
    // For example, "Unable to open the file " + path + ": " + reason.
    return what + path.toStdWString() + L": " + reason.toStdWString();
}
} // namespace

std::expected<std::string, std::wstring> readSettingsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(failure(L"Unable to open the file ", path, file.errorString()));
    const QByteArray content = file.readAll();
    // readAll can return partial data on failure, so the device's error state decides whether the
    // read counts.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(failure(L"Unable to read the file ", path, file.errorString()));
    return content.toStdString();
}

std::expected<void, std::wstring> writeSettingsFile(const QString& path, std::string_view text)
{
    SaveFile file(path);
    if (!file.openNew())
        return std::unexpected(failure(L"Unable to create a temporary file for ", path, file.errorString()));
    const auto size = static_cast<qint64>(text.size());
    // Both a short write and a failed commit land here. errno is saved first because the calls
    // that follow may overwrite it.
    if (file.write(text.data(), size) != size || !file.commit()) {
        // A failed rename leaves no error on the file object, only in errno.
        const int renameError = errno;
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString::fromLocal8Bit(std::strerror(renameError));
        file.cancel();
        return std::unexpected(failure(L"Unable to write the file ", path, reason));
    }
    return {};
}

} // namespace Korvan::LibLumetQt::IO
