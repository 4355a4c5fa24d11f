/*
 * Turns names into paths directly inside a directory and opens and commits output files through
 * SaveFile; every failure throws the same "Unable to write into <path>" error with the path
 * concerned.
 */
#include "liblumetqt/export/exportpaths.h"

#include "liblumetqt/io/savefile.h"

#include "libutils/runtimeerror.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Korvan::LibLumetQt::IO {

namespace {

[[noreturn]] void unableToWrite(const QString& path)
{
    throw LibUtils::RuntimeError(L"Unable to write into " + path.toStdWString());
}

} // namespace

std::wstring cleanNamePart(const std::wstring& name)
{
    static const std::wstring reserved = L"<>:|?*\"/\\";
    std::wstring cleaned = name;
    for (auto& c : cleaned) {
        // Control characters below 0x20 and DEL (0x7f) are replaced too, e.g. "a/b:c" becomes
        // "a_b_c".
        if (c < 0x20 || c == 0x7f || reserved.find(c) != std::wstring::npos)
            c = L'_';
    }
    // Once separators are gone, only an all-dot name could still point out of the folder, so "."
    // becomes "_" and ".." becomes "__"; an empty name stays empty.
    if (!cleaned.empty() && std::all_of(cleaned.begin(), cleaned.end(), [](wchar_t c) { return c == L'.'; }))
        std::fill(cleaned.begin(), cleaned.end(), L'_');
    return cleaned;
}

QString pathInside(const QDir& directory, const std::wstring& name)
{
    const auto folder = directory.absolutePath();
    const auto path = folder + QLatin1Char('/') + QString::fromStdWString(cleanNamePart(name));
    // Also catches an empty name, whose path ends in "/" and has no file name.
    if (QFileInfo(path).absolutePath() != folder || QFileInfo(path).fileName().isEmpty())
        unableToWrite(path);
    return path;
}

std::unique_ptr<SaveFile> openOutputFile(const QString& path)
{
    const QFileInfo target(path);
    // A missing path is accepted; an existing directory or read-only file is refused before any
    // temporary file is made.
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        unableToWrite(path);
    auto file = std::make_unique<SaveFile>(path);
    if (!file->openNew())
        unableToWrite(path);
    return file;
}

void commitOutputFile(SaveFile& file)
{
    if (!file.commit()) {
        file.cancel();
        unableToWrite(file.targetPath());
    }
}

} // namespace Korvan::LibLumetQt::IO
