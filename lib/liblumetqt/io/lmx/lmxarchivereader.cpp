#include "liblumetqt/io/lmx/lmxarchivereader.h"

#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QFile>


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
    m_places.reserve(m_names.size());
    for (std::size_t place = 0; place < m_names.size(); ++place)
        m_places.try_emplace(m_names[place], place);
}

bool LmxArchiveReader::holds(const std::wstring& name) const
{
    return m_places.contains(name);
}

std::string LmxArchiveReader::readBytes(const std::wstring& name) const
{
    const auto failure = [&] {
        return LibUtils::RuntimeError(L"Unable to read the entry " + name + L" of " + m_path.toStdWString());
    };
    const auto place = m_places.find(name);
    if (place == m_places.end())
        throw failure();
    // Names are looked up by their place in the list: the archive's own lookup would also match
    // names that differ only in their bytes' decoding.
    // Read straight into the string: a chamber's results document can hold a hundred megabytes.
    auto bytes = m_zip.readString(static_cast<std::uint64_t>(place->second));
    // The archive's reason, such as the size limit an entry exceeds, is said with it.
    if (!bytes)
        throw LibUtils::RuntimeError(failure().message() + L": " + LibUtils::fromUtf8Lossy(bytes.error()));
    return std::move(*bytes);
}

std::wstring LmxArchiveReader::readText(const std::wstring& name) const
{
    return LibUtils::fromUtf8Lossy(readBytes(name));
}

} // namespace Korvan::LibLumetQt::IO
