/*
 * Runs an HTTP server on loopback from one poll loop: the constructor opens the sockets and starts
 * the thread, serve() accepts clients and gathers their bytes, and handleRequests() cuts whole
 * requests out of those bytes, counts them and sends the route's reply. A false from
 * handleRequests() goes back to serve(), which closes the client's socket. The connections live
 * inside serve() and need no lock; the counters are shared with the calling threads and are
 * touched only under m_mutex.
 */
#include "VUKWKeepAliveServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <list>

namespace {

// The value of the header `name` in a request head; empty when absent.
std::string headerValue(const std::string &head, const std::string &name)
{
    // The search starts at the end of the request line, so that line is not taken for a header. On
    // the last line `end` is npos: substr() takes the rest, and the loop then stops.
    std::size_t start = head.find("\r\n");
    while (start != std::string::npos && start + 2 < head.size()) {
        const std::size_t end = head.find("\r\n", start + 2);
        const std::string line = head.substr(start + 2, end - start - 2);
        const std::size_t colon = line.find(':');
        // Comparing the colon's place with the name's length first keeps std::equal inside the
        // line.
        if (colon == name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(std::uint8_t(a)) == std::tolower(std::uint8_t(b));
            })) {
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        start = end;
    }
    return std::string();
}

bool sendAll(int socket, const std::string &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a client that has gone into an error return instead of a SIGPIPE, which would by
        // default end the test process.
        const ssize_t written = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += std::size_t(written);
    }
    return true;
}

} // namespace

VUKWKeepAliveServer::VUKWKeepAliveServer(std::vector<Route> routes) : m_routes(std::move(routes))
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(listener);
        return;
    }
    m_wakeUp = ::eventfd(0, EFD_CLOEXEC);
    if (m_wakeUp < 0) {
        ::close(listener);
        return;
    }
    // The descriptors are set before the thread starts, since serve() reads them without a lock.
    // After an early return above, m_listener stays -1 and no thread runs.
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

VUKWKeepAliveServer::~VUKWKeepAliveServer()
{
    if (m_thread.joinable()) {
        // The write makes the event descriptor readable, which ends poll()'s unlimited wait. The
        // thread is joined before the closes because it uses both descriptors until then.
        const std::uint64_t one = 1;
        (void)::write(m_wakeUp, &one, sizeof one);
        m_thread.join();
    }
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_wakeUp >= 0)
        ::close(m_wakeUp);
}

std::string VUKWKeepAliveServer::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int VUKWKeepAliveServer::requestCount(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_requestCounts.find(path);
    return found == m_requestCounts.end() ? 0 : found->second;
}

int VUKWKeepAliveServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_connectionCount;
}

const VUKWKeepAliveServer::Route *VUKWKeepAliveServer::routeFor(const std::string &path) const
{
    const auto found
        = std::find_if(m_routes.begin(), m_routes.end(), [&](const Route &route) { return route.path == path; });
    return found == m_routes.end() ? nullptr : &*found;
}

void VUKWKeepAliveServer::serve()
{
    std::list<Connection> connections;
    for (;;) {
        std::vector<pollfd> watched = {{m_wakeUp, POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Connection &connection : connections)
            watched.push_back({connection.socket, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0)
            break;
        if (watched[1].revents & POLLIN) {
            const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket >= 0) {
                connections.push_back({socket, {}, 0});
                std::lock_guard lock(m_mutex);
                ++m_connectionCount;
            }
        }
        // Client n of the list, counted from 0, has entry n + 2, and `index` also advances past an
        // erased client to keep this true. A client accepted in this round has no entry yet; the
        // bounds check leaves it for the next round.
        std::size_t index = 2;
        for (auto connection = connections.begin(); connection != connections.end(); ++index) {
            bool open = true;
            if (index < watched.size() && watched[index].revents != 0) {
                char buffer[16 * 1024];
                const ssize_t got = ::recv(connection->socket, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    open = false;
                } else {
                    connection->received.append(buffer, std::size_t(got));
                    open = handleRequests(*connection);
                }
            }
            if (open) {
                ++connection;
            } else {
                ::close(connection->socket);
                connection = connections.erase(connection);
            }
        }
    }
    for (const Connection &connection : connections)
        ::close(connection.socket);
}

bool VUKWKeepAliveServer::handleRequests(Connection &connection)
{
    for (;;) {
        const std::size_t headEnd = connection.received.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return true;
        const std::string head = connection.received.substr(0, headEnd);
        // A missing header gives an empty string and so length 0. For "POST /a?x=1 HTTP/1.1",
        // "Content-Length: 5" and the body "hello", headEnd is 39 and the request is whole at 39 +
        // 4 + 5 = 48 bytes; its path becomes "/a".
        const std::size_t bodyLength = std::strtoul(headerValue(head, "Content-Length").c_str(), nullptr, 10);
        if (connection.received.size() < headEnd + 4 + bodyLength)
            return true; // the body is still coming
        connection.received.erase(0, headEnd + 4 + bodyLength);
        ++connection.requests;

        // "METHOD /path?query HTTP/1.1"
        const std::size_t targetStart = head.find(' ') + 1;
        const std::string target = head.substr(targetStart, head.find(' ', targetStart) - targetStart);
        const std::string path = target.substr(0, target.find('?'));
        {
            std::lock_guard lock(m_mutex);
            ++m_requestCounts[path];
        }
        const Route *route = routeFor(path);
        if (!route) {
            if (!sendAll(connection.socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"))
                return false;
            continue;
        }
        // The request has been counted by now, so a dropped one shows in requestCount() too.
        // `requests` is 1 for a connection's first request, which OnReusedConnection still
        // answers, and 2 for the next, which it drops.
        if (route->drop == Drop::Always || (route->drop == Drop::OnReusedConnection && connection.requests > 1))
            return false;
        const std::string reply = "HTTP/1.1 " + std::to_string(route->status)
            + " Reply\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
            + std::to_string(route->body.size()) + "\r\n\r\n" + route->body;
        if (!sendAll(connection.socket, reply))
            return false;
    }
}
