/*
 * Holds an experiment's optional electronic records behind a recording flag. Every query and
 * action first checks whether records are present, so without them the answers are empty or
 * permissive and signing fails with an error. addAuditTrailEntry also checks the flag, which
 * RecordingSuspension clears for its lifetime and restores when it is destroyed, so nested
 * suspensions unwind in reverse order.
 */
#include "liblumetqt/model/regulatorydataholder.h"

#include "libutils/log.h"

namespace Korvan::LibLumetQt::Data {

namespace Records = LibElectronicRecords;

// The earlier value is saved before clearing, so a guard made while recording is already off
// restores false, not true.
RegulatoryDataHolder::RecordingSuspension::RecordingSuspension(RegulatoryDataHolder& holder)
    : m_holder(&holder)
    , m_wasRecording(holder.m_recording)
{
    holder.m_recording = false;
}

RegulatoryDataHolder::RecordingSuspension::RecordingSuspension(RecordingSuspension&& other) noexcept
    : m_holder(other.m_holder)
    , m_wasRecording(other.m_wasRecording)
{
    // The moved-from guard forgets the holder, so only the new guard restores the flag; otherwise
    // the flag would be restored twice, the first time too early.
    other.m_holder = nullptr;
}

RegulatoryDataHolder::RecordingSuspension::~RecordingSuspension()
{
    if (m_holder != nullptr)
        m_holder->m_recording = m_wasRecording;
}

RegulatoryDataHolder::RegulatoryDataHolder(std::optional<Records::RegulatoryData> records)
    : m_records(std::move(records))
{
}

void RegulatoryDataHolder::addAuditTrailEntry(std::wstring message)
{
    // Both conditions are checked before the message is moved, so a dropped entry costs nothing.
    if (!m_recording || !m_records)
        return;
    const auto added = m_records->addAuditTrailEntry(std::move(message));
    if (!added)
        LibUtils::log(added.error().message, LibUtils::Severity::error);
}

std::vector<Records::AuditTrailEntry> RegulatoryDataHolder::auditTrail() const
{
    if (!m_records)
        return {};
    return m_records->auditTrail();
}

std::optional<Records::Signature> RegulatoryDataHolder::signature() const
{
    if (!m_records)
        return std::nullopt;
    return m_records->signature();
}

bool RegulatoryDataHolder::isSigned() const
{
    return m_records && m_records->signature().has_value();
}

bool RegulatoryDataHolder::isAllowed(Records::Permission permission) const
{
    // With no records there are no permission rules, so every action is allowed.
    return !m_records || m_records->hasPermission(permission);
}

Records::Result<void> RegulatoryDataHolder::sign(const std::wstring& meaning)
{
    // Signing needs the records that keep the signature, so its absence is reported through the
    // same error type the records use.
    if (!m_records)
        return Records::makeError(Records::ErrorCodes::Unknown, L"Unable to sign an experiment with no electronic records");
    return m_records->sign(meaning);
}

Records::Result<void> RegulatoryDataHolder::clearSignature()
{
    if (!m_records) {
        return Records::makeError(Records::ErrorCodes::Unknown,
                                  L"Unable to clear signature for an experiment with no electronic records");
    }
    return m_records->clearSignature();
}

RegulatoryDataHolder::RecordingSuspension RegulatoryDataHolder::suspendRecording()
{
    // The prvalue is returned directly, so the guard is built in the caller and its move
    // constructor is not run.
    return RecordingSuspension(*this);
}

} // namespace Korvan::LibLumetQt::Data
