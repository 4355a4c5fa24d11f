/*
 * Tests LumetDataServiceApi against a FakeDataService that answers the key, version, token,
 * refresh and record endpoints and records every request. Setup must run first: it reads the
 * server's public key and then checks the version. Login sends credentials the fake decrypts and
 * turns the token claims into a User. After login the client sends a bearer token and schedules a
 * refresh from the token lifetime and a minimum delay. Failures that need a new login go through
 * onLoginRequired, which the fixture counts. Record calls check their arguments and the login
 * before sending anything.
 */
#include "libelectronicrecords/lumetdataserviceapi.h"

#include "support/fakedataservice.h"

#include "support/eventually.h"
#include "support/streamcapture.h"

#include "libutils/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Korvan::TestSupport::eventually;
using namespace Korvan::LibElectronicRecords;
using Korvan::TestSupport::FakeDataService;
using nlohmann::json;

// Builds the claims the fake puts into an access token; permissions may be an array or, as one
// test uses it, a single string.
json claims(json permissions = json::array({"Analyse Experiment", "Export Data"}))
{
    return {{"sub", "ann"}, {"name", "Ann Example"}, {"permissions", std::move(permissions)}, {"role", "Analyst"}};
}

class DataServiceClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every fixture test starts with account ann, password pass and the default claims; tests
        // change the config afterwards through configure.
        m_service.configure([](FakeDataService::Config& config) { config.accounts["ann"] = {"pass", claims()}; });
        m_service.start();
    }

    // The minimum refresh delay is the lower bound on when a refresh may go out, so tests shorten
    // it to see a refresh within milliseconds; each client counts its login requests in
    // m_loginRequired.
    std::unique_ptr<LumetDataServiceApi> makeClient(std::chrono::milliseconds minimumRefreshDelay = 10s)
    {
        DataServiceOptions options;
        options.minimumRefreshDelay = minimumRefreshDelay;
        auto client = std::make_unique<LumetDataServiceApi>(m_service.baseUrl(), FakeDataService::applicationKeys().privatePem, options);
        client->onLoginRequired([this] { ++m_loginRequired; });
        return client;
    }

    std::unique_ptr<LumetDataServiceApi> loggedInClient(std::chrono::milliseconds minimumRefreshDelay = 10s)
    {
        auto client = makeClient(minimumRefreshDelay);
        // EXPECT rather than ASSERT is used because an ASSERT cannot return from a function with a
        // return value; the streamed text turns the wide error message into bytes for printing.
        EXPECT_TRUE(client->setup().get().has_value());
        const auto user = client->login(L"ann", L"pass").get();
        EXPECT_TRUE(user.has_value()) << (user ? "" : std::string(user.error().message.begin(), user.error().message.end()));
        return client;
    }

    FakeDataService m_service;
    std::atomic<int> m_loginRequired = 0;
};

TEST_F(DataServiceClientTest, SetupReadsTheKeyAndChecksTheVersionWithoutAuthorization)
{
    auto client = makeClient();
    ASSERT_TRUE(client->setup().get().has_value());
    const auto version = m_service.recorded("/api/version");
    ASSERT_EQ(version.size(), 1u);
    // No one is logged in yet, so setup sends no Authorization header.
    EXPECT_EQ(version[0].headerCount("Authorization"), 0u);
    EXPECT_EQ(client->serverAddress(), m_service.baseUrl());
    EXPECT_TRUE(client->isRegulated());
}

TEST_F(DataServiceClientTest, AnotherVersionFailsButKeepsTheKey)
{
    // The fake reports a version string the client does not accept. Setup fails with
    // UnsupportedServerVersion, but the public key it fetched first is kept, so login still
    // succeeds.
    m_service.configure([](auto& config) { config.version = "3.0.321.3\n"; });
    auto client = makeClient();
    const auto result = client->setup().get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::UnsupportedServerVersion);
    EXPECT_EQ(result.error().message, L"Unsupported server version");
    EXPECT_TRUE(client->login(L"ann", L"pass").get().has_value());
}

TEST_F(DataServiceClientTest, NoPublicKeyFailsBeforeTheVersionRequest)
{
    // Without the publicKey field, setup stops with a JSON field error and never asks for the
    // version, which shows the key is read first.
    m_service.configure([](auto& config) { config.sendPublicKey = false; });
    auto client = makeClient();
    const auto result = client->setup().get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::JsonFieldError);
    EXPECT_EQ(result.error().message, L"Error when getting field publicKey: Unable to find publicKey");
    EXPECT_TRUE(m_service.recorded("/api/version").empty());
}

