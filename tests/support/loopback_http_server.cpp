/*
 * Serves canned answers over a loopback socket from one background thread. The constructor binds,
 * listens and starts serve(), which accepts a connection, lets handle() read the request and
 * reply, and closes it before taking the next. Tests register answers and read counts from their
 * own thread, so both maps are guarded by m_mutex, and an atomic flag ends the loop.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace sunny_test {
namespace {

int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one. getsockname() below reads back which, in network
    // byte order.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind a loopback port");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

void sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

int unusedLoopbackPort() {
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

LoopbackHttpServer::LoopbackHttpServer() {
    m_listener = bindLoopback(m_port);
    ::listen(m_listener, 8);
    // The thread starts last, since serve() uses the listener at once.
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag must be set before join(), or serve() would never return. The listener is closed
    // only after the thread has stopped polling it.
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

void LoopbackHttpServer::answer(const std::string& path, CannedAnswer canned) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(canned);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int LoopbackHttpServer::requestsFor(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    auto it = m_requests.find(path);
    return it == m_requests.end() ? 0 : it->second;
}

void LoopbackHttpServer::serve() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 20 ms limit bounds how long an idle server takes to notice the stop flag.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0) continue;
        handle(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::handle(int connection) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers; a request body is not waited for. A client
    // silent for a second, or one that hangs up early, gets no answer and is not counted.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 1000) <= 0) return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // For "GET /a HTTP/1.1" the first space is at 3, so start is 4; the next space is at 6, which
    // leaves the two characters "/a". A query string stays part of the path.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    CannedAnswer canned{404, "not here"};
    {
        std::lock_guard lock(m_mutex);
        // Counted before the delay, so a test can see a request that is still waiting for its
        // answer. The answer is copied so that the lock is not held during the wait.
        ++m_requests[path];
        if (auto it = m_answers.find(path); it != m_answers.end()) canned = it->second;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(canned.delayMs);
    while (std::chrono::steady_clock::now() < until) {
        // Sleeping in short slices lets the destructor interrupt a long delay.
        if (m_stopping) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A cut-short body of 20 bytes is announced as 1020, so the client sees the connection close
    // 1000 bytes early.
    const size_t promised = canned.body.size() + (canned.cutShort ? 1000 : 0);
    std::string head = "HTTP/1.1 " + std::to_string(canned.status) +
                       " Canned\r\nContent-Length: " + std::to_string(promised) +
                       "\r\nConnection: close\r\n\r\n";
    sendAll(connection, head + canned.body);
}

}  // namespace sunny_test
