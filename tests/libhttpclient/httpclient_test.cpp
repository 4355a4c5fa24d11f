/*
 * Drives HttpClient against a real loopback server and checks two things: what arrives on the wire
 * and what comes back. The fixture owns one LoopbackServer. Each test registers handlers on it,
 * calls start(), builds clients from its base URL, waits on each request's task with get(), and
 * reads back the recorded requests through seen(). Transport cases use a SilentListener that takes
 * connections without answering, so dropped connections and time-outs can be forced. A result
 * holds a value on success. Otherwise it holds an Error with an optional StatusCode and a wide
 * message.
 */
#include "libhttpclient/httpclient.h"

#include "support/loopbackserver.h"
#include "support/requiredlocales.h"

#include "libutils/future.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Korvan::LibHttpCore;
using Korvan::LibHttpClient::HttpClient;
using Korvan::TestSupport::LoopbackServer;
using Korvan::TestSupport::RecordedRequest;
using Korvan::TestSupport::SilentListener;

// Shared by every TEST_F case. Each test adds its handlers to m_server before calling start(),
// either directly or through answerEverything.
class HttpClientTest : public testing::Test
{
protected:
    // Answers every path with the status, body and content type of the test.
    void answerEverything(int status = 200, std::string body = "ok", std::string contentType = "text/plain")
    {
        // The lambda captures the three values by copy, so the handler stays valid after this
        // helper returns. An empty content type skips the header and gives an answer with none.
        m_server.serveAll([status, body, contentType](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.body = body;
            if (!contentType.empty())
                response.set_header("Content-Type", contentType);
        });
        m_server.start();
    }

    // Returns a copy of what the server recorded. Tests index it in the order they sent their
    // requests, which works because each request is waited on before the next one is sent.
    std::vector<RecordedRequest> seen() const { return m_server.recorded(); }
    static std::size_t headerCount(const RecordedRequest& s, const std::string& name) { return s.headerCount(name); }
    static std::string header(const RecordedRequest& s, const std::string& name) { return s.header(name); }

    LoopbackServer m_server;
};

TEST_F(HttpClientTest, PathsAreJoinedToTheBaseUrlWithOneSlash)
{
    answerEverything();
    const HttpClient client(m_server.baseUrl());
    // Each path is awaited before the next, so recorded indices 0 to 2 follow this list. The empty
    // path still reaches the server as the root.
    for (const std::string path : {"api/version", "/api/version", ""})
        ASSERT_TRUE(client.requestText(makeGetRequest(Endpoint(path))).get().has_value()) << path;
    // A base URL ending in a slash is not trimmed. Joining it with "api/version" gives the doubled
    // slash expected at index 3.
    const HttpClient slashed(m_server.baseUrl() + "/");
    ASSERT_TRUE(slashed.requestText(makeGetRequest(Endpoint("api/version"))).get().has_value());

    const auto requests = seen();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].path, "/api/version");
    EXPECT_EQ(requests[1].path, "/api/version");
    EXPECT_EQ(requests[2].path, "/");
    EXPECT_EQ(requests[3].path, "//api/version");
}

