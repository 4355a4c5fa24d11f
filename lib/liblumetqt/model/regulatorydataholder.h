#pragma once

#include "libelectronicrecords/audittrailentry.h"
#include "libelectronicrecords/error.h"
#include "libelectronicrecords/permission.h"
#include "libelectronicrecords/regulatorydata.h"
#include "libelectronicrecords/signature.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt::Data {

// Gives an experiment its electronic records and decides whether a change is audited and whether
// a user action is allowed. An experiment without records (every experiment of the research
// edition) audits nothing, allows everything and cannot be signed.
class RegulatoryDataHolder
{
public:
    // Turns recording back to what it was before the guard was made when it goes away. The
    // holder must outlive the guard and must not be moved while the guard lives.
    class RecordingSuspension
    {
    public:
        explicit RecordingSuspension(RegulatoryDataHolder& holder);
        RecordingSuspension(RecordingSuspension&& other) noexcept;
        RecordingSuspension& operator=(RecordingSuspension&&) = delete;
        RecordingSuspension(const RecordingSuspension&) = delete;
        RecordingSuspension& operator=(const RecordingSuspension&) = delete;
        ~RecordingSuspension();

    private:
        RegulatoryDataHolder* m_holder;
        bool m_wasRecording;
    };

    explicit RegulatoryDataHolder(std::optional<LibElectronicRecords::RegulatoryData> records = std::nullopt);
    RegulatoryDataHolder(RegulatoryDataHolder&&) noexcept = default;
    RegulatoryDataHolder& operator=(RegulatoryDataHolder&&) noexcept = default;
    RegulatoryDataHolder(const RegulatoryDataHolder&) = delete;
    RegulatoryDataHolder& operator=(const RegulatoryDataHolder&) = delete;
    ~RegulatoryDataHolder() = default;

    // Appends an entry while recording and records are present. A failure (nobody logged in) is
    // logged as an error and otherwise ignored: the caller's change stands.
    void addAuditTrailEntry(std::wstring message);

    std::vector<LibElectronicRecords::AuditTrailEntry> auditTrail() const;
    std::optional<LibElectronicRecords::Signature> signature() const;
    bool isSigned() const;
    bool isAllowed(LibElectronicRecords::Permission permission) const;

    LibElectronicRecords::Result<void> sign(const std::wstring& meaning);
    LibElectronicRecords::Result<void> clearSignature();

    [[nodiscard]] RecordingSuspension suspendRecording();
    bool isRecording() const { return m_recording; }

    // The experiment-file reader and writer take the records as they are.
    const std::optional<LibElectronicRecords::RegulatoryData>& regulatoryData() const { return m_records; }
    std::optional<LibElectronicRecords::RegulatoryData>& regulatoryData() { return m_records; }

private:
    std::optional<LibElectronicRecords::RegulatoryData> m_records;
    bool m_recording = true;
};

} // namespace Korvan::LibLumetQt::Data
