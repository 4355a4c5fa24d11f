#pragma once

#include "libelectronicrecords/ifileservice.h"
#include "libelectronicrecords/isetupservice.h"
#include "libelectronicrecords/iuserservice.h"

namespace Korvan::LibElectronicRecords {

// The research edition's service: nobody logs in, nothing is registered, and set-up has nothing
// to do. The refusals are never met in normal use because callers ask isRegulated first.
// Stateless: safe from any thread.
class RuoService : public IFileService, public IUserService, public ISetupService
{
public:
    RuoService() = default;
    ~RuoService() override = default;

    Task<std::wstring> new_uid() override;
    Task<void> updateChecksum(const std::wstring& uid, const std::wstring& checksum) override;
    Task<void> checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum) override;

    Task<User> login(const std::wstring& username, const std::wstring& password) override;
    bool isRegulated() override;
    void onLoginRequired(std::function<void()> callback) override;

    Task<void> setup() override;
    std::string serverAddress() override;
};

} // namespace Korvan::LibElectronicRecords