TEST_F(HttpClientTest, AcceptDefaultsAreSentAsWrittenAndACallersAcceptIsKept)
{
    answerEverything(200, "{}", "application/json");
    const HttpClient client(m_server.baseUrl());
    ASSERT_TRUE(client.requestText(makeGetRequest(Endpoint("t"))).get());
    ASSERT_TRUE(client.requestJson(makeGetRequest(Endpoint("j"))).get());
    ASSERT_TRUE(client.requestText(makeGetRequest(Endpoint("own"), Headers{{"Accept", "image/png"}})).get());
    // A lowercase accept from the caller still counts as the caller's own: exactly one Accept
    // arrives, and it carries the caller's value.
    ASSERT_TRUE(client.requestJson(makeGetRequest(Endpoint("lower"), Headers{{"accept", "text/csv"}})).get());

    const auto requests = seen();
    ASSERT_EQ(requests.size(), 4u);
    // The default values are compared verbatim, exactly as the client writes them.
    EXPECT_EQ(header(requests[0], "Accept"), "text/plain; charset-utf8");
    EXPECT_EQ(header(requests[1], "Accept"), "application/json; charset-utf8");
    EXPECT_EQ(header(requests[2], "Accept"), "image/png");
    EXPECT_EQ(headerCount(requests[3], "Accept"), 1u);
    EXPECT_EQ(header(requests[3], "Accept"), "text/csv");
    // None of the four requests, text or JSON, carries an Accept-Encoding header.
    for (const auto& r : requests)
        EXPECT_EQ(headerCount(r, "Accept-Encoding"), 0u);
}

TEST_F(HttpClientTest, BodiesCarryTheirContentTypeUnlessTheCallerSetsOne)
{
    answerEverything();
    const HttpClient client(m_server.baseUrl());
    // The five requests cover each body kind in turn: JSON object, string, string with the
    // caller's own type, byte vector, and no body at all.
    ASSERT_TRUE(client.requestText(makePostRequest(Endpoint("json"), RequestBody(nlohmann::json{{"a", 1}}))).get());
    ASSERT_TRUE(client.requestText(makePostRequest(Endpoint("text"), RequestBody(std::string("héllo\n")))).get());
    ASSERT_TRUE(client
                    .requestText(makePostRequest(Endpoint("own"), RequestBody(std::string("{}")), Headers{{"content-type", "application/json"}}))
                    .get());
    ASSERT_TRUE(client.requestText(makePostRequest(Endpoint("bytes"), RequestBody(std::vector<std::uint8_t>{0, 1, 255}))).get());
    ASSERT_TRUE(client.requestText(makePostRequest(Endpoint("none"))).get());

    const auto requests = seen();
    ASSERT_EQ(requests.size(), 5u);
    // The JSON is serialised compactly: {"a":1} is seven bytes with no spaces.
    EXPECT_EQ(requests[0].body, R"({"a":1})");
    EXPECT_EQ(requests[0].body.size(), 7u);
    EXPECT_EQ(header(requests[0], "Content-Type"), "application/json; charset=utf-8");
    // The non-ASCII string arrives byte for byte as it was given.
    EXPECT_EQ(requests[1].body, "héllo\n");
    EXPECT_EQ(header(requests[1], "Content-Type"), "text/plain; charset=utf-8");
    // A lowercase content-type set by the caller replaces the default instead of adding a second
    // header.
    EXPECT_EQ(headerCount(requests[2], "Content-Type"), 1u);
    EXPECT_EQ(header(requests[2], "Content-Type"), "application/json");
    // The byte vector 0, 1, 255 arrives as three raw bytes. The explicit length of 3 stops the
    // leading zero from ending the expected string early.
    EXPECT_EQ(requests[3].body, std::string("\0\1\xff", 3));
    EXPECT_EQ(header(requests[3], "Content-Type"), "application/octet-stream");
    // A POST without a body still goes out as POST, with an empty body.
    EXPECT_EQ(requests[4].method, "POST");
    EXPECT_EQ(requests[4].body, "");
}

TEST_F(HttpClientTest, QueryParametersAreEncoded)
{
    answerEverything();
    const HttpClient client(m_server.baseUrl());
    Endpoint endpoint("search");
    // The keys and values hold a space, an ampersand, an equals sign and a non-ASCII letter. Sent
    // unencoded, these would split or corrupt the parameters, and the lookups below would fail.
    endpoint.parameters = {{"a b", "c&d=e"}, {"x", "ü"}};
    ASSERT_TRUE(client.requestText(makeGetRequest(std::move(endpoint))).get());
    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/search");
    // A count of one shows the key containing a space was parsed whole, not split.
    ASSERT_EQ(requests[0].params.count("a b"), 1u);
    EXPECT_EQ(requests[0].params.find("a b")->second, "c&d=e");
    EXPECT_EQ(requests[0].params.find("x")->second, "ü");
}

