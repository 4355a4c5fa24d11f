#pragma once

#include "libutils/expected.h"

#include <boost/filesystem/path.hpp>

#include <fstream>
#include <string>

namespace Korvan::LibUtils {

// Opens a regular file for reading in byte mode; other programs may go on reading and writing it.
// A path that is not a regular file (missing, a folder, unreadable status) gives
// "Unable to open file on disk : <path> does not exist"; a file that cannot be opened gives
// "Unable to open file on disk : <path>".
Expected<std::ifstream, std::wstring> openFileForReading(const boost::filesystem::path& path);

} // namespace Korvan::LibUtils
