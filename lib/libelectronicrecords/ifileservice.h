#pragma once

#include "libelectronicrecords/task.h"

#include <string>

namespace Korvan::LibElectronicRecords {

// Record identifiers of saved files and the registration and check of their checksums.
class IFileService
{
public:
    IFileService() = default;
    IFileService(const IFileService&) = delete;
    IFileService& operator=(const IFileService&) = delete;
    virtual ~IFileService() = default;

    virtual Task<std::wstring> new_uid() = 0;
    virtual Task<void> updateChecksum(const std::wstring& uid, const std::wstring& checksum) = 0;
    virtual Task<void> checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum) = 0;
};

} // namespace Korvan::LibElectronicRecords
