#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace Korvan::TestSupport {

// Every entry of a zip archive by name, read with libzip; throws std::runtime_error when the
// archive does not open.
std::map<std::string, std::string> readZipEntries(const std::filesystem::path& path);

} // namespace Korvan::TestSupport
