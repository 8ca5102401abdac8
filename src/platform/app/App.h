#pragma once
// Services of the application around the game: quitting (the exit button exists only
// on phones), opening the stall's web page in the system browser, and which platform
// the game runs on.
#include <string_view>

namespace lp::app {

enum class Platform { desktop, android };

Platform platform();
bool is_android();

// The main loop ends after the frame in which this was asked.
void request_quit();
bool quit_requested();
// A new run in the same process (tests, the runner) starts with no quit pending.
void reset_quit();

// Opens an http or https address in the system browser and returns at once. Anything
// else (file:, javascript:, an app's own scheme) is refused with a log line. The
// address is handed to the browser launcher as one argument, never through a shell.
bool open_url(std::string_view url);

// The frame rate the main loop aims for (the window's frame limiter reads it from the
// engine's clock). Values below 1 are refused with a log line. No effect without an engine.
void set_target_frame_rate(int fps);
int target_frame_rate();

} // namespace lp::app
