/*
 * Runs the web transfers on one thread, which starts with the worker and is joined by stop. submit
 * puts a transfer in incoming_ and wakes the thread; run takes it over, drives it through libcurl,
 * lets finish or fail fill in its result and moves it to finished_, where take_finished collects
 * it. mutex_ guards the two lists and stopping_. While a transfer is in flight, its body, status
 * text and result are left to the thread.
 */
#include "platform/web/Worker.h"

#include "platform/web/Utf8.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace lp::web {
namespace {

// The one place that owns the worker. It is read and reset without a lock, so instance, running
// and shut_down must not be called from several threads at once.
std::unique_ptr<Worker>& slot() {
    static std::unique_ptr<Worker> worker;
    return worker;
}

CURLM* multi(void* m) {
    return static_cast<CURLM*>(m);
}

// The state curl's callbacks see for one transfer.
struct Easy {
    std::shared_ptr<Transfer> transfer;
    char error[CURL_ERROR_SIZE] = {};
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body never grows past max_bytes, while one of exactly that
    // size passes. This also catches a server that did not announce the size.
    if (t.body.size() + n > t.options.max_bytes) {
        t.over_cap = true;
        return 0; // curl stops with a write error
    }
    t.body.append(data, n);
    return n;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found"): a
// redirect or "100 Continue" is followed by another one.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        t.status_text.clear();
        auto sp = line.find(' ');
        // The first space ends the version and the second ends the code, so "HTTP/1.1 404 Not
        // Found" gives "Not Found". A line without a second space leaves the reason empty.
        if (sp != std::string_view::npos) sp = line.find(' ', sp + 1);
        if (sp != std::string_view::npos) {
            auto reason = line.substr(sp + 1);
            while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
                reason.remove_suffix(1);
            t.status_text = reason;
        }
    }
    // Returning less than the full count would make curl abort the transfer.
    return size * count;
}

// A nonzero return makes curl abort the transfer, so a cancel also takes effect inside a running
// curl call.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled.load() ? 1 : 0;
}

// Never gives less than 1, because curl takes a timeout of 0 as not set: 0.0004 s becomes 1 and
// 2.5 s becomes 2500.
long millis(double seconds) {
    return static_cast<long>(std::llround(std::max(0.001, seconds) * 1000.0));
}

// The handle keeps raw pointers to the transfer and to the error buffer in e, so both must stay in
// place until it is cleaned up.
CURL* make_easy(Easy& e) {
    Transfer& t = *e.transfer;
    CURL* c = curl_easy_init();
    if (!c) return nullptr;
    curl_easy_setopt(c, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, millis(t.options.connect_timeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, millis(t.options.total_timeout));
    // Refused before a byte is read when the server announces the size.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.max_bytes));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // curl calls on_progress only with this at 0; otherwise a cancel would not be noticed there.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, e.error);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Lampion");
    return c;
}

// Leaves no partial body behind, but keeps status and status_text, so a caller can still tell a
// 404 from a 500.
void fail(Transfer& t, ErrorKind kind, std::string message) {
    t.body.clear();
    t.result.text.clear();
    t.result.error = kind;
    t.result.message = std::move(message);
}

// Turns curl's code into the result. An error page such as a 404 arrives with CURLE_OK, so the
// status is tested before the body is looked at. A write error counts as too_large only when
// on_body set over_cap; otherwise it falls through to a connection error.
void finish(Easy& e, CURL* c, CURLcode code) {
    Transfer& t = *e.transfer;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    t.result.status = status;
    t.result.status_text = t.status_text;
    // The buffer starts empty and curl may leave it so; the general text for the code then stands
    // in.
    const std::string detail = e.error[0] ? e.error : curl_easy_strerror(code);
    if (code == CURLE_OK && status >= 400) {
        fail(t, ErrorKind::http_status,
             t.status_text.empty() ? fmt::format("HTTP {}", status)
                                   : fmt::format("HTTP {} {}", status, t.status_text));
    } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.over_cap)) {
        fail(t, ErrorKind::too_large, fmt::format("the body is larger than {} bytes", t.options.max_bytes));
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        fail(t, ErrorKind::bad_scheme, "only http and https are fetched: " + detail);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        fail(t, ErrorKind::connection, "timed out: " + detail);
    } else if (code != CURLE_OK) {
        fail(t, ErrorKind::connection, detail);
    } else if (!is_valid_utf8(t.body)) {
        fail(t, ErrorKind::not_text, "the body is not UTF-8 text");
    } else {
        std::string_view body(t.body);
        if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
        t.result.text = body;
        t.body.clear();
    }
}

} // namespace

