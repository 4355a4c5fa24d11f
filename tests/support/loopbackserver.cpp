/*
 * Runs an httplib server on a loopback port in its own thread and keeps each request it records in
 * a mutex-guarded list, so tests can read it after the calls; also opens raw loopback sockets for
 * a port with no listener and for a listener that never accepts. The constructor binds, start()
 * launches listening on the thread and waits until the server runs, and stop(), which the
 * destructor also calls, stops the server and then joins the thread.
 */
#include "support/loopbackserver.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace Korvan::TestSupport {

LoopbackServer::LoopbackServer()
{
    // Binding here fixes the port before start(), so baseUrl() is usable while handlers are still
    // being registered.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("unable to bind a loopback port");
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

void LoopbackServer::start()
{
    // The loop polls every millisecond until the server reports running, so a request sent right
    // after start() finds it listening.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::stop()
{
    // The server is stopped before the join, since the listening thread returns only once the
    // server stops; without start() the thread is not joinable and the join is skipped.
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string LoopbackServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string RecordedRequest::header(const std::string& name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string("<none>") : it->second;
}

void LoopbackServer::serveAll(std::function<void(const httplib::Request&, httplib::Response&)> answer)
{
    // Recording comes before the answer, so a request is in the list even if the answer throws.
    auto handler = [this, answer = std::move(answer)](const httplib::Request& request, httplib::Response& response) {
        record(request);
        answer(request, response);
    };
    // The pattern ".*" matches every path, for each of the six methods.
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_server.Put(".*", handler);
    m_server.Delete(".*", handler);
    m_server.Patch(".*", handler);
    m_server.Options(".*", handler);
}

void LoopbackServer::record(const httplib::Request& request)
{
    // Handlers run on the server's worker threads, so the list is guarded; recorded() returns a
    // copy taken under the same lock.
    std::lock_guard lock(m_mutex);
    m_recorded.push_back({request.method, request.path, request.body, request.headers, request.params});
}

std::vector<RecordedRequest> LoopbackServer::recorded() const
{
    std::lock_guard lock(m_mutex);
    return m_recorded;
}

namespace {

// A TCP socket bound to a free port of 127.0.0.1, listening with the backlog when one is given.
int boundLoopbackSocket(std::optional<int> backlog, int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("unable to open a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port, which getsockname reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Any failing step closes the descriptor before throwing; without a backlog no listen is done.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || (backlog && ::listen(fd, *backlog) != 0)
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("unable to bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

int unusedLoopbackPort()
{
    int port = 0;
    ::close(boundLoopbackSocket(std::nullopt, port));
    return port;
}

SilentListener::SilentListener(int backlog)
{
    m_socket = boundLoopbackSocket(backlog, m_port);
}

SilentListener::~SilentListener()
{
    ::close(m_socket);
}

std::string SilentListener::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

} // namespace Korvan::TestSupport