TEST_F(HttpClientTest, AnswersGiveTheirContentType)
{
    struct Case
    {
        std::string contentType;
        std::optional<ContentType> expected;
    };
    // Letter case matters: "Application/JSON" maps to no enumerator. An answer without the header
    // also maps to none.
    const Case cases[] = {
        {"application/json; charset=utf-8", ContentType::ApplicationJson},
        {"Application/JSON", std::nullopt},
        {"", std::nullopt},
        {"image/png", ContentType::ImagePng},
    };
    // Set by the loop and read by the handler on a server thread, which is why it is atomic.
    std::atomic<int> index = 0;
    m_server.server().Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 200;
        // The server names a type of its own for any body: the answer without one has none.
        const auto& type = cases[index.load()].contentType;
        if (!type.empty())
            response.set_content("x", type);
    });
    m_server.start();
    const HttpClient client(m_server.baseUrl());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        index = i;
        const auto result = client.requestText(makeGetRequest(Endpoint("x"))).get();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->contentType, cases[i].expected) << cases[i].contentType;
        EXPECT_EQ(result->statusCode, StatusCode::OK);
        // When a case has no content type, the handler sets no body either, so the body is empty.
        EXPECT_EQ(result->body, cases[i].contentType.empty() ? L"" : L"x");
    }
}

TEST_F(HttpClientTest, StatusOutcomes)
{
    struct Case
    {
        int status;
        std::string body;
        std::optional<StatusCode> errorStatus; // none: success
        std::wstring message;
    };
    // 418 and 299 have no enumerator, so they become InternalError naming the number. 302 is
    // reported as Found with its own body.
    const Case cases[] = {
        {404, "missing", StatusCode::NotFound, L"missing"},
        {500, "broken", StatusCode::InternalError, L"broken"},
        {418, "teapot", StatusCode::InternalError, L"Unknown status code: 418"},
        {299, "odd", StatusCode::InternalError, L"Unknown status code: 299"},
        {302, "moved", StatusCode::Found, L"moved"},
    };
    std::atomic<int> index = 0;
    // Counts hits on the redirect target. It must stay zero, which shows the client does not
    // follow the Location header.
    std::atomic<int> redirectedTo = 0;
    m_server.server().Get("/elsewhere", [&](const httplib::Request&, httplib::Response& response) {
        ++redirectedTo;
        response.set_content("here", "text/plain");
    });
    m_server.server().Get("/x", [&](const httplib::Request&, httplib::Response& response) {
        const auto& c = cases[index.load()];
        response.status = c.status;
        response.set_content(c.body, "text/plain");
        if (c.status == 302)
            response.set_header("Location", "/elsewhere");
    });
    m_server.start();
    const HttpClient client(m_server.baseUrl());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        index = i;
        const auto text = client.requestText(makeGetRequest(Endpoint("x"))).get();
        const auto json = client.requestJson(makeGetRequest(Endpoint("x"))).get();
        // Turns both results into optional errors, with success becoming an empty optional. Every
        // case here is an error, so an empty optional fails the assertion.
        for (const auto& error : {text ? std::optional<Error>() : text.error(), json ? std::optional<Error>() : json.error()}) {
            ASSERT_TRUE(error.has_value()) << cases[i].status;
            EXPECT_EQ(error->status, cases[i].errorStatus) << cases[i].status;
            EXPECT_EQ(error->message, cases[i].message) << cases[i].status;
        }
    }
    EXPECT_EQ(redirectedTo.load(), 0);
}

