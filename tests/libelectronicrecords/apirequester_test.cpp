/*
 * Tests ApiRequester against a loopback HTTP server that records every request it receives. Each
 * fixture test installs a handler that answers every path with one status, body and content type,
 * and then starts the server. It sends through a requester built from the server's base URL and a
 * private key, then inspects what the server recorded. The cases cover signing the body into
 * X-Signature, which caller headers are kept and which methods are sent. They also cover how error
 * statuses, unparsable JSON, an unreachable server and failed signing become error codes and
 * messages, and how fromHttpToLibError picks a code.
 */
#include "libelectronicrecords/apirequester.h"

#include "support/loopbackserver.h"
#include "support/testrsakeys.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using namespace Korvan::LibElectronicRecords;
using Korvan::LibHttpCore::Headers;
using Korvan::LibHttpCore::Method;
using Korvan::LibHttpCore::StatusCode;
using Korvan::TestSupport::LoopbackServer;
using Korvan::TestSupport::RecordedRequest;
using Korvan::TestSupport::sharedKeyPair;

class ApiRequesterTest : public testing::Test
{
protected:
    // The handler captures status, body and content type by value, so it stays valid after serve
    // returns; each test calls serve once, before sending anything.
    void serve(int status, std::string body, std::string contentType = "text/plain")
    {
        m_server.serveAll([status, body, contentType](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, contentType);
        });
        m_server.start();
    }

    std::vector<RecordedRequest> seen() const { return m_server.recorded(); }
    static std::string header(const RecordedRequest& s, const std::string& name) { return s.header(name); }

    // By default the requester signs with the shared test key pair's private key, whose public
    // half the tests use to verify; passing another string lets a test make signing fail.
    ApiRequester requester(std::string key = sharedKeyPair().privatePem) const { return ApiRequester(m_server.baseUrl(), std::move(key)); }

    LoopbackServer m_server;
};

TEST_F(ApiRequesterTest, SignedPostCarriesAVerifyingSignatureOfTheExactBody)
{
    serve(200, "accepted");
    const std::string body = "{\"checksum\": \"c1\"}\nsecond line\n";
    // The last argument, true, asks for signing; the body ends in a newline, so the check below
    // shows the signature covers the exact bytes, trailing newline included.
    const auto result = requester().request<std::string>("api/electronic-records/u1", Method::Post, body, Headers{}, true).get();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "accepted");

    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/electronic-records/u1");
    EXPECT_EQ(requests[0].body, body);
    // With an empty Headers argument the requester supplies this Content-Type itself.
    EXPECT_EQ(header(requests[0], "Content-Type"), "text/plain; charset=utf-8");
    const std::string signature = header(requests[0], "X-Signature");
    // The signature is a single line of 344 characters, and the public key verifies it over the
    // body as sent.
    EXPECT_EQ(signature.size(), 344u);
    EXPECT_EQ(signature.find('\n'), std::string::npos);
    EXPECT_TRUE(Korvan::TestSupport::verifySignature(sharedKeyPair().publicPem, body, signature));
}

TEST_F(ApiRequesterTest, ACallersSignatureAndContentTypeAreKept)
{
    serve(200, "ok");
    // When the caller already sets X-Signature and Content-Type, those values go out unchanged
    // instead of the requester's own.
    const Headers headers{{"X-Signature", "mine"}, {"Content-Type", "application/json"}};
    ASSERT_TRUE(requester().request<std::string>("p", Method::Post, std::string("{}"), headers, true).get().has_value());
    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(header(requests[0], "X-Signature"), "mine");
    EXPECT_EQ(header(requests[0], "Content-Type"), "application/json");
}

TEST_F(ApiRequesterTest, GetSendsNoBodyEvenWhenSigned)
{
    serve(200, "3.0.321.3");
    // For GET the body argument is dropped, yet a signature header of the usual length is still
    // sent.
    const auto result = requester().request<std::string>("api/version", Method::Get, std::string("ignored"), Headers{}, true).get();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "3.0.321.3");
    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(header(requests[0], "X-Signature").size(), 344u);
}

TEST_F(ApiRequesterTest, OtherMethodsNeverReachTheServer)
{
    serve(200, "ok");
    const auto api = requester();
    // Put, Del, Head, Options and Patch are refused before any network call, and the error message
    // ends with the method name as spelled here.
    for (const auto& [method, name] : std::vector<std::pair<Method, std::wstring>>{
             {Method::Put, L"Put"}, {Method::Del, L"Del"}, {Method::Head, L"Head"}, {Method::Options, L"Options"}, {Method::Patch, L"Patch"}}) {
        const auto result = api.request<nlohmann::json>("p", method, std::string("b"), std::nullopt, false).get();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code, ErrorCodes::Unknown);
        EXPECT_EQ(result.error().message, L"request has not been implemented for method: " + name);
    }
    EXPECT_TRUE(seen().empty());
}