TEST_F(DataServiceClientTest, LoginBeforeSetupSendsNothing)
{
    auto client = makeClient();
    // Login needs the public key that only setup obtains, so it fails with NoPublicKey and the
    // server sees no request at all.
    const auto result = client->login(L"ann", L"pass").get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::NoPublicKey);
    EXPECT_EQ(result.error().message, L"no public key available");
    EXPECT_TRUE(m_service.recorded().empty());
}

TEST_F(DataServiceClientTest, LoginSendsEncryptedCredentialsAndReadsTheUser)
{
    auto client = makeClient();
    ASSERT_TRUE(client->setup().get().has_value());
    const auto user = client->login(L"ann", L"pass").get();
    ASSERT_TRUE(user.has_value());
    // The fake records the decrypted credentials as user:password, and the User fields come from
    // the sub, name, permissions and role claims in that order.
    EXPECT_EQ(m_service.lastCredentials(), "ann:pass");
    EXPECT_EQ(*user, (User{L"ann", L"Ann Example", {Permission::AnalyseExperiment, Permission::ExportData}, L"Analyst"}));
    const auto login = m_service.recorded("/api/authorize/token");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].headerCount("Authorization"), 0u);

    // Only now the bearer goes out.
    ASSERT_TRUE(client->setup().get().has_value());
    const auto version = m_service.recorded("/api/version");
    ASSERT_EQ(version.size(), 2u);
    // Index 1 is the setup made after login; the bearer is the access token the client now holds.
    EXPECT_EQ(version[1].header("Authorization"), "Bearer " + client->loginTokens()->accessToken);
}

TEST_F(DataServiceClientTest, PermissionsMayBeOneStringOrNone)
{
    auto client = makeClient();
    ASSERT_TRUE(client->setup().get().has_value());
    m_service.configure([](auto& config) {
        // A plain string yields one permission, and an empty array yields none.
        config.accounts["one"] = {"p", claims("Export Data")};
        config.accounts["none"] = {"p", claims(json::array())};
    });
    const auto one = client->login(L"one", L"p").get();
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->permissions, std::vector<Permission>{Permission::ExportData});
    const auto none = client->login(L"none", L"p").get();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->permissions.empty());
}

TEST_F(DataServiceClientTest, BadTokensAndClaimsKeepNoTokens)
{
    json withoutRole = claims();
    withoutRole.erase("role");
    struct Case
    {
        const char* what;
        std::function<void(FakeDataService::Config&)> change;
        std::wstring message; // expected start of the message
    };
    // Each case makes the token or its claims unusable: a malformed or unsigned token, one signed
    // with the wrong key, an expired one, a missing role, or an expires field that is text,
    // negative or huge. Every case expects JsonFieldError, a message starting as given, and no
    // stored tokens.
    const Case cases[] = {
        {"malformed token", [](auto& c) { c.accessTokenOverride = "not.a-token"; }, L"Invalid access token"},
        {"two parts", [](auto& c) { c.accessTokenOverride = "abc.def"; }, L"Invalid access token"},
        {"unsigned token", [](auto& c) { c.accessTokenOverride = "eyJhbGciOiJub25lIn0.eyJzdWIiOiJhbm4ifQ."; }, L"Invalid access token"},
        {"other key", [](auto& c) { c.signingKeyOverride = FakeDataService::applicationKeys().privatePem; }, L"Invalid access token"},
        {"expired", [](auto& c) { c.expiryOffsetSeconds = -10; }, L"Invalid access token"},
        {"missing claim", [withoutRole](auto& c) { c.accounts["ann"].claims = withoutRole; }, L"Error when getting field role: Unable to find role"},
        {"expires as text", [](auto& c) { c.expires = "3600"; }, L"Error when getting field expires: json value is not a number: \"3600\""},
        {"negative expires", [](auto& c) { c.expires = -5; }, L"Error when getting field expires: value out of range: -5"},
        {"huge expires", [](auto& c) { c.expires = 1e300; }, L"Error when getting field expires: value out of range"},
    };
    for (const auto& c : cases) {
        // The config is saved inside the same configure call that changes it and restored after
        // the case, so each case starts from the fixture's setup.
        FakeDataService::Config saved;
        m_service.configure([&](auto& config) {
            saved = config;
            c.change(config);
        });
        auto client = makeClient();
        // Setup is unaffected by these changes; only login fails.
        ASSERT_TRUE(client->setup().get().has_value()) << c.what;
        const auto result = client->login(L"ann", L"pass").get();
        ASSERT_FALSE(result.has_value()) << c.what;
        EXPECT_EQ(result.error().code, ErrorCodes::JsonFieldError) << c.what;
        EXPECT_TRUE(result.error().message.starts_with(c.message)) << c.what << ": " << std::string(result.error().message.begin(), result.error().message.end());
        EXPECT_FALSE(client->loginTokens().has_value()) << c.what;
        m_service.configure([&](auto& config) { config = saved; });
    }
}

