#pragma once

#include "libelectronicrecords/task.h"
#include "libelectronicrecords/user.h"

#include <chrono>
#include <functional>
#include <string>

namespace Korvan::LibElectronicRecords {

// Who may log in, and whether users must: the regulated mode.
class IUserService
{
public:
    IUserService() = default;
    IUserService(const IUserService&) = delete;
    IUserService& operator=(const IUserService&) = delete;
    virtual ~IUserService() = default;

    virtual Task<User> login(const std::wstring& username, const std::wstring& password) = 0;
    // The caller stopped waiting for the logins it asked for: their answers must log nobody in.
    // Services that answer at once have nothing to do.
    virtual void abandonLogins() {}
    // How long a caller waits for a login before it gives up. A service that asks a server
    // answers by its own time-out; the rest answer at once and keep this default.
    virtual std::chrono::milliseconds loginTimeout() const { return std::chrono::seconds(30); }
    // True when users must log in, permissions apply and electronic records are written.
    virtual bool isRegulated() = 0;
    // The callback runs, on whatever thread notices it, whenever a user must log in (again).
    virtual void onLoginRequired(std::function<void()> callback) = 0;
};

} // namespace Korvan::LibElectronicRecords
