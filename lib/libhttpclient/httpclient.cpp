#include "libhttpclient/httpclient.h"

#include "libutils/json.h"
#include "libutils/textconversion.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Korvan::LibHttpClient {

using LibHttpCore::ContentType;
using LibHttpCore::Error;
using LibHttpCore::Headers;
using LibHttpCore::Method;
using LibHttpCore::Request;
using LibHttpCore::RequestBody;
using LibHttpCore::StatusCode;

namespace {

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ASCII letters only: names in HTTP are ASCII, and std::tolower follows the process locale, which
// a Qt application takes from the environment (under Turkish, "I" has no lower case of one byte).
constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isLoopbackIpv4(std::string_view host)
{
    // Four decimal numbers of 0 to 255, the first 127.
    int parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto dot = i < 3 ? host.find('.') : host.size();
        if (dot == std::string_view::npos || dot == 0 || dot > 3)
            return false;
        const auto field = host.substr(0, dot);
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), parts[i]);
        if (ec != std::errc() || end != field.data() + field.size() || parts[i] > 255)
            return false;
        host.remove_prefix(std::min(dot + 1, host.size()));
        if (i < 3 && host.empty())
            return false;
    }
    return host.empty() && parts[0] == 127;
}

// Why requests to this base URL must not be sent, or nothing when they may.
std::optional<std::wstring> refusalOf(const std::string& baseUrl)
{
    const std::wstring prefix = L"Refused to send to the base URL " + LibUtils::fromUtf8Lossy(baseUrl) + L": ";
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, baseUrl.c_str(), 0) != CURLUE_OK)
        return prefix + L"it is not a valid URL";
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string value;
        if (curl_url_get(url.get(), which, &text, 0) == CURLUE_OK && text)
            value = text;
        curl_free(text);
        return value;
    };
    const std::string scheme = part(CURLUPART_SCHEME);
    if (equalsIgnoringCase(scheme, "https"))
        return std::nullopt;
    if (equalsIgnoringCase(scheme, "http") && isLoopbackHost(part(CURLUPART_HOST)))
        return std::nullopt;
    return prefix + L"only https is allowed, and http to this computer itself";
}

bool hasLineBreakOrNul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

struct BodyVisitor
{
    std::string& bytes;
    std::string operator()(const std::string& text) const
    {
        bytes = text;
        return "text/plain; charset=utf-8";
    }
    std::string operator()(const std::vector<std::uint8_t>& data) const
    {
        bytes.assign(data.begin(), data.end());
        return "application/octet-stream";
    }
    std::string operator()(const std::vector<char>& data) const
    {
        bytes.assign(data.begin(), data.end());
        return "application/octet-stream";
    }
    std::string operator()(const nlohmann::json& value) const
    {
        bytes = value.dump(); // compact; non-ASCII as UTF-8; throws for a string that is no UTF-8
        return "application/json; charset=utf-8";
    }
};

// One transfer, fully described before it starts, so that it owns everything it reads.
struct Session
{
    std::string url;
    Method method = Method::Get;
    std::optional<std::string> body;
    std::vector<std::pair<std::string, std::string>> headers; // names unique in any letter case
    HttpClient::Limits limits;
    bool happyEyeballsOff = false;
};

struct RawResponse
{
    CURLcode result = CURLE_OK;
    std::string transportMessage;
    long status = 0;
    std::string body;
    std::vector<std::string> headerLines; // of the last answer only
    std::size_t maximumBodySize = 0;
    bool bodyTooLarge = false;
};

// Transfers wait on the network, not on the processor: each runs on a thread of its own. A finished
// thread is joined when the next one starts; at exit the transfers still running are aborted
// (through their progress callback) and joined.
class TransferThreads
{
public:
    static TransferThreads& instance()
    {
        static TransferThreads threads;
        return threads;
    }

    void start(std::move_only_function<void()> work)
    {
        std::lock_guard lock(m_mutex);
        joinFinished();
        auto id = m_nextId++;
        m_threads.emplace(id, std::thread([this, id, work = std::move(work)]() mutable {
            work();
            std::lock_guard done(m_mutex);
            m_finished.push_back(id);
        }));
    }

    bool closing() const { return m_closing.load(); }

    ~TransferThreads()
    {
        m_closing.store(true);
        std::map<std::uint64_t, std::thread> threads;
        {
            std::lock_guard lock(m_mutex);
            threads.swap(m_threads);
        }
        for (auto& [id, thread] : threads)
            thread.join();
    }

private:
    TransferThreads()
    {
        // A finished transfer hands its result to the futures pool, so the pool must outlive these
        // threads: made first, it is destroyed last.
        (void)LibUtils::Futures::threadPoolSize();
    }