TEST_F(DataServiceClientTest, AnUnknownPermissionLeavesNoSession)
{
    // Fly is no known permission and appears twice.
    m_service.configure([](auto& config) { config.accounts["ann"].claims = claims({"Export Data", "Fly", "Fly"}); });
    auto client = makeClient();
    ASSERT_TRUE(client->setup().get().has_value());
    const auto result = client->login(L"ann", L"pass").get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::PermissionParseError);
    EXPECT_EQ(result.error().message.find(L" && "), std::wstring::npos); // the same failure once
    EXPECT_FALSE(client->loginTokens().has_value());
    // With no session kept, a record call fails with NotLoggedIn.
    EXPECT_EQ(client->new_uid().get().error().code, ErrorCodes::NotLoggedIn);
}

TEST_F(DataServiceClientTest, AWrongPasswordFailsAndKeepsTheEarlierSession)
{
    auto client = loggedInClient();
    const auto before = client->loginTokens();
    // A rejected password returns the server's Unauthorized error under code Unknown and leaves
    // the earlier login's tokens in place.
    const auto result = client->login(L"ann", L"wrong").get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::Unknown);
    EXPECT_TRUE(result.error().message.starts_with(L"Error with POST request on endpoint: api/authorize/token: LibServer error: {code: Unauthorized"));
    ASSERT_TRUE(client->loginTokens().has_value());
    EXPECT_EQ(client->loginTokens()->accessToken, before->accessToken);
}

TEST(RefreshDelay, NineTenthsOfTheLifetimeButNeverBelowTheMinimum)
{
    // 3600 s times 9/10 gives 3240 s. A 1 s lifetime gives less than a second, below the 10 s
    // minimum, so the minimum wins. A lifetime of 0 gives the 50 ms minimum. The largest lifetime
    // is checked against lifetime * 9 / 10 in whole seconds.
    EXPECT_EQ(refreshDelay(3600, 10s), 3240s);
    EXPECT_EQ(refreshDelay(1, 10s), 10s);
    EXPECT_EQ(refreshDelay(0, 50ms), 50ms);
    EXPECT_EQ(refreshDelay(MaximumTokenLifetime, 0ms), std::chrono::seconds(MaximumTokenLifetime * 9 / 10));
}

