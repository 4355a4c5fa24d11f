#include "liblumetqt/io/lmx/lmxarchivereader.h"

#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <algorithm>

namespace Korvan::LibLumetQt::IO {

LmxArchiveReader::LmxArchiveReader(const QString& path)
    : m_path(path)
    , m_zip(std::make_unique<QuaZip>(path))
{
    m_zip->setFileNameCodec("UTF-8");
    if (!m_zip->open(QuaZip::mdUnzip))
        throw LibUtils::RuntimeError(L"Unable to open file " + path.toStdWString());
    for (const QString& name : m_zip->getFileNameList())
        m_names.push_back(name.toStdWString());
}

LmxArchiveReader::~LmxArchiveReader()
{
    m_zip->close();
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
    if (!holds(name) || !m_zip->setCurrentFile(QString::fromStdWString(name), QuaZip::csSensitive))
        throw failure();
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        throw failure();
    const QByteArray bytes = file.readAll();
    // Closing checks the entry's checksum.
    file.close();
    if (file.getZipError() != UNZ_OK)
        throw failure();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::wstring LmxArchiveReader::readText(const std::wstring& name) const
{
    return LibUtils::fromUtf8Lossy(readBytes(name));
}

} // namespace Korvan::LibLumetQt::IO
