/*
 * An AssetDir redirects the process-wide asset root for as long as it lives, so tests create it
 * before they load and keep it until their engine is gone.
 */
#pragma once
// A temporary asset folder with scene and template files written by the test, and
// an engine running on it headless.
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

class AssetDir {
public:
    AssetDir() {
        // The process id separates test processes and the counter separates folders within one
        // process.
        root_ = std::filesystem::temp_directory_path() /
                ("lampion-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        std::filesystem::create_directories(root_ / "data");
        write("settings.json", R"({"layers": ["Default", "Ground", "Player"]})");
        previous_ = lp::files::asset_root();
        lp::files::set_asset_root(root_.string());
        // Templates cached from the previous root would otherwise answer for names in this one.
        lp::scene_file::clear_template_cache();
    }
    ~AssetDir() {
        lp::files::set_asset_root(previous_);
        lp::scene_file::clear_template_cache();
        std::error_code ec;
        // The error_code form reports a failed removal without throwing from the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    void write(const std::string& name, const std::string& text) {
        // The stream creates no folders, so name must lie in one that exists.
        std::ofstream(root_ / name) << text;
    }

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path root_;
    std::string previous_;
};

inline void run_frames(lp::Engine& e, int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) e.frame(dt);
}
