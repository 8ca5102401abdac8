/*
 * Tests web requests as game code uses them, inside an engine that runs real frames. A Fetcher
 * starts a sequence that asks for its address, sleeps until the request is done and then copies
 * the result where the test can read it. frames_until advances the engine, and with it both the
 * sequences and the requests, while LocalServer answers on its own threads. The last test drives
 * the same path through a scene file and WebTextLabel components.
 */
#include "platform/web/WebSystem.h"
#include "LocalServer.h"
#include "platform/core/Fixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/web/WebTextLabel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Fetches its address in a timed sequence, the way the game's notice boards do.
class Fetcher : public lp::Behaviour {
public:
    std::string url;
    bool finished = false;
    // A copy, so it stays readable after the sequence has ended and its request handle is gone.
    // Only meaningful once finished is true.
    lp::web::Result result;

    // url must be set before this call, since the sequence reads it when it makes the request.
    void begin() { start_sequence(fetch()); }

private:
    lp::Sequence fetch() {
        // The handle is a local of the coroutine, so it lives exactly as long as the sequence.
        // Ending the sequence early drops it, which is how a disabled owner cancels its transfer.
        auto request = lp::web::get_with_settings(url);
        co_await lp::wait_for(request);
        result = request->result();
        // Set last, so a test that sees finished can rely on result.
        finished = true;
    }
};

} // namespace

LP_BEHAVIOUR(Fetcher, Fetcher) {}

namespace {

class WebFrames : public ::testing::Test {
protected:
    void SetUp() override { lp::log::set_console(false); }

    Fetcher* fetcher(const std::string& path) {
        auto* f = engine->scene().create_entity("Fetch " + path)->add<Fetcher>();
        f->url = server.url(path);
        return f;
    }
    // Real frames until `cond` holds; the limit only keeps a broken build from hanging.
    bool frames_until(const std::function<bool()>& cond) {
        for (int i = 0; i < 2000; ++i) {
            // Each round advances game time by 1/60 s whatever the real time, while the sleep
            // below gives the server and the worker real time to progress. The 2000 rounds make at
            // least 10 s.
            engine->frame(1.0f / 60);
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    LocalServer server;
    AssetDir assets;
    // Declared last, so the engine is built after the server and the asset folder and destroyed
    // before them.
    std::unique_ptr<lp::Engine> engine = std::make_unique<lp::Engine>();
};

TEST_F(WebFrames, SequencesWaitForTheirRequestsSeveralInFlight) {
    Fetcher* hello = fetcher("/hello");
    Fetcher* missing = fetcher("/missing");
    // Both sequences begin before any frame runs, so neither request waits for the other to
    // finish.
    hello->begin();
    missing->begin();
    ASSERT_TRUE(frames_until([&] { return hello->finished && missing->finished; }));
    EXPECT_TRUE(hello->result.ok()) << hello->result.message;
    EXPECT_EQ(hello->result.text, "Selamat datang di pasar malam \xE2\x9C\xA8");
    EXPECT_EQ(missing->result.error, lp::web::ErrorKind::http_status);
    EXPECT_EQ(missing->result.status, 404);
}

TEST_F(WebFrames, TheSettingsBoundSizeAndTime) {
    struct Case {
        const char* key;
        double value;
        const char* path;
        lp::web::ErrorKind kind;
    };
    // Both rows use the same engine, so the 10 byte limit still holds in the second one. It
    // doesn't matter there, because /slow never sends a body.
    for (const Case& c : {Case{"web.max_bytes", 10, "/hello", lp::web::ErrorKind::too_large},
                          Case{"web.total_timeout", 0.3, "/slow", lp::web::ErrorKind::connection}}) {
        SCOPED_TRACE(c.key);
        // Set before begin(), because the request is made with the settings and takes no options
        // of its own.
        engine->settings().set(c.key, c.value);
        Fetcher* f = fetcher(c.path);
        f->begin();
        ASSERT_TRUE(frames_until([&] { return f->finished; }));
        EXPECT_EQ(f->result.error, c.kind) << f->result.message;
    }
}

TEST_F(WebFrames, DisablingTheOwnerCancelsItsRequest) {
    Fetcher* f = fetcher("/slow");
    f->begin();
    // The request must have reached the server first; otherwise slow_closed could never rise.
    ASSERT_TRUE(frames_until([&] { return server.slow_started == 1; }));
    f->entity().set_active(false);
    EXPECT_TRUE(frames_until([&] { return server.slow_closed == 1; }));
    // The sequence must not resume after the cancel, so the lines behind its co_await never ran.
    EXPECT_FALSE(f->finished);
}

TEST_F(WebFrames, AWebTextLabelShowsTheTextOrItsFailedText) {
    // "Notice" has an address nobody answers and a setting that must win over it; naming no label,
    // it writes to the Label on its own entity. "Broken" has no Label and names the one on
    // "Other", where its failed_text must appear. The raw string is split to insert the server's
    // address, whose port differs from run to run.
    assets.write("scenes/Board.json", R"({"name": "Board", "entities": [
        {"name": "Notice", "components": [{"type": "Label", "text": "..."},
            {"type": "WebTextLabel", "url": "http://127.0.0.1:1/never", "url_setting": "web.notice_url"}]},
        {"name": "Other", "components": [{"type": "Label"}]},
        {"name": "Broken", "components": [
            {"type": "WebTextLabel", "url": ")" + server.url("/busy") + R"(", "label": "/Other#Label",
             "failed_text": "tutup"}]}]})");
    // The setting has to exist before the scene loads, as the labels may start fetching from the
    // first frame.
    engine->settings().set("web.notice_url", server.url("/hello"));
    lp::LoadErrors errors;
    ASSERT_TRUE(engine->load_scene_now("Board", errors)) << (errors.empty() ? "" : errors.lines()[0]);
    auto text = [&](const char* path) { return engine->scene().find_path(path)->get<lp::Label>()->text; };
    // "..." and the empty text are what the two labels start with, so a change in both means that
    // both requests have ended.
    ASSERT_TRUE(frames_until([&] { return text("/Notice") != "..." && text("/Other") != ""; }));
    EXPECT_EQ(text("/Notice"), "Selamat datang di pasar malam \xE2\x9C\xA8");
    EXPECT_EQ(text("/Other"), "tutup");
    EXPECT_TRUE(lp::log::contains("HTTP 503"));
}

} // namespace
