#include "libutils/openfileforreading.h"

#include "libutils/textconversion.h"

#include <boost/filesystem/operations.hpp>

namespace Korvan::LibUtils {

Expected<std::ifstream, std::wstring> openFileForReading(const boost::filesystem::path& path)
{
    // A name from the disk need not be valid UTF-8; the message must still be written.
    const std::wstring shown = fromUtf8Lossy(path.string());
    boost::system::error_code error;
    const auto status = boost::filesystem::status(path, error);
    if (error || !boost::filesystem::is_regular_file(status))
        return unexpected(L"Unable to open file on disk : " + shown + L" does not exist");
    std::ifstream stream(path.string(), std::ios::in | std::ios::binary);
    if (stream.fail() || stream.bad())
        return unexpected(L"Unable to open file on disk : " + shown);
    return stream;
}

} // namespace Korvan::LibUtils
