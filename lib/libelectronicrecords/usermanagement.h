#pragma once

#include "libelectronicrecords/task.h"
#include "libelectronicrecords/user.h"

#include <mutex>
#include <optional>

namespace Korvan::LibElectronicRecords {

// The one current-user holder of the process. Every read hands out a copy taken under the lock,
// so callers on other threads never share the stored user.
class UserManagement
{
public:
    UserManagement() = default;
    UserManagement(const UserManagement&) = delete;
    UserManagement& operator=(const UserManagement&) = delete;

    std::optional<User> currentUser() const;

    // Logs in through the installed user service (which must exist). On success the user is
    // stored before the returned task completes; a refusal leaves the current user as it was.
    Task<void> login(const std::wstring& username, const std::wstring& password);

    // Replaces the current user as a whole (permissions are not merged). The continuation of login.
    void setUser(const User& user);

private:
    mutable std::mutex m_mutex;
    std::optional<User> m_currentUser;
};

} // namespace Korvan::LibElectronicRecords