    void joinFinished()
    {
        for (const auto id : m_finished) {
            if (auto it = m_threads.find(id); it != m_threads.end()) {
                it->second.join();
                m_threads.erase(it);
            }
        }
        m_finished.clear();
    }

    std::mutex m_mutex;
    std::map<std::uint64_t, std::thread> m_threads;
    std::vector<std::uint64_t> m_finished;
    std::uint64_t m_nextId = 0;
    std::atomic<bool> m_closing{false};
};

void setHeader(std::vector<std::pair<std::string, std::string>>& headers, const std::string& name, const std::string& value)
{
    const auto it = std::ranges::find_if(headers, [&](const auto& entry) { return equalsIgnoringCase(entry.first, name); });
    if (it != headers.end())
        it->second = value;
    else
        headers.emplace_back(name, value);
}

// The header set of the request: a caller's name that repeats another in other letter case is
// skipped; a caller's header replaces the body's Content-Type whatever its letter case.
std::vector<std::pair<std::string, std::string>> toSessionHeader(const Headers& headers)
{
    std::vector<std::pair<std::string, std::string>> merged;
    for (const auto& [name, value] : headers) {
        const bool present = std::ranges::any_of(merged, [&](const auto& entry) { return equalsIgnoringCase(entry.first, name); });
        if (!present)
            merged.emplace_back(name, value);
    }
    return merged;
}

std::string toSessionParameters(CURL* handle, const std::unordered_map<std::string, std::string>& parameters)
{
    std::string query;
    for (const auto& [key, value] : parameters) {
        char* k = curl_easy_escape(handle, key.data(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(handle, value.data(), static_cast<int>(value.size()));
        if (!query.empty())
            query += '&';
        query += k ? k : "";
        query += '=';
        query += v ? v : "";
        curl_free(k);
        curl_free(v);
    }
    return query;
}

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* response = static_cast<RawResponse*>(user);
    const std::size_t bytes = size * count;
    if (bytes > response->maximumBodySize - std::min(response->maximumBodySize, response->body.size())) {
        response->bodyTooLarge = true;
        return 0; // libcurl stops the transfer
    }
    response->body.append(data, bytes);
    return bytes;
}

int abortAtExit(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return TransferThreads::instance().closing() ? 1 : 0;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user)
{
    auto* response = static_cast<RawResponse*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.starts_with("HTTP/"))
        response->headerLines.clear(); // a new answer (after an interim one) starts
    else if (!line.empty())
        response->headerLines.push_back(std::move(line));
    return size * count;
}

RawResponse perform(const Session& session)
{
    RawResponse response;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        response.result = CURLE_FAILED_INIT;
        response.transportMessage = "Unable to create a transfer";
        return response;
    }
    CURL* h = handle.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, session.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (session.happyEyeballsOff)
        curl_easy_setopt(h, CURLOPT_HAPPY_EYEBALLS_TIMEOUT_MS, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, session.limits.connectTimeout.count())));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, session.limits.totalTimeout.count())));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(session.limits.maximumBodySize));
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &abortAtExit);
    response.maximumBodySize = session.limits.maximumBodySize;

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(nullptr, &curl_slist_free_all);
    for (const auto& [name, value] : session.headers) {
        // "Name;" is libcurl's form of a header sent with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* next = curl_slist_append(headerList.get(), line.c_str());
        if (!next) {
            response.result = CURLE_OUT_OF_MEMORY;
            response.transportMessage = "Unable to build the request headers";
            return response;
        }
        headerList.release();
        headerList.reset(next);
    }
    // No "Expect: 100-continue" round trip for larger bodies ("Expect:" removes libcurl's own).
    if (std::ranges::none_of(session.headers, [](const auto& entry) { return equalsIgnoringCase(entry.first, "Expect"); })) {
        if (curl_slist* next = curl_slist_append(headerList.get(), "Expect:")) {
            headerList.release();
            headerList.reset(next);
        }
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

    auto setBody = [&] {
        static const std::string none;
        const std::string& body = session.body ? *session.body : none;
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    };
    switch (session.method) {
    case Method::Post:
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        setBody();
        break;
    case Method::Put:
    case Method::Del:
    case Method::Patch:
    case Method::Options: {
        static constexpr const char* verbs[] = {"PUT", "DELETE", "", "OPTIONS", "PATCH"};
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, verbs[static_cast<int>(session.method) - 2]);
        if (session.body)
            setBody();
        break;
    }
    case Method::Head:
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        break;
    case Method::Get:
    default:
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        if (session.body) {
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "GET");
            setBody();
        }
        break;
    }

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &writeHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &response);

    response.result = curl_easy_perform(h);
    if (response.result == CURLE_FILESIZE_EXCEEDED || (response.result == CURLE_WRITE_ERROR && response.bodyTooLarge)) {
        response.bodyTooLarge = true;
        response.body.clear();
        response.body.shrink_to_fit();
        response.transportMessage = "The answer is larger than the limit of " + std::to_string(session.limits.maximumBodySize) + " bytes";
    } else if (response.result != CURLE_OK)
        response.transportMessage = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(response.result));
    else
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

