/*
 * Forwards every service call to a shared implementation object and keeps here only what is
 * answered locally: the server address, the login time-out and the regulated flag. Login text is
 * converted to UTF-8 before it is handed on.
 */
#include "libelectronicrecords/lumetdataserviceapi.h"

#include "libutils/textconversion.h"

#include <stdexcept>

namespace Korvan::LibElectronicRecords {

namespace {

// A login is one request; after it the answer is read and its token verified on the pool.
constexpr std::chrono::milliseconds LoginAnswerAllowance{std::chrono::seconds(2)};

} // namespace

// baseAddress is copied into the implementation before it is moved into m_serverAddress, which
// works because m_impl is declared, and so initialised, first. The login time-out adds the answer
// allowance: a total time-out of 30 s gives 32 s.
LumetDataServiceApi::LumetDataServiceApi(std::string baseAddress, std::string privateKey, DataServiceOptions options)
    : m_impl(std::make_shared<LumetDataServiceApiImpl>(baseAddress, std::move(privateKey), options))
    , m_serverAddress(std::move(baseAddress))
    , m_loginTimeout(options.limits.totalTimeout + LoginAnswerAllowance)
{
}

LumetDataServiceApi::~LumetDataServiceApi()
{
    // The implementation is told to shut down before the shared pointer to it is released.
    m_impl->shutdown();
}

Task<User> LumetDataServiceApi::login(const std::wstring& username, const std::wstring& password)
{
    std::string user;
    std::string secret;
    // Text that std::range_error rejects in conversion ends the login with a ready Unknown error
    // instead of an exception, and the server is never asked.
    try {
        user = LibUtils::toUtf8(username);
        secret = LibUtils::toUtf8(password);
    } catch (const std::range_error&) {
        return readyTask<User>(makeError(ErrorCodes::Unknown, L"the user name or password is not valid text"));
    }
    return m_impl->login(user, secret);
}

void LumetDataServiceApi::abandonLogins()
{
    m_impl->abandonLogins();
}

std::chrono::milliseconds LumetDataServiceApi::loginTimeout() const
{
    return m_loginTimeout;
}

bool LumetDataServiceApi::isRegulated()
{
    // Users must always log in with this service.
    return true;
}

void LumetDataServiceApi::onLoginRequired(std::function<void()> callback)
{
    m_impl->onLoginRequired(std::move(callback));
}

Task<std::wstring> LumetDataServiceApi::new_uid()
{
    return m_impl->new_uid();
}

Task<void> LumetDataServiceApi::updateChecksum(const std::wstring& uid, const std::wstring& checksum)
{
    return m_impl->updateChecksum(uid, checksum);
}

Task<void> LumetDataServiceApi::checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum)
{
    return m_impl->checkThatChecksumIsValid(uid, checksum);
}

Task<void> LumetDataServiceApi::setup()
{
    return m_impl->setup();
}

std::string LumetDataServiceApi::serverAddress()
{
    return m_serverAddress;
}

std::optional<LoginTokens> LumetDataServiceApi::loginTokens() const
{
    return m_impl->loginTokens();
}

} // namespace Korvan::LibElectronicRecords
