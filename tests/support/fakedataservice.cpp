/*
 * Runs an HTTP data service on loopback for client tests. The constructor binds routes for the
 * public key, the version, login, token refresh and electronic records, and each handler first
 * records its request on the loopback server. A login decrypts the credentials with the service's
 * private key and, for a matching account, issues an RS256 access token and a counter-numbered
 * refresh token. The refresh and record routes accept only bearer tokens this instance has issued.
 * The config, the issued tokens, the checksums and the counter are shared by all handlers and
 * guarded by one mutex, which configure also takes.
 */
#include "support/fakedataservice.h"

#include <jwt.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace Korvan::TestSupport {

namespace {

// Puts the claims into a libjwt token as grants and signs it RS256 with the PEM private key;
// returns an empty string when the token cannot be created or encoded.
std::string signedToken(const nlohmann::json& claims, const std::string& privatePem)
{
    jwt_t* raw = nullptr;
    if (jwt_new(&raw) != 0)
        return {};
    // Owning raw from here on frees the token on every return path.
    std::unique_ptr<jwt_t, decltype(&jwt_free)> token(raw, &jwt_free);
    jwt_add_grants_json(token.get(), claims.dump().c_str());
    jwt_set_alg(token.get(), JWT_ALG_RS256, reinterpret_cast<const unsigned char*>(privatePem.data()), static_cast<int>(privatePem.size()));
    // jwt_encode_str hands back malloc'd text, or null on failure, which becomes an empty string.
    std::unique_ptr<char, decltype(&std::free)> text(jwt_encode_str(token.get()), &std::free);
    return text ? std::string(text.get()) : std::string();
}

} // namespace

FakeDataService::FakeDataService()
{
    auto& server = m_server.server();
    server.Get("/api/authorize/public-key", [this](const httplib::Request& request, httplib::Response& response) {
        m_server.record(request);
        std::lock_guard lock(m_mutex);
        nlohmann::json answer = nlohmann::json::object();
        // With sendPublicKey off the answer is an empty JSON object, not an error status.
        if (m_config.sendPublicKey)
            answer["publicKey"] = serviceKeys().publicPem;
        response.set_content(answer.dump(), "application/json");
    });
    server.Get("/api/version", [this](const httplib::Request& request, httplib::Response& response) {
        m_server.record(request);
        std::lock_guard lock(m_mutex);
        response.set_content(m_config.version, "text/plain");
    });
    server.Post("/api/authorize/token", [this](const httplib::Request& request, httplib::Response& response) {
        m_server.record(request);
        // The delay is copied under the lock and slept outside it, so a slow login does not block
        // the other routes or configure.
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard lock(m_mutex);
            delay = m_config.loginDelay;
        }
        std::this_thread::sleep_for(delay);
        // answerLogin takes the lock itself.
        answerLogin(request, response);
    });
    server.Post("/api/authorize/token/refresh", [this](const httplib::Request& request, httplib::Response& response) {
        m_server.record(request);
        answerRefresh(request, response);
    });
    // One handler serves both methods and every path under the prefix; answerRecords dispatches on
    // method and path.
    auto records = [this](const httplib::Request& request, httplib::Response& response) {
        m_server.record(request);
        answerRecords(request, response);
    };
    server.Post(R"(/api/electronic-records.*)", records);
    server.Get(R"(/api/electronic-records.*)", records);
}

FakeDataService::~FakeDataService() = default;

void FakeDataService::configure(const std::function<void(Config&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_config);
}

std::vector<RecordedRequest> FakeDataService::recorded(const std::string& path) const
{
    std::vector<RecordedRequest> matching;
    // Keeps only requests whose path equals the argument exactly; the recording belongs to the
    // server, so m_mutex is not taken.
    for (auto& request : m_server.recorded()) {
        if (request.path == path)
            matching.push_back(std::move(request));
    }
    return matching;
}

std::string FakeDataService::lastCredentials() const
{
    std::lock_guard lock(m_mutex);
    return m_lastCredentials;
}

std::map<std::string, std::string> FakeDataService::checksums() const
{
    std::lock_guard lock(m_mutex);
    return m_checksums;
}

nlohmann::json FakeDataService::issueTokens(const nlohmann::json& claims)
{
    // The counter becomes both jti and the refresh-token suffix. Example: at now = 1000 with the
    // default offset, moving the counter from 2 to 3 gives exp 4600, jti 3 and "refresh-3".
    ++m_counter;
    nlohmann::json tokenClaims = claims;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    tokenClaims["exp"] = now + m_config.expiryOffsetSeconds;
    tokenClaims["jti"] = m_counter;
    // The signed token is computed even when the override is used, because value_or evaluates its
    // argument first.
    const std::string accessToken = m_config.accessTokenOverride.value_or(
        signedToken(tokenClaims, m_config.signingKeyOverride.value_or(serviceKeys().privatePem)));
    const std::string refreshToken = "refresh-" + std::to_string(m_counter);
    // Whatever text was sent, override included, becomes acceptable to bearerIsValid. No token is
    // ever removed, so earlier tokens stay valid after a refresh.
    m_accessTokens[accessToken] = true;
    // The original claims, without exp and jti, are kept so that a refresh re-issues from the
    // login's claims.
    m_refreshTokens[refreshToken] = claims;
    return {{"accessToken", accessToken}, {"expires", m_config.expires}, {"refreshToken", refreshToken}, {"tokenType", "Bearer"}};
}