Worker& Worker::instance() {
    auto& w = slot();
    if (!w) w.reset(new Worker());
    return *w;
}

Worker* Worker::running() {
    return slot().get();
}

std::vector<std::shared_ptr<Transfer>> Worker::shut_down() {
    auto& w = slot();
    if (!w) return {};
    // stop joins the thread, whose last act is to fill finished_. The list must be taken after
    // that and before reset destroys it.
    w->stop();
    auto last = w->take_finished();
    w.reset();
    return last;
}

Worker::Worker() {
    // The static makes curl's process-wide setup run once, before the first thread starts, however
    // often the worker is made again.
    static const bool global = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)global;
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

Worker::~Worker() {
    stop();
}

void Worker::submit(std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    // curl remembers a wakeup that comes while nobody is polling and ends the next poll at once,
    // so a transfer added just before the thread goes to sleep is not left waiting.
    wake();
}

void Worker::wake() {
    if (multi_) curl_multi_wakeup(multi(multi_));
}

std::vector<std::shared_ptr<Transfer>> Worker::take_finished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

// Runs twice on a shutdown, from shut_down and again from the destructor; the joinable and null
// checks make the second call harmless. The multi handle is cleaned up only after the join,
// because run uses it until then.
void Worker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(multi(multi_));
    multi_ = nullptr;
}

void Worker::run() {
    std::map<CURL*, std::unique_ptr<Easy>> active;
    std::vector<std::shared_ptr<Transfer>> done;
    // curl wants a handle taken out of the multi before it is cleaned up. The Easy goes last,
    // since the handle points into it. Returns the next entry so that loops can go on erasing.
    auto drop = [&](std::map<CURL*, std::unique_ptr<Easy>>::iterator it) {
        curl_multi_remove_handle(multi(multi_), it->first);
        curl_easy_cleanup(it->first);
        return active.erase(it);
    };
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> starting;
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            stopping = stopping_;
            starting.swap(incoming_);
            // Hands over what the last pass ended. The results were written before this lock is
            // taken, so whoever collects them under the same lock sees them complete.
            finished_.insert(finished_.end(), done.begin(), done.end());
            done.clear();
        }
        if (stopping) {
            // These never reached curl; those already in flight are failed after the loop.
            for (auto& t : starting) {
                fail(*t, ErrorKind::connection, "the request was shut down");
                done.push_back(std::move(t));
            }
            break;
        }
        for (auto& t : starting) {
            if (t->cancelled) continue;
            // On the heap, so the error buffer keeps its address when the pointer moves into the
            // map.
            auto e = std::make_unique<Easy>(Easy{t});
            CURL* c = make_easy(*e);
            if (!c) {
                fail(*t, ErrorKind::connection, "cannot start a transfer");
                done.push_back(t);
                continue;
            }
            curl_multi_add_handle(multi(multi_), c);
            active.emplace(c, std::move(e));
        }
        // A dropped handle leaves nobody to read the result: the transfer just goes.
        for (auto it = active.begin(); it != active.end();)
            it = it->second->transfer->cancelled ? drop(it) : std::next(it);

        int still_running = 0;
        curl_multi_perform(multi(multi_), &still_running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi(multi_), &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            // finish and the push come before drop, which frees the Easy they read from; curl's
            // msg is no longer valid after the removal either.
            finish(*it->second, it->first, msg->data.result);
            done.push_back(it->second->transfer);
            drop(it);
        }
        if (!done.empty()) continue; // hand them over before sleeping
        // Sleeps for at most a second; network activity, a curl timeout or wake ends it sooner.
        curl_multi_poll(multi(multi_), nullptr, 0, 1000, nullptr);
    }
    for (auto it = active.begin(); it != active.end();) {
        Transfer& t = *it->second->transfer;
        fail(t, ErrorKind::connection, "the request was shut down");
        done.push_back(it->second->transfer);
        it = drop(it);
    }
    // `done` now holds the waiting and the active transfers that were shut down, so one waiting
    // and two active give three for the final take_finished.
    std::lock_guard lock(mutex_);
    finished_.insert(finished_.end(), done.begin(), done.end());
}

} // namespace lp::web