TEST_F(ApiRequesterTest, ErrorStatusesNameTheRequest)
{
    serve(404, "missing");
    const auto api = requester();
    // A 404 maps to code Unknown, and the message names the HTTP method and endpoint before the
    // server error's code name and body.
    const auto post = api.request<std::string>("api/electronic-records", Method::Post, std::string("t"), std::nullopt, false).get();
    ASSERT_FALSE(post.has_value());
    EXPECT_EQ(post.error().code, ErrorCodes::Unknown);
    EXPECT_EQ(post.error().message, L"Error with POST request on endpoint: api/electronic-records: LibServer error: {code: NotFound, message: missing}");
    const auto get = api.request<nlohmann::json>("api/version", Method::Get, std::nullopt, std::nullopt, false).get();
    ASSERT_FALSE(get.has_value());
    EXPECT_EQ(get.error().message, L"Error with GET request on endpoint: api/version: LibServer error: {code: NotFound, message: missing}");
}

TEST_F(ApiRequesterTest, JsonAnswersThatAreNoJsonAreHttpErrors)
{
    // The status is 200, but the body claims to be JSON and fails to parse; the result is
    // HttpError, and the embedded server error shows code None.
    serve(200, "not json", "application/json");
    const auto result = requester().request<nlohmann::json>("api/authorize/public-key", Method::Get, std::nullopt, std::nullopt, false).get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::HttpError);
    EXPECT_TRUE(result.error().message.starts_with(L"Error with GET request on endpoint: api/authorize/public-key: LibServer error: {code: None, "))
        << result.error().message.size();
}

TEST_F(ApiRequesterTest, JsonAnswersAreParsed)
{
    serve(200, R"({"publicKey": "k"})", "application/json");
    const auto result = requester().request<nlohmann::json>("api/authorize/public-key", Method::Get, std::nullopt, std::nullopt, false).get();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->at("publicKey"), "k");
}

TEST_F(ApiRequesterTest, AFailedSigningSendsNothing)
{
    serve(200, "ok");
    // The string "no key" is no usable private key, so signing fails, the error carries the
    // signing message and the request is never sent.
    const auto result = requester("no key").request<std::string>("p", Method::Post, std::string("b"), Headers{}, true).get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::Unknown);
    EXPECT_TRUE(result.error().message.starts_with(L"unable to sign payload hash : Error during signing: "));
    EXPECT_TRUE(seen().empty());
}

TEST(ApiRequesterTransport, AnUnreachableServerIsCodeUnknown)
{
    // Nothing listens on this port, and the empty key goes unused because signing is off; the
    // connection failure shows as ConnectionClosed inside the message while the code stays
    // Unknown.
    const ApiRequester api("http://127.0.0.1:" + std::to_string(Korvan::TestSupport::unusedLoopbackPort()), "");
    const auto result = api.request<std::string>("api/version", Method::Get, std::nullopt, std::nullopt, false).get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::Unknown);
    EXPECT_TRUE(result.error().message.starts_with(L"Error with GET request on endpoint: api/version: LibServer error: {code: ConnectionClosed, "));
}

TEST(FromHttpToLibError, ChoosesTheCodeByStatusAndMessage)
{
    using Korvan::LibHttpCore::Error;
    const std::wstring timeout = L"WinHttpReceiveResponse: 12002: The operation timed out\r\n";
    struct Case
    {
        Error error;
        ErrorCodes code;
    };
    // In the cases shown, an error carrying a status maps to Unknown, even ConnectionTimeout.
    // Without a status, only the exact timeout text with its trailing CR LF maps to HttpTimeout.
    // The same text two characters shorter, or any other text, maps to HttpError.
    const Case cases[] = {
        {{L"x", StatusCode::NotFound}, ErrorCodes::Unknown},
        {{timeout, StatusCode::ConnectionTimeout}, ErrorCodes::Unknown},
        {{timeout, std::nullopt}, ErrorCodes::HttpTimeout},
        {{timeout.substr(0, timeout.size() - 2), std::nullopt}, ErrorCodes::HttpError},
        {{L"bad json", std::nullopt}, ErrorCodes::HttpError},
    };
    const auto map = fromHttpToLibError(L"Error with GET request on endpoint: p");
    for (const auto& c : cases) {
        const auto mapped = map(c.error);
        EXPECT_EQ(mapped.code, c.code);
        // Whatever the code, the message is the prefix given to fromHttpToLibError, then a colon
        // and a space, then errorText of the original error.
        EXPECT_EQ(mapped.message, L"Error with GET request on endpoint: p: " + Korvan::LibHttpCore::errorText(c.error));
    }
}

} // namespace
