/*
 * Implements the data-service client. It fetches the service's public key and checks the server
 * version, logs a user in by sending credentials encrypted with that key, and then sends record
 * requests that carry the bearer access token. One mutex guards the public key, the held tokens
 * and the login generation. Each request chain captures a shared pointer to the object, which
 * keeps it alive until the chain completes, so the object must be owned by a std::shared_ptr.
 * Storing tokens schedules the refresh worker, whose action renews them through refreshTokens and
 * fires the login-required signal when that fails. setup must succeed before login, because login
 * fails without the public key.
 */
#include "libelectronicrecords/lumetdataserviceapiimpl.h"

#include "libelectronicrecords/accesstoken.h"
#include "libelectronicrecords/jsonfieldgetters.h"
#include "libelectronicrecords/permission.h"
#include "libelectronicrecords/rsacrypto.h"
#include "libutils/log.h"
#include "libutils/textconversion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Korvan::LibElectronicRecords {

using LibHttpCore::Headers;
using LibHttpCore::Method;
using nlohmann::json;

namespace {

// setup compares this with the body of api/version for exact equality, so any other text fails
// setup.
const std::string SupportedServerVersion = "3.0.321.3";

std::unexpected<Error> fieldError(std::wstring message)
{
    return makeError(ErrorCodes::JsonFieldError, std::move(message));
}

// Stops at the first field the getter refuses, so the error names only that field and no partial
// tokens are ever returned.
Result<LoginTokens> readTokens(const json& answer)
{
    LoginTokens tokens;
    auto accessToken = getStringField(answer, "accessToken");
    if (!accessToken)
        return fieldError(accessToken.error());
    auto expires = getUnsignedField(answer, "expires", MaximumTokenLifetime);
    if (!expires)
        return fieldError(expires.error());
    auto refreshToken = getStringField(answer, "refreshToken");
    if (!refreshToken)
        return fieldError(refreshToken.error());
    auto tokenType = getStringField(answer, "tokenType");
    if (!tokenType)
        return fieldError(tokenType.error());
    return LoginTokens{std::move(*accessToken), *expires, std::move(*refreshToken), std::move(*tokenType)};
}

Result<User> readUser(const json& claims)
{
    auto sub = getStringField(claims, "sub");
    if (!sub)
        return fieldError(sub.error());
    auto name = getStringField(claims, "name");
    if (!name)
        return fieldError(name.error());
    auto permissionNames = getStringListField(claims, "permissions");
    if (!permissionNames)
        return fieldError(permissionNames.error());
    auto role = getStringField(claims, "role");
    if (!role)
        return fieldError(role.error());

    User user{LibUtils::fromUtf8Lossy(*sub), LibUtils::fromUtf8Lossy(*name), {}, LibUtils::fromUtf8Lossy(*role)};
    std::optional<Error> firstFailure;
    std::vector<std::wstring> messages;
    // Any unknown permission name fails the whole user. Example: ["Start Run", "Foo", "Foo",
    // "Bar"] yields one error whose message is the Foo message and the Bar message joined by " &&
    // ". The repeated Foo appears once, because messages are deduplicated while their first-seen
    // order is kept.
    for (const auto& text : *permissionNames) {
        auto permission = permissionFromString(LibUtils::fromUtf8Lossy(text));
        if (permission) {
            user.permissions.push_back(*permission);
            continue;
        }
        if (!firstFailure)
            firstFailure = permission.error();
        if (std::ranges::find(messages, permission.error().message) == messages.end())
            messages.push_back(permission.error().message);
    }
    if (firstFailure) {
        std::wstring joined;
        for (const auto& message : messages)
            joined += (joined.empty() ? L"" : L" && ") + message;
        // The code and context come from the first failure; only the message combines them all.
        return std::unexpected(Error(firstFailure->code, std::move(joined), firstFailure->context));
    }
    return user;
}

// Every byte outside the unreserved set of RFC 3986 as %XX, so that a text stays one path segment.
std::string percentEncoded(const std::string& text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        // ASCII letters and digits only: std::isalnum follows the process locale, under which a
        // single-byte character set takes letters beyond ASCII too.
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (letterOrDigit || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            // Example: a space (0x20) becomes %20, '/' becomes %2F so it cannot split the path,
            // and the UTF-8 bytes 0xC3 0xA9 become %C3%A9.
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 0x0F];
        }
    }
    return encoded;
}

