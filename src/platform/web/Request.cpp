/*
 * Gives game code a handle on a transfer that runs on another thread. get refuses a wrong scheme
 * on the spot or submits the transfer to the worker; poll and shutdown collect what the worker has
 * ended and set `published`, the flag that done, result and the destructor go by. It is set only
 * after the transfer has been collected under the worker's lock, so the result can then be read
 * without locking.
 */
#include "platform/web/Request.h"

#include "platform/core/Log.h"
#include "platform/web/Transfer.h"
#include "platform/web/Worker.h"

#include <algorithm>
#include <cctype>

namespace lp::web {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

const Result& empty_result() {
    static const Result r;
    return r;
}

void publish(const std::vector<std::shared_ptr<Transfer>>& ended) {
    for (const auto& t : ended)
        t->published = true;
}

} // namespace

std::string_view to_string(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::none:
        return "none";
    case ErrorKind::connection:
        return "connection";
    case ErrorKind::http_status:
        return "http_status";
    case ErrorKind::too_large:
        return "too_large";
    case ErrorKind::bad_scheme:
        return "bad_scheme";
    case ErrorKind::not_text:
        return "not_text";
    }
    return "?";
}

Request::Request(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}

Request::~Request() {
    if (transfer_->published) return;
    transfer_->cancelled = true;
    // The flag is set before the wake so that the woken thread sees it. running() is used because
    // dropping a handle must not start a thread.
    if (Worker* w = Worker::running()) w->wake();
}

bool Request::done() const {
    return transfer_->published;
}

const Result& Request::result() const {
    return transfer_->published ? transfer_->result : empty_result();
}

const std::string& Request::url() const {
    return transfer_->url;
}

std::shared_ptr<Request> get(std::string url, Options options) {
    auto transfer = std::make_shared<Transfer>(std::move(url), options);
    const std::string_view u = transfer->url;
    if (!starts_with_nocase(u, "http://") && !starts_with_nocase(u, "https://")) {
        // Refused here and now: no thread, no wait.
        transfer->result.error = ErrorKind::bad_scheme;
        transfer->result.message = "only http and https addresses are fetched";
        transfer->published = true;
        log::warn("web: refused \"{}\": not an http or https address", u.substr(0, 200));
        return std::make_shared<Request>(std::move(transfer));
    }
    // The worker shares ownership, so the transfer outlives a handle that is dropped at once.
    Worker::instance().submit(transfer);
    return std::make_shared<Request>(std::move(transfer));
}

void poll() {
    if (Worker* w = Worker::running()) publish(w->take_finished());
}

void shutdown() {
    publish(Worker::shut_down());
}

} // namespace lp::web
