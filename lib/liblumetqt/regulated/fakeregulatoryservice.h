#pragma once

// A test double: compiled only when the build enables KORVAN_TEST_SERVICES.

#include "libelectronicrecords/ifileservice.h"
#include "libelectronicrecords/iuserservice.h"

#include <mutex>
#include <set>
#include <string>

namespace Korvan::LibLumetQt::RegulatoryDataService {

// The regulated edition without a data service: three fixed passwords choose a permission
// profile ("kelpo" administrator, "mave" ordinary user, "wark" none; role "Super User"), record
// identifiers are made up here and unique within the run, and every checksum is accepted.
// Every result is complete when the operation returns.
class FakeRegulatoryService : public LibElectronicRecords::IFileService, public LibElectronicRecords::IUserService
{
public:
    FakeRegulatoryService() = default;
    ~FakeRegulatoryService() override = default;

    LibElectronicRecords::Task<std::wstring> new_uid() override;
    LibElectronicRecords::Task<void> updateChecksum(const std::wstring& uid, const std::wstring& checksum) override;
    LibElectronicRecords::Task<void> checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum) override;

    LibElectronicRecords::Task<LibElectronicRecords::User> login(const std::wstring& username, const std::wstring& password) override;
    bool isRegulated() override;
    void onLoginRequired(std::function<void()> callback) override;

private:
    std::mutex m_mutex;
    std::set<std::wstring> m_issued;
};

} // namespace Korvan::LibLumetQt::RegulatoryDataService