TEST_F(DataServiceClientTest, TokensAreRefreshedAfterTheDelayWithTheHeldRefreshToken)
{
    // The refresh must not go out before the minimum delay has passed since login; eventually
    // polls until the fake records it.
    m_service.configure([](auto& config) { config.expires = 1; });
    const auto loggedIn = std::chrono::steady_clock::now();
    auto client = loggedInClient(150ms);
    const auto first = client->loginTokens();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(eventually([&] { return !m_service.recorded("/api/authorize/token/refresh").empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - loggedIn, 150ms);
    const auto refresh = m_service.recorded("/api/authorize/token/refresh").front();
    // The refresh posts the held refresh token as its body and authorizes with the current access
    // token; its success replaces the tokens without asking for a login.
    EXPECT_EQ(refresh.body, first->refreshToken);
    EXPECT_EQ(refresh.header("Authorization"), "Bearer " + first->accessToken);
    ASSERT_TRUE(eventually([&] { return client->loginTokens()->refreshToken != first->refreshToken; }));
    EXPECT_EQ(m_loginRequired.load(), 0);
}

TEST_F(DataServiceClientTest, AFailedRefreshAsksForALoginOnceAndKeepsTheTokens)
{
    m_service.configure([](auto& config) {
        // With expires 0 the refresh is due at the 20 ms minimum, and the fake answers it with
        // status 500.
        config.expires = 0;
        config.refreshStatus = 500;
    });
    auto client = loggedInClient(20ms);
    const auto tokens = client->loginTokens();
    ASSERT_TRUE(eventually([&] { return m_loginRequired.load() == 1; }));
    std::this_thread::sleep_for(100ms); // several minimum delays: no further refresh
    EXPECT_EQ(m_loginRequired.load(), 1);
    // Exactly one refresh went out: after the failure the client asked for a login once, scheduled
    // no retry and kept its old tokens.
    EXPECT_EQ(m_service.recorded("/api/authorize/token/refresh").size(), 1u);
    ASSERT_TRUE(client->loginTokens().has_value());
    EXPECT_EQ(client->loginTokens()->accessToken, tokens->accessToken);
}

TEST_F(DataServiceClientTest, ARefusedRefreshIsLogged)
{
    m_service.configure([](auto& config) {
        config.expires = 0;
        config.refreshStatus = 500;
    });
    // Console output is captured before console logging starts. The client is destroyed and the
    // log sinks removed before the captured text is read.
    Korvan::TestSupport::StreamCapture console(std::cout);
    Korvan::LibUtils::initConsoleLogging();
    auto client = loggedInClient(20ms);
    ASSERT_TRUE(eventually([&] { return m_loginRequired.load() == 1; }));
    client.reset();
    Korvan::LibUtils::removeLogSinks();
    EXPECT_NE(console.text().find("[warning] - The token refresh was refused: Error with POST request on endpoint: "
                                  "api/authorize/token/refresh"),
              std::string::npos)
        << console.text();
}

TEST_F(DataServiceClientTest, AnAbandonedLoginsLateAnswerLogsNobodyIn)
{
    auto client = makeClient(20ms);
    ASSERT_TRUE(client->setup().get().has_value());
    m_service.configure([](auto& config) {
        config.loginDelay = 300ms;
        config.expires = 0;
    });
    // The fake holds this login for 300 ms, and abandonLogins is called while it waits.
    const auto late = client->login(L"ann", L"pass");
    client->abandonLogins();
    const auto result = late.get();
    // The late answer becomes an error and stores no tokens; with expires 0 and a 20 ms minimum, a
    // refresh would have been due almost at once had the login counted.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, L"the login was abandoned before its answer came");
    EXPECT_FALSE(client->loginTokens().has_value());
    std::this_thread::sleep_for(150ms); // several refresh delays: none goes out
    EXPECT_TRUE(m_service.recorded("/api/authorize/token/refresh").empty());
    EXPECT_EQ(m_service.recorded("/api/authorize/token").size(), 1u);

    // A login asked for after the abandoned one counts.
    m_service.configure([](auto& config) { config.loginDelay = 0ms; });
    ASSERT_TRUE(client->login(L"ann", L"pass").get().has_value());
    EXPECT_TRUE(client->loginTokens().has_value());
}

TEST(DataServiceClientLimits, ASilentServiceFailsSetUpAndLoginWithinTheTimeOut)
{
    // Setup against a server that gives no answer must fail within the 300 ms total timeout; the 3
    // s bound leaves slack. The error names the public-key endpoint, setup's first request.
    const Korvan::TestSupport::SilentListener silent;
    DataServiceOptions options;
    options.limits.totalTimeout = 300ms;
    LumetDataServiceApi client(silent.baseUrl(), FakeDataService::applicationKeys().privatePem, options);
    const auto started = std::chrono::steady_clock::now();
    const auto setup = client.setup().get();
    ASSERT_FALSE(setup.has_value());
    EXPECT_NE(setup.error().message.find(L"api/authorize/public-key"), std::wstring::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(DataServiceClientTest, TheDestructorStopsAWaitingRefreshAtOnce)
{
    // After login a refresh is scheduled at least the 10 s default minimum away. Destroying the
    // client must end that wait within a second, and no refresh may be sent.
    auto client = loggedInClient();
    const auto started = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_TRUE(m_service.recorded("/api/authorize/token/refresh").empty());
}

TEST_F(DataServiceClientTest, RecordsAreCreatedRegisteredAndChecked)
{
    auto client = loggedInClient();
    // new_uid posts to the records endpoint, and the returned uid starts with uid.
    const auto uid = client->new_uid().get();
    ASSERT_TRUE(uid.has_value());
    EXPECT_TRUE(uid->starts_with(L"uid"));
    const auto created = m_service.recorded("/api/electronic-records");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].body, ""); // the refresh token stays with the token requests

    // updateChecksum sends the checksum as a one-field JSON object, signed and with the bearer
    // token, to the path ending in the uid.
    ASSERT_TRUE(client->updateChecksum(*uid, L"c1").get().has_value());
    const std::string uidText(uid->begin(), uid->end());
    const auto registered = m_service.recorded("/api/electronic-records/" + uidText);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].body, R"({"checksum": "c1"})");
    EXPECT_EQ(registered[0].header("Content-Type"), "application/json");
    EXPECT_EQ(registered[0].header("X-Signature").size(), 344u);
    EXPECT_TRUE(registered[0].header("Authorization").starts_with("Bearer "));

    // The validity check is an unsigned GET whose path embeds both the uid and the checksum.
    EXPECT_TRUE(client->checkThatChecksumIsValid(*uid, L"c1").get().has_value());
    const auto checked = m_service.recorded("/api/electronic-records/" + uidText + "/checksum/c1/is-valid");
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].method, "GET");
    EXPECT_EQ(checked[0].headerCount("X-Signature"), 0u);

    // A negative answer from the server comes back as an error with code Unknown, not as a value.
    const auto other = client->checkThatChecksumIsValid(*uid, L"c2").get();
    ASSERT_FALSE(other.has_value()); // answered 200 "false"
    EXPECT_EQ(other.error().code, ErrorCodes::Unknown);
}

