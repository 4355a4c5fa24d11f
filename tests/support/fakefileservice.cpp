/*
 * Implements the file service in memory for tests. new_uid and updateChecksum log each call, apply
 * the failure mode set by failNewUid or failUpdateChecksum, and reply through answer, which runs
 * the result as a task on the pool. Checksums registered successfully feed
 * checkThatChecksumIsValid, which replies at once with a ready task and has no failure mode. One
 * mutex guards all state, so tests may configure and query from any thread.
 */
#include "support/fakefileservice.h"

#include <stdexcept>

namespace Korvan::TestSupport {

using LibElectronicRecords::ErrorCodes;
using LibElectronicRecords::makeError;
using LibElectronicRecords::Result;
using LibElectronicRecords::Task;

namespace {
// Answers through the pool; the failure decides whether the answer is the value, an error, an
// exception thrown by the call itself or an exception inside the reply.
template <typename T>
Task<T> answer(FakeFileService::Failure failure, const std::wstring& message, Result<T> value)
{
    using Failure = FakeFileService::Failure;
    // error swaps the value for an error carrying the message. exception throws from the call
    // itself before any task exists, and unwinding releases the caller's lock. exceptionInReply
    // throws inside the pooled task.
    switch (failure) {
    case Failure::none:
        break;
    case Failure::error:
        value = makeError(ErrorCodes::Unknown, message);
        break;
    case Failure::exception:
        throw std::runtime_error("file service call threw");
    case Failure::exceptionInReply:
        return libexpected_task::async_expected([]() -> Result<T> { throw std::runtime_error("file service reply threw"); });
    }
    return libexpected_task::async_expected([value = std::move(value)] { return value; });
}
} // namespace

Task<std::wstring> FakeFileService::new_uid()
{
    std::lock_guard lock(m_mutex);
    m_calls.emplace_back("new_uid");
    // The uid counter advances only on success, so the sequence uid-1, failure, then success gives
    // uid-2.
    Result<std::wstring> uid = m_newUidFailure == Failure::none ? L"uid-" + std::to_wstring(++m_issued) : std::wstring();
    return answer(m_newUidFailure, m_newUidMessage, std::move(uid));
}

Task<void> FakeFileService::updateChecksum(const std::wstring& uid, const std::wstring& checksum)
{
    std::lock_guard lock(m_mutex);
    m_calls.emplace_back("updateChecksum");
    // A failing registration is logged in calls but leaves no trace in registrations or in the
    // checksums.
    if (m_checksumFailure == Failure::none) {
        m_registrations.emplace_back(uid, checksum);
        m_checksums[uid] = checksum;
    }
    return answer<void>(m_checksumFailure, m_checksumMessage, {});
}

Task<void> FakeFileService::checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_checksums.find(uid);
    // An unknown uid and a mismatched checksum give the same error.
    if (found == m_checksums.end() || found->second != checksum)
        return LibElectronicRecords::readyTask<void>(makeError(ErrorCodes::Unknown, L"checksum does not match"));
    return LibElectronicRecords::readyTask<void>({});
}

void FakeFileService::failNewUid(Failure failure, std::wstring message)
{
    std::lock_guard lock(m_mutex);
    m_newUidFailure = failure;
    m_newUidMessage = std::move(message);
}

void FakeFileService::failUpdateChecksum(Failure failure, std::wstring message)
{
    std::lock_guard lock(m_mutex);
    m_checksumFailure = failure;
    m_checksumMessage = std::move(message);
}

int FakeFileService::newUidCalls() const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    // Counts by scanning the call log, which grows with every new_uid and updateChecksum call.
    for (const auto& call : m_calls)
        count += call == "new_uid";
    return count;
}

std::vector<std::pair<std::wstring, std::wstring>> FakeFileService::registrations() const
{
    std::lock_guard lock(m_mutex);
    return m_registrations;
}

std::vector<std::string> FakeFileService::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

} // namespace Korvan::TestSupport