// A text argument as UTF-8, or the error that it is none (an unpaired surrogate).
Result<std::string> utf8Argument(const std::wstring& text, const wchar_t* what)
{
    // Catching the conversion failure here turns an invalid argument into an error result, so no
    // exception leaves a Task-returning method.
    try {
        return LibUtils::toUtf8(text);
    } catch (const std::range_error&) {
        return makeError(ErrorCodes::Unknown, std::wstring(L"the ") + what + L" passed is not valid text");
    }
}

} // namespace

std::chrono::milliseconds refreshDelay(std::uint64_t expires, std::chrono::milliseconds minimum)
{
    // Clamping before multiplying keeps expires * 9 far inside 64 bits. Example: expires 3600
    // gives 3240 s, which is 3240000 ms; expires 5 gives 4 s, so the 10 s default minimum wins.
    const std::uint64_t seconds = std::min(expires, MaximumTokenLifetime) * 9 / 10;
    return std::max(std::chrono::milliseconds(std::chrono::seconds(seconds)), minimum);
}

std::string checksumValidityEndpoint(const std::wstring& uid, const std::wstring& checksum)
{
    // Converts without a guard: text that is not valid throws std::range_error here.
    // checkThatChecksumIsValid therefore runs utf8Argument on both arguments first.
    return "api/electronic-records/" + percentEncoded(LibUtils::toUtf8(uid)) + "/checksum/" + percentEncoded(LibUtils::toUtf8(checksum))
        + "/is-valid";
}

// The worker action takes a strong reference through weak_from_this. If no shared owner remains,
// the lock fails and the run does nothing.
LumetDataServiceApiImpl::LumetDataServiceApiImpl(std::string baseAddress, std::string privateKey, DataServiceOptions options)
    : m_requester(std::move(baseAddress), std::move(privateKey), options.limits)
    , m_options(options)
    , m_refreshWorker([this] {
        // Runs on the worker; the client joins the worker before it lets go of this object.
        if (auto self = weak_from_this().lock())
            (void)self->refreshTokens().or_else([weak = std::weak_ptr(self)](const Error& error) {
                // The error handler holds only a weak reference, so a failed refresh does not
                // extend the object's life just to fire the signal.
                LibUtils::log(L"The token refresh was refused: " + error.message, LibUtils::Severity::warning);
                if (auto alive = weak.lock())
                    alive->fireLoginRequired();
            });
    })
{
}

// Members are destroyed in reverse declaration order. m_refreshWorker is declared last, so its
// destructor stops the thread before the mutex, tokens and signal it touches are gone.
LumetDataServiceApiImpl::~LumetDataServiceApiImpl() = default;

void LumetDataServiceApiImpl::shutdown()
{
    // The worker is stopped before the slots are disconnected, so no refresh that is still running
    // can fire into slots that are being torn down.
    m_refreshWorker.stop();
    m_loginRequired.disconnect_all_slots();
}

template <typename T>
Task<T> LumetDataServiceApiImpl::request(const std::string& path, Method method, const std::optional<std::string>& body, std::optional<Headers> headers, bool sign)
{
    return m_requester.request<T>(path, method, body, std::move(headers), sign);
}

template <typename T>
Task<T> LumetDataServiceApiImpl::authorisedRequest(const std::wstring& action,
                                                   const std::string& path,
                                                   Method method,
                                                   const std::optional<std::string>& body,
                                                   std::optional<Headers> extraHeaders,
                                                   bool sign)
{
    // ensureLoggedIn only ever returns a ready task, so get() does not wait. The NotLoggedIn
    // failure is handed back without sending anything.
    auto guard = ensureLoggedIn(action).get(); // already complete
    if (!guard)
        return readyTask<T>(std::unexpected(guard.error()));
    // The bearer header is read when the request is built. A refresh that completes later does not
    // change a request already under way.
    return request<T>(path, method, body, authorisedHeaders(std::move(extraHeaders)), sign);
}

void LumetDataServiceApiImpl::fireLoginRequired()
{
    m_loginRequired();
}

void LumetDataServiceApiImpl::onLoginRequired(std::function<void()> callback)
{
    m_loginRequired.connect(std::move(callback));
}

std::optional<LoginTokens> LumetDataServiceApiImpl::loginTokens() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so callers never share the stored tokens with the
    // refresh path.
    return m_tokens;
}

