#pragma once
// The lampion executable's command line and main loop (window or headless), for
// players, tests, benchmarks and replays.
namespace lp::runner {

int main(int argc, char** argv);

} // namespace lp::runner
