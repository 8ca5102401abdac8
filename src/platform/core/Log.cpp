/*
 * Stores each line in a bounded in-memory queue and, unless silenced, also sends it to a coloured
 * stderr logger. The queue, the console switch and the logger share one Store, and every public
 * function locks its mutex for the whole call.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace lp::log {
namespace {

constexpr std::size_t kMaxLines = 200000;

struct Store {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;
};

Store& store() {
    static Store s;
    return s;
}

// Creates the logger on first use. The caller must already hold the store's mutex, since nothing
// is locked here.
spdlog::logger& console() {
    auto& s = store();
    if (!s.logger) {
        s.logger = spdlog::stderr_color_mt("lampion");
        s.logger->set_pattern("[%l] %v");
        s.logger->set_level(spdlog::level::debug);
    }
    return *s.logger;
}

} // namespace

void write(Level level, std::string_view text) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.lines.emplace_back(text);
    if (s.lines.size() > kMaxLines) s.lines.pop_front();
    // Checked after storing, so silenced lines can still be read back.
    if (!s.console) return;
    switch (level) {
    // The text is passed as an argument, so braces inside it are not taken for format fields.
    case Level::debug: console().debug("{}", text); break;
    case Level::info: console().info("{}", text); break;
    case Level::warn: console().warn("{}", text); break;
    case Level::error: console().error("{}", text); break;
    }
}

std::vector<std::string> lines() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // A copy, because the queue may change once the lock is released.
    return {s.lines.begin(), s.lines.end()};
}

std::vector<std::string> last_lines(std::size_t n) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // The size test keeps the iterator from going before the start: with 5 lines, n = 2 starts at
    // index 3 and n = 9 returns all 5.
    auto from = s.lines.size() > n ? s.lines.end() - static_cast<std::ptrdiff_t>(n) : s.lines.begin();
    return {from, s.lines.end()};
}

bool contains(std::string_view needle) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void clear() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void set_console(bool on) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

} // namespace lp::log