std::optional<Headers> LumetDataServiceApiImpl::authorisedHeaders(std::optional<Headers> extra) const
{
    std::optional<Headers> headers;
    {
        std::lock_guard lock(m_mutex);
        if (m_tokens)
            headers = Headers{{"Authorization", "Bearer " + m_tokens->accessToken}};
    }
    if (!extra)
        return headers;
    if (!headers)
        return extra;
    // try_emplace leaves an existing name as it is, so an extra header never overwrites the bearer
    // Authorization.
    for (auto& [name, value] : *extra)
        headers->try_emplace(name, std::move(value));
    return headers;
}

Task<void> LumetDataServiceApiImpl::ensureLoggedIn(const std::wstring& action)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_tokens)
            return readyTask<void>({});
    }
    // The signal is fired after the lock is released, so a slot may call back into methods that
    // take m_mutex without deadlocking on the non-recursive mutex.
    fireLoginRequired();
    return readyTask<void>(makeError(ErrorCodes::NotLoggedIn, L"Unable to " + action + L" without being logged in before "));
}

void LumetDataServiceApiImpl::abandonLogins()
{
    std::lock_guard lock(m_mutex);
    // A login in flight compares this counter with the value it started with; incrementing makes
    // every pending login answer fail in setLoginTokens.
    ++m_loginGeneration;
}

bool LumetDataServiceApiImpl::setLoginTokens(const LoginTokens& tokens, std::optional<std::uint64_t> loginGeneration)
{
    {
        std::lock_guard lock(m_mutex);
        // Only a login answer passes a generation. Refreshed tokens pass none and are therefore
        // always kept.
        if (loginGeneration && *loginGeneration != m_loginGeneration)
            return false;
        m_tokens = tokens;
    }
    // One worker per client: a new schedule replaces the pending refresh.
    m_refreshWorker.schedule(refreshDelay(tokens.expires, m_options.minimumRefreshDelay));
    return true;
}

Task<void> LumetDataServiceApiImpl::setup()
{
    auto self = shared_from_this();
    // Each step runs only after the previous one succeeds: fetch the public key without signing or
    // headers, then ask for the version, then compare it.
    return request<json>("api/authorize/public-key", Method::Get, std::nullopt, std::nullopt, false)
        .and_then_basic([self](const json& answer) -> Result<void> {
            auto key = getStringField(answer, "publicKey");
            if (!key)
                return fieldError(key.error());
            std::lock_guard lock(self->m_mutex);
            self->m_publicKey = std::move(*key);
            return {};
        })
        .and_then_with_expectedtask([self] {
            // Before any login no tokens are held, so this request normally goes out with no
            // headers.
            return self->request<std::string>("api/version", Method::Get, std::nullopt, self->authorisedHeaders(std::nullopt), false);
        })
        .and_then_basic([](const std::string& version) -> Result<void> {
            if (version != SupportedServerVersion)
                return makeError(ErrorCodes::UnsupportedServerVersion, L"Unsupported server version");
            return {};
        });
}

Task<User> LumetDataServiceApiImpl::login(const std::string& username, const std::string& password)
{
    // The key and generation are snapshotted together under the lock. A later abandonLogins or key
    // change does not affect this call's view.
    std::optional<std::string> publicKey;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        publicKey = m_publicKey;
        generation = m_loginGeneration;
    }
    if (!publicKey)
        return readyTask<User>(makeError(ErrorCodes::NoPublicKey, L"no public key available"));
    // The credentials travel as "username:password" encrypted with the snapshotted key; an
    // encryption failure returns before any request.
    auto credentials = encryptWithPublicKey(*publicKey, username + ":" + password);
    if (!credentials)
        return readyTask<User>(std::unexpected(credentials.error()));

    auto self = shared_from_this();
    return request<json>("api/authorize/token", Method::Post, *credentials, std::nullopt, false)
        .and_then_basic([self, generation, publicKey = std::move(*publicKey)](const json& answer) -> Result<User> {
            // Nothing is kept unless the whole answer holds: tokens, a verified token and a user.
            auto tokens = readTokens(answer);
            if (!tokens)
                return std::unexpected(tokens.error());
            // The access token is verified against the same key snapshot, at the time the answer
            // is handled.
            auto claims = verifiedTokenClaims(tokens->accessToken, publicKey, std::chrono::system_clock::now());
            if (!claims)
                return std::unexpected(claims.error());
            auto user = readUser(*claims);
            if (!user)
                return user;
            // Tokens are stored last, so a verification or permission failure leaves the previous
            // login state untouched.
            if (!self->setLoginTokens(*tokens, generation))
                return makeError(ErrorCodes::Unknown, L"the login was abandoned before its answer came");
            return user;
        });
}

