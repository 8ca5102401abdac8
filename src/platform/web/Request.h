#pragma once
// Text files fetched over the web (voucher codes, the player-name list, the ad switch).
// `get` starts a GET on the web worker thread and returns at once; the answer becomes
// visible only when the main thread calls `poll()` at a frame boundary, so game code
// sees a request finish between two frames and never in the middle of one. Dropping
// the last handle cancels the transfer (a timed sequence that stops releases its
// request). Only http and https are fetched.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lp::web {

struct Options {
    double connect_timeout = 10; // seconds
    double total_timeout = 20;   // seconds, the whole transfer
    std::size_t max_bytes = 1 << 20;
};

enum class ErrorKind {
    none,
    connection,  // unreachable, refused, timed out, cut off, shut down
    http_status, // the server answered with an error status
    too_large,   // the body is over Options::max_bytes
    bad_scheme,  // not http or https (also a redirect elsewhere)
    not_text,    // the body is not valid UTF-8
};

struct Result {
    std::string text; // the body (without a UTF-8 byte order mark); empty on any error
    ErrorKind error = ErrorKind::none;
    long status = 0;         // the HTTP status, when the server answered
    std::string status_text; // "Not Found"
    std::string message;     // what went wrong, for the log
    bool ok() const { return error == ErrorKind::none; }
};

std::string_view to_string(ErrorKind kind);

struct Transfer;

class Request {
public:
    explicit Request(std::shared_ptr<Transfer> transfer);
    ~Request(); // cancels a transfer still running; never waits for it
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // True from the poll() that saw the transfer end (or at once for a refused address).
    bool done() const;
    // Meaningful once done(); before that an empty result.
    const Result& result() const;
    const std::string& url() const;

private:
    std::shared_ptr<Transfer> transfer_;
};

std::shared_ptr<Request> get(std::string url, Options options = {});

// Main thread, once a frame: makes the requests that ended since the last call done.
void poll();

// Cancels everything in flight and joins the worker; the requests still held become
// done with a connection error. A later get() starts the worker again.
void shutdown();

} // namespace lp::web
