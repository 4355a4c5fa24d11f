#pragma once

#include "libelectronicrecords/iuserservice.h"
#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include <memory>
#include <optional>

namespace Korvan::LibElectronicRecords::Testing {

// A user service whose mode and login answer the test sets.
class StubUserService : public IUserService
{
public:
    explicit StubUserService(bool regulated)
        : m_regulated(regulated)
    {
    }

    Task<User> login(const std::wstring& username, const std::wstring&) override
    {
        ++loginCalls;
        if (refusal)
            return readyTask<User>(std::unexpected(*refusal));
        User user = nextUser.value_or(User{username, username, {}, L"Super User"});
        return readyTask<User>(std::move(user));
    }
    bool isRegulated() override { return m_regulated; }
    void onLoginRequired(std::function<void()>) override {}

    std::optional<User> nextUser;
    std::optional<Error> refusal;
    int loginCalls = 0;

private:
    bool m_regulated;
};

// Installs a stub service and a fresh holder for one test, and puts back what was published
// before (a suite-wide stub of a shared fixture stays in place for the tests after this one).
struct InstalledStub
{
    explicit InstalledStub(bool regulated)
        : service(regulated)
        , previousService(userService())
        , previousFiles(fileService())
        , previousHolder(userManagement())
    {
        publishRegulatoryServices(&service, nullptr, &holder);
    }
    ~InstalledStub() { publishRegulatoryServices(previousService, previousFiles, previousHolder); }
    InstalledStub(const InstalledStub&) = delete;
    InstalledStub& operator=(const InstalledStub&) = delete;

    void logIn(User user) { holder.setUser(user); }

    StubUserService service;
    UserManagement holder;
    IUserService* previousService;
    IFileService* previousFiles;
    UserManagement* previousHolder;
};

} // namespace Korvan::LibElectronicRecords::Testing