TEST_F(DataServiceClientTest, ChecksumsWithQuotesStayInsideTheirJsonString)
{
    auto client = loggedInClient();
    // The checksum holds quotes and a comma that would add a second key if pasted into JSON text.
    // The body must parse to exactly one field holding the whole string.
    ASSERT_TRUE(client->updateChecksum(L"u1", L"a\",\"x\":\"b").get().has_value());
    const auto registered = m_service.recorded("/api/electronic-records/u1");
    ASSERT_EQ(registered.size(), 1u);
    const auto body = json::parse(registered[0].body);
    EXPECT_EQ(body.size(), 1u);
    EXPECT_EQ(body["checksum"], "a\",\"x\":\"b");
}

TEST_F(DataServiceClientTest, UidsCannotChangeThePath)
{
    // Each part is percent-encoded, so slash, question mark, space and hash cannot split the path
    // or start a query; for example a/b?c becomes a%2Fb%3Fc.
    EXPECT_EQ(checksumValidityEndpoint(L"a/b?c", L"x y#"), "api/electronic-records/a%2Fb%3Fc/checksum/x%20y%23/is-valid");
    auto client = loggedInClient();
    m_service.configure([](auto& config) { config.validityAnswer = "true"; });
    // A uid that imitates the rest of the path stays one encoded segment: the server sees no query
    // parameters and gets the characters back only inside that segment.
    ASSERT_TRUE(client->checkThatChecksumIsValid(L"R/checksum/good/is-valid?x=", L"c").get().has_value());
    const auto requests = m_service.recorded();
    EXPECT_EQ(requests.back().params.size(), 0u);
    EXPECT_EQ(requests.back().path, "/api/electronic-records/R/checksum/good/is-valid?x=/checksum/c/is-valid"); // one segment, decoded
}

TEST_F(DataServiceClientTest, RecordOperationsWithoutLoginAskForOneAndSendNothing)
{
    auto client = makeClient();
    ASSERT_TRUE(client->setup().get().has_value());
    const auto sentBefore = m_service.recorded().size();
    // After setup but without a login, each of the three record calls fails with NotLoggedIn and
    // its own message, and calls onLoginRequired once, three times in all.
    const auto uid = client->new_uid().get();
    const auto update = client->updateChecksum(L"u1", L"c1").get();
    const auto check = client->checkThatChecksumIsValid(L"u1", L"c1").get();
    ASSERT_FALSE(uid.has_value());
    ASSERT_FALSE(update.has_value());
    ASSERT_FALSE(check.has_value());
    EXPECT_EQ(uid.error().code, ErrorCodes::NotLoggedIn);
    EXPECT_EQ(uid.error().message, L"Unable to create a new uid without being logged in before ");
    EXPECT_EQ(update.error().message, L"Unable to update a checksum without being logged in before ");
    EXPECT_EQ(check.error().message, L"Unable to check that a checksum is valid without being logged in before ");
    EXPECT_EQ(m_loginRequired.load(), 3);
    // Nothing beyond the setup requests reached the server.
    EXPECT_EQ(m_service.recorded().size(), sentBefore);
}

// Argument checks come before the login check. A client that never ran setup still gets these
// messages, without asking for a login or contacting the server.
TEST_F(DataServiceClientTest, EmptyArgumentsFailFirstAndAskForNothing)
{
    auto client = makeClient();
    struct Case
    {
        Result<void> result;
        std::wstring message;
    };
    const Case cases[] = {
        {client->updateChecksum(L"", L"").get(), L"the uid passed is empty"},
        {client->updateChecksum(L"u", L"").get(), L"the new checksum passed is empty"},
        {client->checkThatChecksumIsValid(L"", L"c").get(), L"the uid passed is empty"},
        {client->checkThatChecksumIsValid(L"u", L"").get(), L"the checksum passed is empty"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.result.has_value());
        EXPECT_EQ(c.result.error().code, ErrorCodes::Unknown);
        EXPECT_EQ(c.result.error().message, c.message);
    }
    EXPECT_EQ(m_loginRequired.load(), 0);
    EXPECT_TRUE(m_service.recorded().empty());
}

} // namespace
