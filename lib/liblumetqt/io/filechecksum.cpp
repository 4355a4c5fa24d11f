#include "liblumetqt/io/filechecksum.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <QFile>
#include <QIODevice>
#include <QString>

#include <gsl/assert>

#include <array>

namespace Korvan::LibLumetQt::IO {

namespace {
// Large enough to keep the per-call overhead small, small enough to stay off the heap.
constexpr qint64 pieceSize = 64 * 1024;

std::wstring lowerHex(const CryptoPP::byte* bytes, std::size_t count)
{
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0f]);
    }
    return text;
}
} // namespace

std::expected<std::wstring, std::wstring> fileChecksum(QIODevice* device)
{
    Expects(device != nullptr);
    // Checked before reset(): Qt would only print a warning for a closed device.
    if (!device->isOpen() || !device->isReadable())
        return std::unexpected(std::wstring(L"Fail to load data for checksum"));
    // A sequential device cannot go back to its start (Qt would also print a warning).
    if (device->isSequential() || !device->reset())
        return std::unexpected(std::wstring(L"Fail to reset the IO device"));

    CryptoPP::Weak::MD5 hash;
    std::array<char, pieceSize> piece;
    for (;;) {
        const qint64 count = device->read(piece.data(), pieceSize);
        if (count < 0)
            return std::unexpected(std::wstring(L"Fail to load data for checksum"));
        if (count == 0)
            break;
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(piece.data()), static_cast<std::size_t>(count));
    }
    // A read that gives nothing before the end would otherwise pass off part of the file as all.
    if (!device->atEnd())
        return std::unexpected(std::wstring(L"Fail to load data for checksum"));

    std::array<CryptoPP::byte, CryptoPP::Weak::MD5::DIGESTSIZE> digest;
    hash.Final(digest.data());
    return lowerHex(digest.data(), digest.size());
}

std::expected<std::wstring, std::wstring> fileChecksum(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::unexpected(L"Error while reading " + path + L": " + file.errorString().toStdWString());
    return fileChecksum(&file);
}

} // namespace Korvan::LibLumetQt::IO
