/*
 * Answers the regulatory-service calls in memory, and every task it returns is already complete. A
 * login is matched by its password alone against three fixed profiles. Checksum calls accept any
 * input and always succeed. Record identifiers are 20 random lowercase letters, unique within one
 * service object.
 */
#include "liblumetqt/regulated/fakeregulatoryservice.h"

#include <array>
#include <random>
#include <vector>

namespace Korvan::LibLumetQt::RegulatoryDataService {

using LibElectronicRecords::Permission;
using LibElectronicRecords::readyTask;
using LibElectronicRecords::Task;
using LibElectronicRecords::User;

namespace {

struct Profile
{
    const wchar_t* password;
    std::vector<Permission> permissions;
};

// The table is built once, on first use. The last profile logs in successfully but grants no
// permissions.
const std::array<Profile, 3>& profiles()
{
    static const std::array<Profile, 3> table{{
        {L"kelpo",
         {Permission::StartRun, Permission::EditAssay, Permission::AnalyseExperiment, Permission::ValidateExperiment,
          Permission::InvalidateExperiment, Permission::GeneratePdfReport, Permission::ExportData, Permission::ManageUsers}},
        {L"mave", {Permission::StartRun, Permission::ValidateExperiment, Permission::GeneratePdfReport}},
        {L"wark", {}},
    }};
    return table;
}

std::wstring randomUid()
{
    std::random_device device;
    std::mt19937 engine(device());
    std::uniform_int_distribution<int> letter(0, 25);
    std::wstring uid(20, L'a');
    for (auto& c : uid)
        c = static_cast<wchar_t>(L'a' + letter(engine));
    return uid;
}

} // namespace

// The mutex guards the set of identifiers issued so far. A collision is redrawn until the
// identifier is new, and every identifier stays in the set for the object's lifetime.
Task<std::wstring> FakeRegulatoryService::new_uid()
{
    std::lock_guard lock(m_mutex);
    std::wstring uid = randomUid();
    while (m_issued.contains(uid))
        uid = randomUid();
    m_issued.insert(uid);
    return readyTask<std::wstring>(uid);
}

Task<void> FakeRegulatoryService::updateChecksum(const std::wstring&, const std::wstring&)
{
    return readyTask<void>({});
}

Task<void> FakeRegulatoryService::checkThatChecksumIsValid(const std::wstring&, const std::wstring&)
{
    return readyTask<void>({});
}

Task<User> FakeRegulatoryService::login(const std::wstring& username, const std::wstring& password)
{
    for (const auto& profile : profiles()) {
        // The username is never checked, and the first profile with a matching password wins. The
        // username fills both of the user's first two fields.
        if (password == profile.password)
            return readyTask<User>(User{username, username, profile.permissions, L"Super User"});
    }
    // A password that matches no profile gives a failed task, not an exception.
    return readyTask<User>(LibElectronicRecords::makeError(LibElectronicRecords::ErrorCodes::Unknown));
}

bool FakeRegulatoryService::isRegulated()
{
    return true;
}

void FakeRegulatoryService::onLoginRequired(std::function<void()>)
{
    // Nothing here ever asks for a login again: the callback is dropped.
}

} // namespace Korvan::LibLumetQt::RegulatoryDataService
