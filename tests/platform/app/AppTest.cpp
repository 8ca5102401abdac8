/*
 * Checks the lp::app functions: which addresses open_url accepts and hands on, the quit flag, the
 * platform answer and the target frame rate. The open_url tests go through a fixture that puts a
 * script in the launcher's place; the script records its arguments in a file, and received() waits
 * for that file and reads them back.
 */
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Puts a stand-in `xdg-open` first on PATH that writes each argument it gets, NUL
// separated, to a file, so the test sees exactly what the launcher would.
class OpenUrl : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart; within one run TearDown deletes the folder, so a
    // test does not read its predecessor's arguments.
    fs::path dir = fs::temp_directory_path() / ("lampion_open_url_" + std::to_string(::getpid()));
    fs::path out = dir / "args";
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        lp::log::set_console(false);
        fs::create_directories(dir);
        const fs::path stub = dir / "xdg-open";
        // The script writes to a .part file and then renames it, so once out exists it is complete
        // and received() cannot read half of it.
        std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" << out.string() << ".part\"\nmv \""
                            << out.string() << ".part\" \"" << out.string() << "\"\n";
        fs::permissions(stub, fs::perms::owner_all);
        ::setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path.c_str(), 1);
        fs::remove_all(dir);
    }

    // The arguments the stub received; the wait only guards against a stub that never runs.
    std::vector<std::string> received() {
        for (int i = 0; i < 1000 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(out, std::ios::binary);
        std::vector<std::string> args;
        for (std::string a; std::getline(in, a, '\0');)
            args.push_back(a);
        return args;
    }
};

TEST_F(OpenUrl, TheWholeAddressArrivesAsOneArgument) {
    // A shell would split this at the spaces or expand $(reboot) and the backquotes; one equal
    // element shows the text arrived unchanged.
    const std::string url = "https://example.test/toko?nama=Kopi \"Pak\" 'Budi'&x=$(reboot);rm -rf ~ `id`";
    ASSERT_TRUE(lp::app::open_url(url));
    EXPECT_EQ(received(), std::vector<std::string>{url});
}

TEST_F(OpenUrl, OnlyWebAddressesOpen) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/", "", "http://",
                            "https://a.test/\nsecond line", "xdg-open", "-h", "mailto:a@b.test"}) {
        EXPECT_FALSE(lp::app::open_url(url)) << url;
    }
    EXPECT_TRUE(lp::log::contains("only http and https addresses open"));
    EXPECT_FALSE(fs::exists(out));
    // The scheme is matched without regard to case, and the address is passed on as spelled.
    EXPECT_TRUE(lp::app::open_url("HTTP://Pasar.test/"));
    EXPECT_EQ(received(), std::vector<std::string>{"HTTP://Pasar.test/"});
}

TEST(App, QuitAndPlatform) {
    // The quit flag outlives a single test, so it is cleared before and after.
    lp::app::reset_quit();
    EXPECT_FALSE(lp::app::quit_requested());
    lp::app::request_quit();
    EXPECT_TRUE(lp::app::quit_requested());
    lp::app::reset_quit();
    EXPECT_EQ(lp::app::platform(), lp::app::Platform::desktop);
    EXPECT_FALSE(lp::app::is_android());
}

} // namespace

namespace {

TEST(App, TargetFrameRateGoesToTheEnginesClock) {
    lp::log::set_console(false);
    lp::Engine engine;
    lp::app::set_target_frame_rate(30);
    // The engine is never handed to the call, yet its clock must show the 30.
    EXPECT_EQ(engine.time().target_frame_rate, 30);
    lp::app::set_target_frame_rate(0);  // refused, logged
    EXPECT_EQ(lp::app::target_frame_rate(), 30);
}

} // namespace