TEST_F(HttpClientTest, NoContentIsAnEmptyTextButNoJson)
{
    // Status 204 with an empty body and no content type.
    answerEverything(204, "", "");
    const HttpClient client(m_server.baseUrl());
    const auto text = client.requestText(makeGetRequest(Endpoint("x"))).get();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->body, L"");
    EXPECT_EQ(text->statusCode, StatusCode::NoContent);
    const auto json = client.requestJson(makeGetRequest(Endpoint("x"))).get();
    ASSERT_FALSE(json.has_value());
    // An empty body is not valid JSON. The failure is therefore a parse error with no status, not
    // NoContent.
    EXPECT_EQ(json.error().status, std::nullopt);
    EXPECT_TRUE(json.error().message.starts_with(L"Exception caught while parsing JSON: ")) << json.error().message;
}

TEST_F(HttpClientTest, MalformedAnswersAreErrorsNotExceptions)
{
    std::atomic<int> status = 200;
    m_server.server().Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        response.status = status.load();
        // Bytes 0xff and 0xfe never occur in UTF-8, so converting this body to a wide string
        // fails.
        response.set_content(std::string("ab\xff\xfe"), "text/plain");
    });
    m_server.start();
    const HttpClient client(m_server.baseUrl());
    const auto text = client.requestText(makeGetRequest(Endpoint("x"))).get();
    ASSERT_FALSE(text.has_value());
    // A decoding failure carries no status, unlike an HTTP error.
    EXPECT_EQ(text.error().status, std::nullopt);
    EXPECT_FALSE(text.error().message.empty());
    ASSERT_FALSE(client.requestJson(makeGetRequest(Endpoint("x"))).get().has_value());

    // Under status 500 the same body still gives InternalError, and the message keeps at least the
    // readable prefix.
    status = 500;
    const auto failed = client.requestText(makeGetRequest(Endpoint("x"))).get();
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().status, StatusCode::InternalError);
    EXPECT_TRUE(failed.error().message.starts_with(L"ab"));
}

TEST(HttpClientTransport, RefusedConnectionIsConnectionClosed)
{
    // The port comes from unusedLoopbackPort, and the connection attempt there is expected to be
    // refused.
    const HttpClient client("http://127.0.0.1:" + std::to_string(Korvan::TestSupport::unusedLoopbackPort()));
    const auto result = client.requestText(makeGetRequest(Endpoint("x"))).get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status, StatusCode::ConnectionClosed);
    EXPECT_FALSE(result.error().message.empty());
}

TEST(HttpClientTransport, SlowAnswerPastTheTimeOutIsConnectionTimeout)
{
    LoopbackServer server;
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        // Sleeps 600 ms, six times the client's 100 ms time-out.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        response.set_content("late", "text/plain");
    });
    server.start();
    HttpClient::Limits limits;
    limits.totalTimeout = std::chrono::milliseconds(100);
    const HttpClient client(server.baseUrl(), limits);
    const auto started = std::chrono::steady_clock::now();
    const auto result = client.requestText(makeGetRequest(Endpoint("slow"))).get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status, StatusCode::ConnectionTimeout);
    // The 500 ms bound shows the client gave up near its own limit instead of waiting for the late
    // answer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
}

TEST(HttpClientTransport, ListenerClosingWithoutAnswerIsNetworkError)
{
    const SilentListener listener(1);
    // Accepts one connection, reads up to 512 bytes of the request, and closes without writing
    // anything. The client therefore sees the connection end with no answer.
    std::thread closer([&listener] {
        const int connection = ::accept(listener.descriptor(), nullptr, nullptr);
        if (connection >= 0) {
            char buffer[512];
            (void)::recv(connection, buffer, sizeof buffer, 0);
            ::close(connection);
        }
    });
    const HttpClient client(listener.baseUrl());
    const auto result = client.requestText(makeGetRequest(Endpoint("x"))).get();
    // Joined before asserting, so the thread never outlives the listener it reads from.
    closer.join();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status, StatusCode::NetworkError);
}

