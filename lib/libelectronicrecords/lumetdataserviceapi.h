#pragma once

#include "libelectronicrecords/ifileservice.h"
#include "libelectronicrecords/isetupservice.h"
#include "libelectronicrecords/iuserservice.h"
#include "libelectronicrecords/lumetdataserviceapiimpl.h"

#include <chrono>
#include <memory>
#include <string>

namespace Korvan::LibElectronicRecords {

// The regulated edition's client of the data service: set-up (public key and version), login
// with encrypted credentials into verified tokens, the background token refresh, and the
// electronic-record operations. Every operation returns at once; the work runs on the futures pool.
// The destructor stops and joins the refresh worker and disconnects the login-required callbacks.
class LumetDataServiceApi : public IUserService, public IFileService, public ISetupService
{
public:
    // The private key is the PEM text the start-up read from the configured key file.
    LumetDataServiceApi(std::string baseAddress, std::string privateKey, DataServiceOptions options = {});
    ~LumetDataServiceApi() override;

    Task<User> login(const std::wstring& username, const std::wstring& password) override;
    void abandonLogins() override;
    // The request time-out of the settings, and a little more for reading the answer, so that a
    // login the server has not answered ends with the client's own time-out error.
    std::chrono::milliseconds loginTimeout() const override;
    bool isRegulated() override;
    void onLoginRequired(std::function<void()> callback) override;

    Task<std::wstring> new_uid() override;
    Task<void> updateChecksum(const std::wstring& uid, const std::wstring& checksum) override;
    Task<void> checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum) override;

    Task<void> setup() override;
    std::string serverAddress() override;

    // The tokens held, for the diagnostics of tests.
    std::optional<LoginTokens> loginTokens() const;

private:
    std::shared_ptr<LumetDataServiceApiImpl> m_impl;
    std::string m_serverAddress;
    std::chrono::milliseconds m_loginTimeout;
};

} // namespace Korvan::LibElectronicRecords