Task<void> LumetDataServiceApiImpl::refreshTokens()
{
    const auto tokens = loginTokens();
    // The raw refresh token is the request body. With no tokens the body is empty, but the guard
    // in authorisedRequest fails first.
    const std::optional<std::string> body = tokens ? std::optional(tokens->refreshToken) : std::nullopt;
    auto self = shared_from_this();
    return authorisedRequest<json>(L"refresh the token", "api/authorize/token/refresh", Method::Post, body, std::nullopt, false)
        .and_then_basic([self](const json& answer) -> Result<void> {
            auto renewed = readTokens(answer);
            if (!renewed)
                return std::unexpected(renewed.error());
            // The result is ignored because no generation is passed, so storing always succeeds
            // and reschedules the next refresh.
            self->setLoginTokens(*renewed);
            return {};
        });
}

Task<std::wstring> LumetDataServiceApiImpl::new_uid()
{
    // Authenticated by the bearer header alone: the refresh token never leaves with a record request.
    return authorisedRequest<std::string>(L"create a new uid", "api/electronic-records", Method::Post, std::nullopt, std::nullopt, false)
        .then_map_basic([](const std::string& uid) { return LibUtils::fromUtf8Lossy(uid); });
}

Task<void> LumetDataServiceApiImpl::updateChecksum(const std::wstring& uid, const std::wstring& checksum)
{
    // Empty arguments are refused before the text checks, each with its own message, and no
    // request is sent.
    if (uid.empty())
        return readyTask<void>(makeError(ErrorCodes::Unknown, L"the uid passed is empty"));
    if (checksum.empty())
        return readyTask<void>(makeError(ErrorCodes::Unknown, L"the new checksum passed is empty"));
    const auto uidText = utf8Argument(uid, L"uid");
    if (!uidText)
        return readyTask<void>(std::unexpected(uidText.error()));
    const auto checksumText = utf8Argument(checksum, L"checksum");
    if (!checksumText)
        return readyTask<void>(std::unexpected(checksumText.error()));
    // The checksum goes in as the JSON library writes a string: for a plain checksum the same bytes
    // as {"checksum": "<checksum>"}, and no text can break out of its quotes.
    const std::string body = "{\"checksum\": " + json(*checksumText).dump() + "}";
    // This request is signed, unlike the others here. discardValue drops the answer body, leaving
    // only success or failure.
    return discardValue(authorisedRequest<std::string>(L"update a checksum", "api/electronic-records/" + percentEncoded(*uidText), Method::Post,
                                                       body, Headers{{"Content-Type", "application/json"}}, true));
}

Task<void> LumetDataServiceApiImpl::checkThatChecksumIsValid(const std::wstring& uid, const std::wstring& checksum)
{
    if (uid.empty())
        return readyTask<void>(makeError(ErrorCodes::Unknown, L"the uid passed is empty"));
    if (checksum.empty())
        return readyTask<void>(makeError(ErrorCodes::Unknown, L"the checksum passed is empty"));
    // These conversions only validate the arguments; the endpoint converts them again from the
    // original wide strings.
    if (const auto u = utf8Argument(uid, L"uid"); !u)
        return readyTask<void>(std::unexpected(u.error()));
    if (const auto c = utf8Argument(checksum, L"checksum"); !c)
        return readyTask<void>(std::unexpected(c.error()));
    // Valid only when the service says so: a success answer whose body is the JSON true.
    return authorisedRequest<std::string>(L"check that a checksum is valid", checksumValidityEndpoint(uid, checksum), Method::Get, std::nullopt,
                                          std::nullopt, false)
        .and_then_basic([](const std::string& answer) -> Result<void> {
            // Parsing does not throw here: an unparsable body gives a non-boolean value and lands
            // in the error below. Only "true" succeeds; "false", "\"true\"" and "1" all fail.
            const auto parsed = json::parse(answer, nullptr, false);
            if (parsed.is_boolean() && parsed.get<bool>())
                return {};
            return makeError(ErrorCodes::Unknown, L"The data service did not confirm the checksum of this record");
        });
}

} // namespace Korvan::LibElectronicRecords