std::optional<std::string> findHeader(const std::vector<std::string>& lines, std::string_view name)
{
    for (const auto& line : lines) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || !equalsIgnoringCase(std::string_view(line).substr(0, colon), name))
            continue;
        auto value = std::string_view(line).substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        return std::string(value);
    }
    return std::nullopt;
}

// A refused answer's body as an error message: its first bytes only, so that a huge error page
// never fills the log.
std::wstring errorBodyText(const std::string& body)
{
    if (body.size() <= MaximumErrorBodyBytes)
        return LibUtils::fromUtf8Lossy(body);
    return LibUtils::fromUtf8Lossy(body.substr(0, MaximumErrorBodyBytes)) + L"\u2026 (" + std::to_wstring(body.size()) + L" bytes)";
}

// The status of an answer that counts as success, or the error the outcome is.
std::expected<StatusCode, Error> checkResponse(const RawResponse& response)
{
    if (response.result != CURLE_OK) {
        StatusCode status = StatusCode::NetworkError;
        if (response.result == CURLE_COULDNT_CONNECT)
            status = StatusCode::ConnectionClosed;
        else if (response.result == CURLE_OPERATION_TIMEDOUT)
            status = StatusCode::ConnectionTimeout;
        return std::unexpected(Error{LibUtils::fromUtf8Lossy(response.transportMessage), status});
    }
    if (response.status < 0 || response.status > 65535)
        return std::unexpected(Error{L"Unknown status code: " + std::to_wstring(response.status), StatusCode::InternalError});
    auto status = LibHttpCore::toStatusCode(static_cast<int>(response.status));
    if (!status)
        return status;
    // Redirects are not followed: a 3xx answer is a failure with its status, like 400 and above.
    if (std::to_underlying(*status) < 300)
        return *status;
    return std::unexpected(Error{errorBodyText(response.body), *status});
}

std::expected<HttpClient::HttpResponse<std::wstring>, Error> toTextResponse(const RawResponse& response)
{
    auto status = checkResponse(response);
    if (!status)
        return std::unexpected(std::move(status).error());
    std::optional<ContentType> contentType;
    if (const auto value = findHeader(response.headerLines, "Content-Type"))
        contentType = LibHttpCore::parseContentType(*value);
    std::wstring body;
    try {
        body = LibUtils::fromUtf8(response.body);
    } catch (const std::range_error&) {
        return std::unexpected(Error{L"The answer is not valid UTF-8 text", std::nullopt});
    }
    return HttpClient::HttpResponse<std::wstring>{std::move(body), *status, contentType};
}

std::expected<HttpClient::HttpResponse<nlohmann::json>, Error> toJsonResponse(const HttpClient::HttpResponse<std::wstring>& text)
{
    auto parsed = LibUtils::parseJson(text.body);
    if (!parsed)
        return std::unexpected(Error{std::move(parsed).error(), std::nullopt});
    return HttpClient::HttpResponse<nlohmann::json>{std::move(*parsed), text.statusCode, text.contentType};
}

Error unexpectedFailure(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return Error{L"Unexpected failure of the request: " + LibUtils::fromUtf8Lossy(e.what()), std::nullopt};
    } catch (...) {
        return Error{L"Unexpected failure of the request", std::nullopt};
    }
}

template <typename T>
HttpClient::Task<T> failedTask(Error error)
{
    return libexpected_task::make_ready_expected_task(std::expected<HttpClient::HttpResponse<T>, Error>(std::unexpect, std::move(error)));
}

} // namespace

bool isLoopbackHost(std::string_view host)
{
    return equalsIgnoringCase(host, "localhost") || host == "[::1]" || host == "::1" || isLoopbackIpv4(host);
}

