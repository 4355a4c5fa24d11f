#pragma once

#include <expected>
#include <string>

class QIODevice;

namespace Korvan::LibLumetQt::IO {

// The checksum that identifies a stored file's exact content for its electronic record: the MD5
// digest of the whole content as 32 lower-case hexadecimal digits. The error is a message for
// the caller to log or show.

// Opens the file read-only (never creating it), hashes it and closes it again.
std::expected<std::wstring, std::wstring> fileChecksum(const std::wstring& path);

// Hashes the whole content of an open device, from its start whatever its position; leaves it
// open at its end. A device that is not open gives an error.
std::expected<std::wstring, std::wstring> fileChecksum(QIODevice* device);

} // namespace Korvan::LibLumetQt::IO
