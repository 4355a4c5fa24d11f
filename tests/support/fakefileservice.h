#pragma once

#include "libelectronicrecords/ifileservice.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// An in-memory file service: hands out uids "uid-1", "uid-2", ... and keeps the registered
// checksums. Replies come from the pool, as a remote service's would. Each answer can be made
// to fail with a message or to throw. Thread-safe.
class FakeFileService : public LibElectronicRecords::IFileService
{
public:
    enum class Failure { none, error, exception, exceptionInReply };

    LibElectronicRecords::Task<std::wstring> new_uid() override;
    LibElectronicRecords::Task<void> updateChecksum(const std::wstring& uid, const std::wstring& checksum) override;
    LibElectronicRecords::Task<void> checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum) override;

    void failNewUid(Failure failure, std::wstring message = L"service unavailable");
    void failUpdateChecksum(Failure failure, std::wstring message = L"service unavailable");

    int newUidCalls() const;
    // Every registration in the order received: (uid, checksum).
    std::vector<std::pair<std::wstring, std::wstring>> registrations() const;
    // What a call to the service, in order, was: "new_uid" or "updateChecksum".
    std::vector<std::string> calls() const;

private:
    mutable std::mutex m_mutex;
    Failure m_newUidFailure = Failure::none;
    std::wstring m_newUidMessage;
    Failure m_checksumFailure = Failure::none;
    std::wstring m_checksumMessage;
    int m_issued = 0;
    std::vector<std::pair<std::wstring, std::wstring>> m_registrations;
    std::map<std::wstring, std::wstring> m_checksums;
    std::vector<std::string> m_calls;
};

} // namespace Korvan::TestSupport