namespace Impl {

class HttpClient
{
public:
    HttpClient(std::string url, LibHttpClient::HttpClient::Limits limits)
        : baseUrl(std::move(url))
        , limits(limits)
        , refusal(refusalOf(baseUrl))
    {
    }

    // Everything the transfer needs, taken from the request on the calling thread.
    std::expected<Session, Error> createSession(Request& request) const
    {
        if (refusal)
            return std::unexpected(Error{*refusal, std::nullopt});
        Session session;
        std::string path = request.endpoint.path;
        if (!path.empty() && path.front() != '/')
            path.insert(path.begin(), '/');
        session.happyEyeballsOff = baseUrl.find("localhost") != std::string::npos;
        session.url = baseUrl + path;
        session.limits = limits;
        if (!request.endpoint.parameters.empty()) {
            std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> escaper(curl_easy_init(), &curl_easy_cleanup);
            if (!escaper)
                return std::unexpected(Error{L"Unable to create a transfer", std::nullopt});
            session.url += (session.url.find('?') == std::string::npos ? '?' : '&');
            session.url += toSessionParameters(escaper.get(), request.endpoint.parameters);
        }
        session.method = request.method;
        if (request.body) {
            std::string bytes;
            const std::string contentType = std::visit(BodyVisitor{bytes}, *request.body);
            setHeader(session.headers, "Content-Type", contentType);
            session.body = std::move(bytes);
        }
        for (auto& [name, value] : toSessionHeader(request.headers.value_or(Headers{})))
            setHeader(session.headers, name, value);
        for (const auto& [name, value] : session.headers) {
            if (name.empty() || hasLineBreakOrNul(name) || name.find(':') != std::string::npos || hasLineBreakOrNul(value))
                return std::unexpected(Error{L"Refused to send a malformed header: " + LibUtils::fromUtf8Lossy(name), std::nullopt});
        }
        return session;
    }

    // Runs the transfer on a thread of its own and decodes its answer as text.
    static LibHttpClient::HttpClient::Task<std::wstring> requestResponse(Session session)
    {
        using Result = std::expected<LibHttpClient::HttpClient::HttpResponse<std::wstring>, Error>;
        auto state = std::make_shared<LibUtils::Futures::Detail::State<Result>>();
        TransferThreads::instance().start([state, session = std::move(session)]() mutable {
            try {
                state->setValue(toTextResponse(perform(session)));
            } catch (...) {
                state->setValue(Result(std::unexpect, unexpectedFailure(std::current_exception())));
            }
        });
        return LibHttpClient::HttpClient::Task<std::wstring>(LibUtils::Futures::Future<Result>(std::move(state)));
    }

    const std::string baseUrl;
    const LibHttpClient::HttpClient::Limits limits;
    const std::optional<std::wstring> refusal;
};

} // namespace Impl

namespace {

void addDefaultAccept(Request& request, const char* value)
{
    if (!request.headers)
        request.headers.emplace();
    // A caller's Accept is kept whatever its letter case, so exactly one goes out.
    const bool present = std::ranges::any_of(*request.headers, [](const auto& entry) { return equalsIgnoringCase(entry.first, "Accept"); });
    if (!present)
        request.headers->emplace("Accept", value);
}

} // namespace

HttpClient::HttpClient(std::string baseUrl, Limits limits)
    : m_impl(std::make_unique<Impl::HttpClient>(std::move(baseUrl), limits))
{
    initialiseCurlOnce();
}

HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpClient::Task<std::wstring> HttpClient::requestText(Request request) const
{
    try {
        addDefaultAccept(request, "text/plain; charset-utf8");
        auto session = m_impl->createSession(request);
        if (!session)
            return failedTask<std::wstring>(std::move(session).error());
        return Impl::HttpClient::requestResponse(std::move(*session));
    } catch (...) {
        return failedTask<std::wstring>(unexpectedFailure(std::current_exception()));
    }
}

HttpClient::Task<nlohmann::json> HttpClient::requestJson(Request request) const
{
    try {
        addDefaultAccept(request, "application/json; charset-utf8");
        return requestText(std::move(request)).and_then_basic([](const HttpResponse<std::wstring>& text) {
            try {
                return toJsonResponse(text);
            } catch (...) {
                return std::expected<HttpResponse<nlohmann::json>, Error>(std::unexpect, unexpectedFailure(std::current_exception()));
            }
        });
    } catch (...) {
        return failedTask<nlohmann::json>(unexpectedFailure(std::current_exception()));
    }
}

} // namespace Korvan::LibHttpClient
