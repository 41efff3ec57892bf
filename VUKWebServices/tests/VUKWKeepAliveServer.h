#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server of the tests' own, written apart from the test
// service and from libcurl: it listens on 127.0.0.1, keeps every connection
// open between requests (as servers do with keep-alive), answers each path
// with a fixed reply, and counts the requests of each path it read. A route
// may instead drop a connection without a word when its request arrives:
// the request is read whole and counted, then the connection is closed, as a
// server does that crashed or closed an idle connection just as the request
// came. So a test sees how often a client really sent a request.
//
// One thread of its own serves every connection. The server stops when it
// goes.
class VUKWKeepAliveServer {
public:
    enum class Drop {
        Never,
        OnReusedConnection, // the second and later requests of a connection
        Always,
    };
    struct Route {
        std::string path; // without query
        int status = 200;
        std::string body;
        Drop drop = Drop::Never;
    };

    explicit VUKWKeepAliveServer(std::vector<Route> routes);
    ~VUKWKeepAliveServer();
    VUKWKeepAliveServer(const VUKWKeepAliveServer &) = delete;
    VUKWKeepAliveServer &operator=(const VUKWKeepAliveServer &) = delete;

    bool isListening() const { return m_listener >= 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string &path) const;

    // How many requests for `path` arrived (whether answered or dropped).
    int requestCount(const std::string &path) const;
    // How many connections clients opened.
    int connectionCount() const;

private:
    struct Connection {
        int socket = -1;
        std::string received;
        int requests = 0;
    };

    void serve();
    // Handles the requests complete in the connection's buffer; false once
    // the connection is to be closed.
    bool handleRequests(Connection &connection);
    const Route *routeFor(const std::string &path) const;

    const std::vector<Route> m_routes;
    int m_listener = -1;
    int m_wakeUp = -1; // an event descriptor that ends the thread
    int m_port = 0;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::map<std::string, int> m_requestCounts;
    int m_connectionCount = 0;
};
