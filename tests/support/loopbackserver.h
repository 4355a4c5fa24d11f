#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Korvan::TestSupport {

// What the server saw of one request.
struct RecordedRequest
{
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;
    httplib::Params params;

    // The first value of the header (names in any letter case), or "<none>".
    std::string header(const std::string& name) const;
    std::size_t headerCount(const std::string& name) const { return headers.count(name); }
};

// A real HTTP server on 127.0.0.1 and a free port, for the tests of the HTTP client and the
// data-service client. Register the handlers on server(), then start(); the destructor stops the
// server and joins its thread.
class LoopbackServer
{
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return m_server; }
    void start();
    void stop();

    // Registers one handler for every path and method; each request is recorded before it runs.
    void serveAll(std::function<void(const httplib::Request&, httplib::Response&)> answer);
    // Records the request (for handlers registered by hand).
    void record(const httplib::Request& request);
    std::vector<RecordedRequest> recorded() const;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_recorded;
};

// A port on 127.0.0.1 where nothing listens (bound once, then released).
int unusedLoopbackPort();

// A socket listening on 127.0.0.1 that accepts nothing by itself: the kernel completes the
// connections of up to `backlog` clients, which then wait for an answer that never comes.
class SilentListener
{
public:
    explicit SilentListener(int backlog = 64);
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int descriptor() const { return m_socket; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace Korvan::TestSupport
