#pragma once

#include "support/loopbackserver.h"
#include "support/testrsakeys.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Korvan::TestSupport {

// A data service on loopback for the tests of the data-service client. It publishes the public
// half of its own key pair, decrypts logins with the private half and signs its access tokens
// (RS256) with it; it checks "X-Signature" of record registrations with the application's public
// key and the bearer token of every record request. Every request is recorded.
class FakeDataService
{
public:
    struct Account
    {
        std::string password;
        nlohmann::json claims; // "sub", "name", "permissions", "role"
    };

    struct Config
    {
        std::string version = "3.0.321.3";
        bool sendPublicKey = true;
        std::map<std::string, Account> accounts;
        nlohmann::json expires = 3600;
        int expiryOffsetSeconds = 3600;                 // "exp" of the tokens from now
        std::optional<std::string> accessTokenOverride; // sent instead of a signed token
        std::optional<std::string> signingKeyOverride;  // signs tokens with another private key
        int refreshStatus = 200;
        std::optional<std::string> validityAnswer;      // instead of "true" or "false"
        std::chrono::milliseconds loginDelay{0};         // before a login is answered
    };

    FakeDataService();
    ~FakeDataService();

    // The keys: the application's pair (its private half goes to the client) and the service's.
    static const TestKeyPair& applicationKeys() { return otherSharedKeyPair(); }
    static const TestKeyPair& serviceKeys() { return sharedKeyPair(); }

    void configure(const std::function<void(Config&)>& change);
    void start() { m_server.start(); }
    std::string baseUrl() const { return m_server.baseUrl(); }
    std::vector<RecordedRequest> recorded() const { return m_server.recorded(); }
    std::vector<RecordedRequest> recorded(const std::string& path) const;

    // The credentials the last login carried, decrypted.
    std::string lastCredentials() const;
    // The checksums registered, by uid.
    std::map<std::string, std::string> checksums() const;

private:
    void answerLogin(const httplib::Request& request, httplib::Response& response);
    void answerRefresh(const httplib::Request& request, httplib::Response& response);
    void answerRecords(const httplib::Request& request, httplib::Response& response);
    nlohmann::json issueTokens(const nlohmann::json& claims); // under the lock
    bool bearerIsValid(const httplib::Request& request) const; // under the lock

    LoopbackServer m_server;
    mutable std::mutex m_mutex;
    Config m_config;
    std::string m_lastCredentials;
    std::map<std::string, nlohmann::json> m_refreshTokens; // refresh token to the claims of its login
    std::map<std::string, bool> m_accessTokens;
    std::map<std::string, std::string> m_checksums;
    int m_counter = 0;
};

} // namespace Korvan::TestSupport
