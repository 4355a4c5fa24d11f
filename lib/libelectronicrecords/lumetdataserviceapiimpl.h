#pragma once

#include "libelectronicrecords/apirequester.h"
#include "libelectronicrecords/logintokens.h"
#include "libelectronicrecords/refreshworker.h"
#include "libelectronicrecords/task.h"
#include "libelectronicrecords/user.h"

#include <boost/signals2/signal.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Korvan::LibElectronicRecords {

struct DataServiceOptions
{
    // A refresh never goes out sooner than this after the tokens it renews, whatever "expires"
    // says, so that a short lifetime cannot drive a loop of requests.
    std::chrono::milliseconds minimumRefreshDelay{std::chrono::seconds(10)};
    // Time-outs and body limit of every request.
    LibHttpClient::HttpClient::Limits limits;
};

// The longest token lifetime taken ("expires", seconds): ten years. Anything longer is no lifetime.
inline constexpr std::uint64_t MaximumTokenLifetime = 10ull * 365 * 24 * 3600;

// expires × 9 / 10 seconds, truncated, but never less than the minimum.
std::chrono::milliseconds refreshDelay(std::uint64_t expires, std::chrono::milliseconds minimum);

// "api/electronic-records/<uid>/checksum/<checksum>/is-valid", both percent-encoded so that no
// text can change the path.
std::string checksumValidityEndpoint(const std::wstring& uid, const std::wstring& checksum);

// The state and the operations of the data-service client. Shared by the client and by the request
// chains still running, so that a chain that completes after the client is gone touches nothing
// freed; the client stops the refresh worker and disconnects the slots when it goes away.
// Tokens and public key are guarded by one mutex.
class LumetDataServiceApiImpl : public std::enable_shared_from_this<LumetDataServiceApiImpl>
{
public:
    LumetDataServiceApiImpl(std::string baseAddress, std::string privateKey, DataServiceOptions options);
    ~LumetDataServiceApiImpl();
    LumetDataServiceApiImpl(const LumetDataServiceApiImpl&) = delete;
    LumetDataServiceApiImpl& operator=(const LumetDataServiceApiImpl&) = delete;

    // Stops and joins the refresh worker and disconnects every slot. Called by the owning client.
    void shutdown();

    Task<void> setup();
    Task<User> login(const std::string& username, const std::string& password);
    // The logins sent so far are given up: their answers, whenever they come, log nobody in.
    void abandonLogins();
    void onLoginRequired(std::function<void()> callback);
    Task<void> refreshTokens();

    Task<std::wstring> new_uid();
    Task<void> updateChecksum(const std::wstring& uid, const std::wstring& checksum);
    Task<void> checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum);

    // The bearer header of the held access token with the extra headers added (an extra
    // "Authorization" does not replace it); the extras alone without tokens; none without either.
    std::optional<LibHttpCore::Headers> authorisedHeaders(std::optional<LibHttpCore::Headers> extra) const;
    // A completed success when tokens are held; otherwise fires the login-required signal on this
    // thread and fails with NotLoggedIn "Unable to <action> without being logged in before ".
    Task<void> ensureLoggedIn(const std::wstring& action);

    std::optional<LoginTokens> loginTokens() const;

private:
    template <typename T>
    Task<T> request(const std::string& path,
                    LibHttpCore::Method method,
                    const std::optional<std::string>& body,
                    std::optional<LibHttpCore::Headers> headers,
                    bool sign);

    // The guard, then the request with the headers and body taken now.
    template <typename T>
    Task<T> authorisedRequest(const std::wstring& action,
                              const std::string& path,
                              LibHttpCore::Method method,
                              const std::optional<std::string>& body,
                              std::optional<LibHttpCore::Headers> extraHeaders,
                              bool sign);

    // Keeps the tokens and schedules their refresh; for the answer of a login, only while no login
    // was abandoned since it started (false otherwise, and nothing is kept).
    bool setLoginTokens(const LoginTokens& tokens, std::optional<std::uint64_t> loginGeneration = std::nullopt);
    void fireLoginRequired();

    ApiRequester m_requester;
    const DataServiceOptions m_options;
    mutable std::mutex m_mutex;
    std::optional<std::string> m_publicKey;
    std::optional<LoginTokens> m_tokens;
    // Counts abandoned logins: an answer counts only while the number it started with holds.
    std::uint64_t m_loginGeneration = 0;
    boost::signals2::signal<void()> m_loginRequired;
    RefreshWorker m_refreshWorker;
};

} // namespace Korvan::LibElectronicRecords
