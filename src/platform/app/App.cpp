#include "platform/app/App.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <SDL_misc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace lp::app {
namespace {

std::atomic<bool> quit_flag{false};

bool has_web_scheme(std::string_view url) {
    auto lower = [](std::string_view s, std::size_t n) {
        std::string out(s.substr(0, n));
        for (auto& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string head = lower(url, 8);
    const std::size_t after = head.starts_with("https://") ? 8 : head.starts_with("http://") ? 7 : 0;
    return after != 0 && url.size() > after; // a scheme with no host opens nothing
}

// Control characters (a NUL would cut the argument short, a newline could start
// another line for the launcher) have no place in an address from scene data.
bool has_control_chars(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

} // namespace

Platform platform() {
#ifdef __ANDROID__
    return Platform::android;
#else
    return Platform::desktop;
#endif
}

bool is_android() {
    return platform() == Platform::android;
}

void request_quit() {
    quit_flag = true;
}
bool quit_requested() {
    return quit_flag;
}
void reset_quit() {
    quit_flag = false;
}

bool open_url(std::string_view url) {
    if (!has_web_scheme(url) || has_control_chars(url)) {
        log::warn("app: refused to open \"{}\": only http and https addresses open", url.substr(0, 200));
        return false;
    }
    std::string arg(url);
#ifdef __ANDROID__
    if (SDL_OpenURL(arg.c_str()) != 0) {
        log::warn("app: could not open {}: {}", arg, SDL_GetError());
        return false;
    }
    return true;
#else
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::warn("app: could not start xdg-open for {}: {}", arg, std::strerror(rc));
        return false;
    }
    // The launcher may outlive this call (it can wait for the browser); reap it on the
    // side so it never lingers as a zombie and the frame never waits for it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    log::info("app: opening {}", arg);
    return true;
#endif
}

void set_target_frame_rate(int fps) {
    if (fps < 1) {
        log::warn("app: a target frame rate of {} makes no sense; keeping {}", fps, target_frame_rate());
        return;
    }
    if (Engine::exists()) Engine::current().time().target_frame_rate = fps;
}

int target_frame_rate() {
    return Engine::exists() ? Engine::current().time().target_frame_rate : Time{}.target_frame_rate;
}

} // namespace lp::app
