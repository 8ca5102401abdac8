#pragma once
// Logging for the engine and the game. Every line goes to the console (spdlog) and
// is also kept in memory so that play scripts and dumps can read it back.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace lp::log {

enum class Level { debug, info, warn, error };

void write(Level level, std::string_view text);

// All lines so far (bounded: the oldest are dropped past a large limit).
std::vector<std::string> lines();
// The last n lines.
std::vector<std::string> last_lines(std::size_t n);
bool contains(std::string_view needle);
void clear();
// Console output can be silenced (tests, headless runs with --quiet).
void set_console(bool on);

template <class... A> void debug(fmt::format_string<A...> f, A&&... a) {
    write(Level::debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void info(fmt::format_string<A...> f, A&&... a) {
    write(Level::info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void warn(fmt::format_string<A...> f, A&&... a) {
    write(Level::warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void error(fmt::format_string<A...> f, A&&... a) {
    write(Level::error, fmt::format(f, std::forward<A>(a)...));
}

} // namespace lp::log
