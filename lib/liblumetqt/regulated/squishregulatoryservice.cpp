/*
 * Lets a test-automation script answer each service call. Each call blocks in take on its own
 * pending slot until a slot method fills it through give, then empties it, so each answer serves
 * one call. The four pending answers share one mutex and one condition variable. login accepts
 * only the password forced with the answer, and the shorter forceLoginWithUser overloads supply
 * role "SuperUser" and no permissions.
 */
#include "liblumetqt/regulated/squishregulatoryservice.h"

#include "libelectronicrecords/permission.h"
#include "libutils/textconversion.h"

#include <iostream>

namespace Korvan::LibLumetQt {

using LibElectronicRecords::ErrorCodes;
using LibElectronicRecords::makeError;
using LibElectronicRecords::readyTask;
using LibElectronicRecords::Task;
using LibElectronicRecords::User;

namespace {

// A script's failure becomes an Unknown error carrying the script's message; success becomes a
// ready empty task.
Task<void> toTask(const std::expected<void, std::wstring>& outcome)
{
    if (outcome)
        return readyTask<void>({});
    return readyTask<void>(makeError(ErrorCodes::Unknown, outcome.error()));
}

} // namespace

SquishRegulatoryService::SquishRegulatoryService(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("SquishRegulatoryService"));
}

SquishRegulatoryService::~SquishRegulatoryService() = default;

template <typename T>
T SquishRegulatoryService::take(std::optional<T>& pending)
{
    std::unique_lock lock(m_mutex);
    // The predicate guards against spurious wake-ups and against wake-ups meant for another kind
    // of answer. An answer given before the call is taken without waiting.
    m_answered.wait(lock, [&] { return pending.has_value(); });
    T answer = std::move(*pending);
    // Emptied so the next call waits for a fresh answer. A second give before a take replaces the
    // first answer.
    pending.reset();
    return answer;
}

template <typename T>
void SquishRegulatoryService::give(std::optional<T>& pending, T answer)
{
    {
        std::lock_guard lock(m_mutex);
        pending = std::move(answer);
    }
    // One condition for four kinds of answer: wake every waiter, each checks its own.
    m_answered.notify_all();
}

Task<std::wstring> SquishRegulatoryService::new_uid()
{
    auto answer = take(m_newUid);
    if (answer)
        return readyTask<std::wstring>(std::move(*answer));
    return readyTask<std::wstring>(makeError(ErrorCodes::Unknown, std::move(answer).error()));
}

Task<void> SquishRegulatoryService::updateChecksum(const std::wstring&, const std::wstring&)
{
    return toTask(take(m_updateChecksum));
}

Task<void> SquishRegulatoryService::checkThatChecksumIsValid(const std::wstring&, const std::wstring&)
{
    return toTask(take(m_checkChecksum));
}

Task<User> SquishRegulatoryService::login(const std::wstring&, const std::wstring& password)
{
    const ForcedLogin forced = take(m_login);
    // A wrong password fails with Unknown and no message, yet the forced login is still used up: a
    // new attempt needs another forceLoginWithUser. The username argument is not looked at.
    if (forced.password != password)
        return readyTask<User>(makeError(ErrorCodes::Unknown));
    // The forced username fills the first two fields of the user.
    return readyTask<User>(User{forced.username, forced.username, forced.permissions, forced.role});
}

bool SquishRegulatoryService::isRegulated()
{
    return true;
}

void SquishRegulatoryService::onLoginRequired(std::function<void()>)
{
    // The script decides when users log in: the callback is never needed.
}

void SquishRegulatoryService::forceLoginWithUser(const QString& username, const QString& password, const QString& permissions, const QString& role)
{
    ForcedLogin forced{username.toStdWString(), password.toStdWString(), {}, role.toStdWString()};
    // KeepEmptyParts means an empty permissions string still yields one empty part, which goes
    // through the parser; trimming lets "a, b" work.
    for (const QString& part : permissions.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        auto permission = LibElectronicRecords::permissionFromString(part.trimmed().toStdWString());
        if (permission)
            forced.permissions.push_back(*permission);
        else
            std::cout << LibUtils::toUtf8Lossy(permission.error().message) << std::endl;
    }
    give(m_login, std::move(forced));
}

void SquishRegulatoryService::forceLoginWithUser(const QString& username, const QString& password, const QString& permissions)
{
    forceLoginWithUser(username, password, permissions, QStringLiteral("SuperUser"));
}

void SquishRegulatoryService::forceLoginWithUser(const QString& username, const QString& password)
{
    forceLoginWithUser(username, password, QString(), QStringLiteral("SuperUser"));
}

// The given text is what the next new_uid call returns.
void SquishRegulatoryService::validateNewUid(const QString& new_uid)
{
    give(m_newUid, std::expected<std::wstring, std::wstring>(new_uid.toStdWString()));
}

void SquishRegulatoryService::failNewUid(const QString& error_message)
{
    give(m_newUid, std::expected<std::wstring, std::wstring>(std::unexpect, error_message.toStdWString()));
}

void SquishRegulatoryService::validateUpdateChecksum()
{
    // A default-built Outcome holds success.
    give(m_updateChecksum, Outcome());
}

void SquishRegulatoryService::failUpdateChecksum(const QString& error_message)
{
    give(m_updateChecksum, Outcome(std::unexpect, error_message.toStdWString()));
}

void SquishRegulatoryService::validateCheckThatChecksumIsValid()
{
    give(m_checkChecksum, Outcome());
}

void SquishRegulatoryService::failCheckThatChecksumIsValid(const QString& error_message)
{
    give(m_checkChecksum, Outcome(std::unexpect, error_message.toStdWString()));
}

} // namespace Korvan::LibLumetQt