bool FakeDataService::bearerIsValid(const httplib::Request& request) const
{
    const std::string header = request.get_header_value("Authorization");
    // 7 is the length of "Bearer "; the rest must equal an issued token exactly.
    return header.starts_with("Bearer ") && m_accessTokens.contains(header.substr(7));
}

void FakeDataService::answerLogin(const httplib::Request& request, httplib::Response& response)
{
    bool ok = false;
    // Decryption runs before the lock is taken; ok reports whether it succeeded.
    const std::string credentials = decryptBase64(serviceKeys().privatePem, request.body, &ok);
    std::lock_guard lock(m_mutex);
    // Stored even when the login fails, so tests can see what arrived.
    m_lastCredentials = credentials;
    const auto colon = credentials.find(':');
    // The user name is everything before the first colon and the password everything after it, so
    // "ann:a:b" gives user "ann" and password "a:b". Without decryption or a colon, no account is
    // found.
    const auto account = ok && colon != std::string::npos ? m_config.accounts.find(credentials.substr(0, colon)) : m_config.accounts.end();
    // The password is compared only when an account was found, and that requires a colon.
    if (account == m_config.accounts.end() || account->second.password != credentials.substr(colon + 1)) {
        response.status = 401;
        response.set_content("wrong user name or password", "text/plain");
        return;
    }
    response.set_content(issueTokens(account->second.claims).dump(), "application/json");
}

void FakeDataService::answerRefresh(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(m_mutex);
    // The request body is the refresh token itself.
    const auto login = m_refreshTokens.find(request.body);
    if (m_config.refreshStatus != 200 || login == m_refreshTokens.end() || !bearerIsValid(request)) {
        // A configured non-200 status wins even when every token is valid, e.g. 503; otherwise the
        // refusal is 401.
        response.status = m_config.refreshStatus != 200 ? m_config.refreshStatus : 401;
        response.set_content("refused", "text/plain");
        return;
    }
    response.set_content(issueTokens(login->second).dump(), "application/json");
}

void FakeDataService::answerRecords(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(m_mutex);
    if (!bearerIsValid(request)) {
        response.status = 401;
        response.set_content("not logged in", "text/plain");
        return;
    }
    static const std::string prefix = "/api/electronic-records";
    // rest is "" to create a uid, "/uid" to register a checksum and "/uid/checksum/value/is-valid"
    // to check one.
    const std::string rest = request.path.substr(prefix.size());
    if (request.method == "POST" && rest.empty()) {
        // The uid shares the counter with issueTokens, so uids and jti values interleave.
        response.set_content("uid" + std::to_string(++m_counter), "text/plain");
        return;
    }
    if (request.method == "POST" && rest.size() > 1) {
        // The signature is checked over the raw body with the application's public key.
        if (!verifySignature(applicationKeys().publicPem, request.body, request.get_header_value("X-Signature"))) {
            response.status = 401;
            response.set_content("bad signature", "text/plain");
            return;
        }
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        // The checksum is stored as its JSON dump, so the string "abc" is kept as "\"abc\"". A
        // body that does not parse, or has no checksum, stores an empty string.
        m_checksums[rest.substr(1)] = body.is_object() && body.contains("checksum") ? body["checksum"].dump() : std::string();
        response.set_content("registered", "text/plain");
        return;
    }
    static const std::string middle = "/checksum/";
    static const std::string suffix = "/is-valid";
    const auto at = rest.find(middle);
    if (request.method == "GET" && at != std::string::npos && rest.ends_with(suffix)) {
        // For "/u1/checksum/abc/is-valid" (25 characters), at is 3 and uid is "u1". The checksum
        // starts at 13 and spans 25 - 3 - 10 - 9 = 3 characters: "abc".
        const std::string uid = rest.substr(1, at - 1);
        const std::string checksum = rest.substr(at + middle.size(), rest.size() - at - middle.size() - suffix.size());
        const auto known = m_checksums.find(uid);
        // The path text is dumped as a JSON string, the same form registration stored it in.
        const bool valid = known != m_checksums.end() && known->second == nlohmann::json(checksum).dump();
        // A configured validityAnswer replaces the computed "true" or "false".
        response.set_content(m_config.validityAnswer.value_or(valid ? "true" : "false"), "text/plain");
        return;
    }
    // Any other method and path under the prefix, such as GET on the bare prefix, ends here.
    response.status = 404;
    response.set_content("no such record route", "text/plain");
}

} // namespace Korvan::TestSupport