TEST_F(HttpClientTest, OnlyHttpsOrLoopbackHttpIsSent)
{
    answerEverything();
    const std::string port = std::to_string(m_server.port());
    for (const std::string& base : {"http://localhost:" + port, "http://127.0.0.1:" + port}) {
        const HttpClient client(base);
        EXPECT_TRUE(client.requestText(makeGetRequest(Endpoint("x"))).get().has_value()) << base;
    }
    // Each base is refused before any connection is made: a non-loopback host, loopback placed in
    // the user-info part, another scheme, text that is no URL, and a host that only starts with
    // loopback digits.
    for (const std::string& base : {std::string("http://example.invalid:") + port, "http://127.0.0.1@example.invalid:" + port,
                                   "ftp://127.0.0.1:" + port, std::string("no url at all"), "http://127.0.0.1.example.invalid:" + port}) {
        const HttpClient client(base);
        const auto result = client.requestText(makeGetRequest(Endpoint("x"))).get();
        ASSERT_FALSE(result.has_value()) << base;
        EXPECT_EQ(result.error().status, std::nullopt) << base;
        EXPECT_TRUE(result.error().message.starts_with(L"Refused to send to the base URL")) << base;
    }
    // Only the two allowed clients reached the server.
    EXPECT_EQ(seen().size(), 2u);
}

TEST_F(HttpClientTest, HeadersWithLineBreaksAreNeverSent)
{
    answerEverything();
    const HttpClient client(m_server.baseUrl());
    // The value contains CR LF, which would begin a new header line if written to the wire.
    const auto result = client.requestText(makeGetRequest(Endpoint("x"), Headers{{"Authorization", "Bearer a\r\nX-Evil: 1"}})).get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status, std::nullopt);
    // Nothing was recorded, so the refusal happens before sending.
    EXPECT_TRUE(seen().empty());
}

// Header names are ASCII and compared without letter case in ASCII alone: under Turkish, the
// process locale (which a Qt application takes from the environment) gives "I" no lower case.
TEST_F(HttpClientTest, HeaderNamesFoldAsciiLettersWhateverTheLocale)
{
    // Copied into a string because the buffer returned by setlocale may be overwritten by the next
    // setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr)
        KORVAN_SKIP_WITHOUT_LOCALE("tr_TR.UTF-8");
    answerEverything();
    const HttpClient client(m_server.baseUrl());
    // Two spellings of one name that differ only in case. Folded in ASCII they are the same name,
    // and exactly one is sent.
    const auto result = client.requestText(makeGetRequest(Endpoint("x"), Headers{{"X-Trace-Id", "a"}, {"x-trace-id", "b"}})).get();
    // Restored straight after the request, so a failing assertion below cannot leave the Turkish
    // locale in place for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(result.has_value());
    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(headerCount(requests[0], "X-Trace-Id"), 1u);
}

TEST_F(HttpClientTest, ManyRequestsFromManyThreadsAllComplete)
{
    // Sixteen server workers, so the server's own concurrency does not limit the requests in
    // flight.
    m_server.server().new_task_queue = [] { return new httplib::ThreadPool(16); };
    m_server.server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        response.set_content("done", "text/plain");
    });
    m_server.start();
    const HttpClient client(m_server.baseUrl());
    std::atomic<int> done = 0;
    std::vector<std::thread> threads;
    // Eight threads each queue eight requests before waiting on any. That puts up to 64 in flight
    // at once on one shared client.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            std::vector<HttpClient::Task<std::wstring>> tasks;
            for (int i = 0; i < 8; ++i)
                tasks.push_back(client.requestText(makeGetRequest(Endpoint("slow"))));
            for (const auto& task : tasks) {
                const auto result = task.get();
                if (result && result->body == L"done")
                    ++done;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 8 threads × 8 requests = 64, and each must have returned the body "done".
    EXPECT_EQ(done.load(), 64);
}

