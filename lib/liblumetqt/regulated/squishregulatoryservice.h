#pragma once

// A test double: compiled only when the build enables KORVAN_TEST_SERVICES.

#include "libelectronicrecords/ifileservice.h"
#include "libelectronicrecords/iuserservice.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt {

// Stands in for the data service while a GUI test-automation tool drives the application: every
// service operation waits, on its calling thread, until the script has supplied its answer through
// one of the slots, and takes that answer (each answer serves one call). Nothing times out.
class SquishRegulatoryService : public QObject, public LibElectronicRecords::IFileService, public LibElectronicRecords::IUserService
{
    Q_OBJECT

public:
    explicit SquishRegulatoryService(QObject* parent = nullptr);
    ~SquishRegulatoryService() override;

    LibElectronicRecords::Task<std::wstring> new_uid() override;
    LibElectronicRecords::Task<void> updateChecksum(const std::wstring& uid, const std::wstring& checksum) override;
    LibElectronicRecords::Task<void> checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum) override;

    LibElectronicRecords::Task<LibElectronicRecords::User> login(const std::wstring& username, const std::wstring& password) override;
    bool isRegulated() override;
    void onLoginRequired(std::function<void()> callback) override;

public slots:
    // permissions: display names separated by commas; names that do not parse are left out and
    // reported on the standard output. Role "SuperUser" when not given.
    void forceLoginWithUser(const QString& username, const QString& password, const QString& permissions, const QString& role);
    void forceLoginWithUser(const QString& username, const QString& password, const QString& permissions);
    void forceLoginWithUser(const QString& username, const QString& password);
    void validateNewUid(const QString& new_uid);
    void failNewUid(const QString& error_message);
    void validateUpdateChecksum();
    void failUpdateChecksum(const QString& error_message);
    void validateCheckThatChecksumIsValid();
    void failCheckThatChecksumIsValid(const QString& error_message);

private:
    struct ForcedLogin
    {
        std::wstring username;
        std::wstring password; // kept apart from the user record
        std::vector<LibElectronicRecords::Permission> permissions;
        std::wstring role;
    };
    using Outcome = std::expected<void, std::wstring>;

    // Waits until the answer is there, then takes it.
    template <typename T>
    T take(std::optional<T>& pending);
    template <typename T>
    void give(std::optional<T>& pending, T answer);

    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::optional<ForcedLogin> m_login;
    std::optional<std::expected<std::wstring, std::wstring>> m_newUid;
    std::optional<Outcome> m_updateChecksum;
    std::optional<Outcome> m_checkChecksum;
};

} // namespace Korvan::LibLumetQt
