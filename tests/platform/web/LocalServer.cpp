/*
 * Runs the test server on plain sockets. The constructor binds and listens, then starts a thread
 * that hands each accepted connection to serve() on a thread of its own. serve() reads the request
 * header, picks an answer by path, sends it and waits for the client to close. Waits for input are
 * polls of 20 ms, so the threads soon notice stop_, which the destructor sets before joining them.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

void send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data, so the loop continues from the offset.
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
        // whole test process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return; // the client went away
        sent += static_cast<std::size_t>(n);
    }
}

// extra must hold complete header lines, each ending in "\r\n", because the blank line that ends
// the header follows it directly.
std::string response(const std::string& status, const std::string& body, const std::string& extra = {}) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// The port in addr stays 0, which lets the system choose a free one; getsockname then reads the
// choice back. The caller owns the returned descriptor.
int bound_socket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

LocalServer::LocalServer() {
    listener_ = bound_socket(port_);
    ::listen(listener_, 16);
    // Started last, because accept_loop() uses listener_ at once. Clients can already queue on the
    // listening socket before the thread runs.
    acceptor_ = std::thread([this] { accept_loop(); });
}

LocalServer::~LocalServer() {
    stop_ = true;
    // The acceptor is joined first, so nothing can add to connections_ while the loop below walks
    // it.
    acceptor_.join();
    for (auto& t : connections_)
        t.join();
    ::close(listener_);
}

std::string LocalServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalServer::free_port() {
    int port = 0;
    ::close(bound_socket(port));
    return port;
}

void LocalServer::accept_loop() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished threads stay in the vector until the destructor joins them.
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalServer::serve(int fd) {
    std::string request;
    char buf[2048];
    // The header may arrive in several pieces, so the end marker is searched in all that was
    // received so far.
    while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    const auto sp = request.find(' ');
    // In "GET /hello HTTP/1.1" the spaces are at 3 and 10, so 10 - 3 - 1 = 6 characters from 4 on
    // give "/hello".
    const std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);

    if (path == "/hello") {
        send_all(fd, response("200 OK", "Selamat datang di pasar malam \xE2\x9C\xA8"));
    } else if (path == "/bom") {
        send_all(fd, response("200 OK", "\xEF\xBB\xBFkode: LAMPION"));
    } else if (path == "/missing") {
        send_all(fd, response("404 Not Found", "no such file"));
    } else if (path == "/busy") {
        send_all(fd, response("503 Service Unavailable", "later"));
    } else if (path == "/binary") {
        // The explicit length keeps the zero byte and what follows it; a plain literal would end
        // there.
        send_all(fd, response("200 OK", std::string("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12)));
    } else if (path == "/big") {
        // 2 << 20 is 2097152 bytes, twice the 1048576 cap that the request tests expect.
        send_all(fd, response("200 OK", std::string(2 << 20, 'x')));
    } else if (path == "/big-unsized") {
        // No length announced: the cap has to be enforced while reading.
        send_all(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        const std::string chunk(64 << 10, 'y');
        // 32 chunks of 65536 bytes also make 2 MiB. After a hang-up send_all returns quietly, so
        // the remaining rounds do no harm.
        for (int i = 0; i < 32 && !stop_; ++i)
            send_all(fd, chunk);
    } else if (path == "/to-hello") {
        send_all(fd, response("302 Found", "", "Location: /hello\r\n"));
    } else if (path == "/to-ftp") {
        send_all(fd, response("302 Found", "", "Location: ftp://127.0.0.1/file.txt\r\n"));
    } else if (path == "/slow") {
        // Never answers; waits for the client to give up or hang up.
        ++slow_started;
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) {
                ++slow_closed;
                break;
            }
        }
    } else {
        send_all(fd, response("400 Bad Request", ""));
    }
    ::shutdown(fd, SHUT_WR);
    // Drain until the client closes, so it reads the whole answer before the reset.
    for (int i = 0; i < 50; ++i) {
        // At most 50 waits of 20 ms, so a client that never closes holds this thread for about a
        // second.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
    ::close(fd);
}
