#include "liblumetqt/io/lmx/lmxarchivereader.h"

#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QFile>

#include <algorithm>

namespace Korvan::LibLumetQt::IO {

LmxArchiveReader::LmxArchiveReader(const QString& path)
    : m_path(path)
{
    auto archive = LibZavCore::IO::ZipArchive::open(QFile::encodeName(path).toStdString(), LibZavCore::IO::ZipArchive::Mode::ReadOnly);
    if (!archive)
        throw LibUtils::RuntimeError(L"Unable to open file " + path.toStdWString());
    m_zip = std::move(*archive);
    for (const std::string& name : m_zip.entryNames())
        m_names.push_back(LibUtils::fromUtf8Lossy(name));
}

bool LmxArchiveReader::holds(const std::wstring& name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

std::string LmxArchiveReader::readBytes(const std::wstring& name) const
{
    const auto failure = [&] {
        return LibUtils::RuntimeError(L"Unable to read the entry " + name + L" of " + m_path.toStdWString());
    };
    const auto position = std::find(m_names.begin(), m_names.end(), name);
    if (position == m_names.end())
        throw failure();
    // Names are looked up by their place in the list: the archive's own lookup would also match
    // names that differ only in their bytes' decoding.
    const auto bytes = m_zip.read(static_cast<std::uint64_t>(position - m_names.begin()));
    if (!bytes)
        throw failure();
    return std::string(bytes->begin(), bytes->end());
}

std::wstring LmxArchiveReader::readText(const std::wstring& name) const
{
    return LibUtils::fromUtf8Lossy(readBytes(name));
}

} // namespace Korvan::LibLumetQt::IO
