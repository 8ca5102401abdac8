#pragma once
// A small HTTP server on 127.0.0.1 for the web tests, with one path per way a real
// server can answer badly. Each connection is served on its own thread.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalServer {
public:
    LocalServer();
    ~LocalServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // /slow connections accepted, and those the client then closed.
    std::atomic<int> slow_started{0};
    std::atomic<int> slow_closed{0};

    // A port that nothing listens on (bound, then closed again).
    static int free_port();

private:
    void accept_loop();
    void serve(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};
