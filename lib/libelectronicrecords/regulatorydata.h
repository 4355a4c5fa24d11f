#pragma once

#include "libelectronicrecords/audittrailentry.h"
#include "libelectronicrecords/error.h"
#include "libelectronicrecords/permission.h"
#include "libelectronicrecords/signature.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibElectronicRecords {

// The electronic records of one experiment: an audit trail that only grows and at most one
// signature. The operations ask the process-wide current-user holder who is logged in and the
// installed user service whether the regulated mode is on; both must have been set up.
// No lock of its own: the owning experiment changes it from one thread at a time.
class RegulatoryData
{
public:
    RegulatoryData() = default;
    RegulatoryData(std::optional<Signature> signature, std::vector<AuditTrailEntry> auditTrail);

    // Appends {now, user name, message}; AuditTrailWithoutUser when nobody is logged in.
    Result<void> addAuditTrailEntry(std::wstring message);

    // AlreadySigned, or SignWithoutUser; checks no permission (callers ask hasPermission first).
    Result<void> sign(const std::wstring& purpose);

    // NotSigned, UnsignWithoutUser or UnsignNotAllowed; in the regulated mode only the signer or
    // a holder of Invalidate Experiment may remove the signature.
    Result<void> clearSignature();

    bool hasPermission(Permission permission) const;

    const std::vector<AuditTrailEntry>& auditTrail() const { return m_auditTrail; }
    const std::optional<Signature>& signature() const { return m_signature; }

    bool operator==(const RegulatoryData&) const = default;

private:
    std::optional<Signature> m_signature;
    std::vector<AuditTrailEntry> m_auditTrail;
};

} // namespace Korvan::LibElectronicRecords
