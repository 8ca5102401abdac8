#pragma once
// The one web thread. It runs every transfer at once through a libcurl multi handle,
// so a slow server never holds up another request, and a cancel or shutdown wakes it
// straight away instead of waiting out a timeout.
#include "platform/web/Transfer.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lp::web {

class Worker {
public:
    // Started on first use; nullptr is never returned.
    static Worker& instance();
    // Only when it has been started (poll must not start a thread).
    static Worker* running();
    // Stops and destroys the worker; returns the transfers that ended meanwhile.
    static std::vector<std::shared_ptr<Transfer>> shut_down();
    ~Worker();

    void submit(std::shared_ptr<Transfer> transfer);
    // Wakes the thread so a transfer whose `cancelled` flag is set is dropped at once.
    void wake();
    // Transfers that ended since the last call, in the order they ended.
    std::vector<std::shared_ptr<Transfer>> take_finished();
    // Ends every transfer as "shut down" and joins the thread.
    void stop();

private:
    Worker();
    void run();

    std::mutex mutex_;
    std::vector<std::shared_ptr<Transfer>> incoming_;
    std::vector<std::shared_ptr<Transfer>> finished_;
    bool stopping_ = false;
    void* multi_ = nullptr; // CURLM*, kept out of this header
    std::thread thread_;
};

} // namespace lp::web
