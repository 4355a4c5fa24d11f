/*
 * Applies the signing, unsigning and permission rules to one experiment's records. Every check
 * asks the user holder for the current user each time, so a change of login takes effect at once.
 */
#include "libelectronicrecords/regulatorydata.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include <gsl/assert>

#include <algorithm>
#include <chrono>

namespace Korvan::LibElectronicRecords {

namespace {

std::int64_t nowInMilliseconds()
{
    using namespace std::chrono;
    // Milliseconds since the system clock's epoch, used for both audit entries and signature
    // dates.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<User> loggedInUser()
{
    UserManagement* holder = userManagement();
    Expects(holder != nullptr);
    return holder->currentUser();
}

bool holds(const User& user, Permission permission)
{
    return std::find(user.permissions.begin(), user.permissions.end(), permission) != user.permissions.end();
}

} // namespace

RegulatoryData::RegulatoryData(std::optional<Signature> signature, std::vector<AuditTrailEntry> auditTrail)
    : m_signature(std::move(signature))
    , m_auditTrail(std::move(auditTrail))
{
}

Result<void> RegulatoryData::addAuditTrailEntry(std::wstring message)
{
    const auto user = loggedInUser();
    if (!user)
        return makeError(ErrorCodes::AuditTrailWithoutUser);
    m_auditTrail.emplace_back(nowInMilliseconds(), user->username, std::move(message));
    return {};
}

Result<void> RegulatoryData::sign(const std::wstring& purpose)
{
    if (m_signature)
        return makeError(ErrorCodes::AlreadySigned);
    const auto user = loggedInUser();
    if (!user)
        return makeError(ErrorCodes::SignWithoutUser);
    m_signature = Signature{user->username, nowInMilliseconds(), purpose};
    return {};
}

Result<void> RegulatoryData::clearSignature()
{
    // The current user is checked only after the signature, so an unsigned record reports
    // NotSigned even when nobody is logged in.
    const auto firstLook = loggedInUser();
    if (!m_signature)
        return makeError(ErrorCodes::NotSigned);
    if (!firstLook)
        return makeError(ErrorCodes::UnsignWithoutUser);
    // With regulation off, any logged-in user may clear the signature.
    if (!isRegulated()) {
        m_signature.reset();
        return {};
    }
    // A change of user since the first look is decided by this second look.
    const auto user = loggedInUser();
    if (!user)
        return makeError(ErrorCodes::UnsignNotAllowed);
    // The signer is recognised by exact user-name equality.
    if (user->username == m_signature->name || holds(*user, Permission::InvalidateExperiment)) {
        m_signature.reset();
        return {};
    }
    return makeError(ErrorCodes::UnsignNotAllowed);
}

bool RegulatoryData::hasPermission(Permission permission) const
{
    Expects(userManagement() != nullptr);
    // With regulation off, every permission is granted, even when nobody is logged in.
    if (!isRegulated())
        return true;
    const auto user = loggedInUser();
    if (!user)
        return false;
    if (m_signature) {
        // A signed experiment can only be reported on, exported, unsigned, and its users managed.
        switch (permission) {
        case Permission::InvalidateExperiment:
            return user->username == m_signature->name || holds(*user, permission);
        case Permission::GeneratePdfReport:
        case Permission::ExportData:
        case Permission::ManageUsers:
            return holds(*user, permission);
        default:
            return false;
        }
    }
    // On an unsigned record, any logged-in user may analyse without holding the permission.
    if (permission == Permission::AnalyseExperiment)
        return true;
    return holds(*user, permission);
}

} // namespace Korvan::LibElectronicRecords