TEST_F(HttpClientTest, ARequestOutlivesItsClient)
{
    m_server.server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        response.set_content("done", "text/plain");
    });
    m_server.start();
    // Default-constructed here and assigned inside the block below.
    HttpClient::Task<std::wstring> task;
    {
        const HttpClient client(m_server.baseUrl());
        // The client is destroyed at the end of the block while the server is still in its 50 ms
        // sleep. The task must complete anyway.
        task = client.requestText(makeGetRequest(Endpoint("slow")));
    }
    const auto result = task.get();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->body, L"done");
}

// Builds Limits with only the total time-out changed; every other limit keeps its default.
HttpClient::Limits totalTimeout(std::chrono::milliseconds timeout)
{
    HttpClient::Limits limits;
    limits.totalTimeout = timeout;
    return limits;
}

TEST(HttpClientLimits, ASilentServiceEndsEveryRequestWithinItsTimeOut)
{
    SilentListener silent;
    const HttpClient client(silent.baseUrl(), totalTimeout(std::chrono::milliseconds(300)));
    const auto started = std::chrono::steady_clock::now();
    const auto text = client.requestText(makeGetRequest(Endpoint("x")));
    // A POST without a body through requestJson. Both tasks are started before either is awaited,
    // so their time-outs run together.
    const auto json = client.requestJson(makePostRequest(Endpoint("y"), std::nullopt, std::nullopt));
    const auto textResult = text.get();
    const auto jsonResult = json.get();
    ASSERT_FALSE(textResult.has_value());
    ASSERT_FALSE(jsonResult.has_value());
    EXPECT_EQ(textResult.error().status, StatusCode::ConnectionTimeout);
    EXPECT_EQ(jsonResult.error().status, StatusCode::ConnectionTimeout);
    // Three seconds is ten times the 300 ms limit. A request left waiting on the silent service
    // would miss this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST(HttpClientLimits, HungRequestsNeverHoldBackLaterOnes)
{
    SilentListener silent(256);
    LoopbackServer answering;
    answering.serveAll([](const httplib::Request&, httplib::Response& response) { response.set_content("here", "text/plain"); });
    answering.start();

    const HttpClient hanging(silent.baseUrl(), totalTimeout(std::chrono::seconds(4)));
    std::vector<HttpClient::Task<std::wstring>> hung;
    // Four more requests than the shared pool has workers. If a hanging request occupied a worker,
    // the pool would be exhausted.
    const std::size_t count = Korvan::LibUtils::Futures::threadPoolSize() + 4;
    for (std::size_t i = 0; i < count; ++i)
        hung.push_back(hanging.requestText(makeGetRequest(Endpoint("hang"))));

    // The pool's workers stay free too: a task on the pool runs while every request hangs.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Korvan::LibUtils::Futures::async([] { return 42; }).get(), 42);
    const HttpClient client(answering.baseUrl());
    const auto result = client.requestText(makeGetRequest(Endpoint("later"))).get();
    ASSERT_TRUE(result.has_value()) << std::string(result.error().message.begin(), result.error().message.end());
    EXPECT_EQ(result->body, L"here");
    // Two seconds is half the hung requests' four-second limit, so the later request did not wait
    // for them.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // None of the hung requests has ended yet, so the later success was not due to their time-outs
    // freeing anything.
    EXPECT_TRUE(std::ranges::none_of(hung, [](const auto& task) { return task.is_ready(); }));
    // Each hung request ends with ConnectionTimeout once its four seconds pass.
    for (const auto& task : hung) {
        const auto outcome = task.get();
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(outcome.error().status, StatusCode::ConnectionTimeout);
    }
}

TEST_F(HttpClientTest, BodiesBeyondTheLimitAreRefusedWithoutBeingKept)
{
    std::atomic<std::size_t> sent = 0;
    m_server.server().Get("/endless", [&sent](const httplib::Request&, httplib::Response& response) {
        // Chunks without a length, until the client stops reading (bounded at 256 MiB).
        response.set_chunked_content_provider("text/plain", [&sent](std::size_t, httplib::DataSink& sink) {
            // Static, so every call reuses one 64 KiB chunk.
            static const std::string chunk(64 * 1024, 'x');
            // Stops past 256 MiB, or as soon as a write fails because the client has closed.
            if (sent.load() > 256u * 1024 * 1024 || !sink.write(chunk.data(), chunk.size()))
                return false;
            sent += chunk.size();
            return true;
        });
    });
    m_server.server().Get("/large", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(2 * 1024 * 1024, 'y'), "text/plain");
    });
    m_server.server().Get("/fits", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(1024 * 1024, 'z'), "text/plain");
    });
    m_server.start();
    HttpClient::Limits limits;
    // 1 MiB is 1048576 bytes, the number expected in the error message.
    limits.maximumBodySize = 1024 * 1024;
    const HttpClient client(m_server.baseUrl(), limits);

    // "endless" sends no length, so the limit is crossed while reading. "large" is 2 MiB, twice
    // the limit.
    for (const char* path : {"endless", "large"}) {
        SCOPED_TRACE(path);
        const auto result = client.requestText(makeGetRequest(Endpoint(path))).get();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message, L"The answer is larger than the limit of 1048576 bytes");
        EXPECT_EQ(result.error().status, StatusCode::NetworkError);
    }
    // The client stopped reading soon after the limit: what went out is the limit and what the
    // sockets buffer, not the 256 MiB the service would send.
    EXPECT_LT(sent.load(), 32u * 1024 * 1024);
    // A body exactly at the limit is accepted: all 1048576 bytes arrive.
    const auto fits = client.requestText(makeGetRequest(Endpoint("fits"))).get();
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->body.size(), 1024u * 1024);
}

