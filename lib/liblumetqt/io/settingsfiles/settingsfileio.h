#pragma once

#include <QString>

#include <expected>
#include <string>
#include <string_view>

namespace Korvan::LibLumetQt::IO {

// The whole content of a settings file, as the UTF-8 text its reader takes, or the reason it
// could not be read.
std::expected<std::string, std::wstring> readSettingsFile(const QString& path);

// Replaces the file's content by the text in one step: the text goes into a temporary file beside
// the target, which is renamed over the target once complete. On failure the target keeps its old
// content, the temporary file is removed and the reason is returned.
std::expected<void, std::wstring> writeSettingsFile(const QString& path, std::string_view text);

} // namespace Korvan::LibLumetQt::IO