TEST_F(HttpClientTest, ARefusedAnswersBodyIsCutInItsMessage)
{
    m_server.server().Get("/short", [](const httplib::Request&, httplib::Response& response) {
        response.status = 401;
        response.set_content("wrong user name or password", "text/plain");
    });
    m_server.server().Get("/long", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content(std::string(100000, 'e'), "text/html");
    });
    m_server.start();
    const HttpClient client(m_server.baseUrl());
    const auto brief = client.requestText(makeGetRequest(Endpoint("short"))).get();
    ASSERT_FALSE(brief.has_value());
    // A short refused body is kept whole, with no suffix.
    EXPECT_EQ(brief.error().message, L"wrong user name or password");
    const auto cut = client.requestText(makeGetRequest(Endpoint("long"))).get();
    ASSERT_FALSE(cut.has_value());
    // The long body is cut to MaximumErrorBodyBytes characters, followed by an ellipsis and the
    // full length in bytes.
    EXPECT_EQ(cut.error().message, std::wstring(Korvan::LibHttpClient::MaximumErrorBodyBytes, L'e') + L"\u2026 (100000 bytes)");
    EXPECT_EQ(cut.error().status, StatusCode::InternalError);
}

TEST(HttpClientLoopback, LoopbackHostsAreRecognised)
{
    // Any address in 127.x.x.x counts, IPv6 loopback counts bare or bracketed, and localhost
    // matches whatever its letter case.
    for (const char* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.255.0.9", "[::1]", "::1"})
        EXPECT_TRUE(Korvan::LibHttpClient::isLoopbackHost(host)) << host;
    // These are not loopback: empty, other ranges, three or five parts, an octet above 255, a name
    // that only begins with localhost, and other IPv6 addresses.
    for (const char* host : {"", "10.0.0.1", "128.0.0.1", "127.0.0", "127.0.0.1.5", "127.0.0.256", "localhost.example.test", "::2", "[::2]"})
        EXPECT_FALSE(Korvan::LibHttpClient::isLoopbackHost(host)) << host;
}

} // namespace
