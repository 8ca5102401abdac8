/*
 * Tests the web client against a LocalServer on the same machine. A request started with get() is
 * carried out in the background, but its outcome is published only by lp::web::poll(), so the
 * tests call frames_until to play the part of the frame loop. Addresses with a refused scheme are
 * the exception: they are done when get() returns. Every fixture test ends with
 * lp::web::shutdown(), and a later get() must work again after it.
 */
#include "platform/web/Request.h"
#include "LocalServer.h"
#include "platform/core/Log.h"
#include "platform/web/Utf8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using lp::web::ErrorKind;

// Frames until `cond` holds. The limit only keeps a broken build from hanging.
bool frames_until(const std::function<bool()>& cond) {
    // 3000 rounds of 5 ms are at least 15 s of waiting before the test gives up.
    for (int i = 0; i < 3000; ++i) {
        lp::web::poll();
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// TearDown runs before the server member is destroyed, so the client has stopped before its peer
// goes away.
class Web : public ::testing::Test {
protected:
    void SetUp() override { lp::log::set_console(false); }
    void TearDown() override { lp::web::shutdown(); }
    LocalServer server;
};

TEST_F(Web, TextArrivesAtAFrameBoundary) {
    auto r = lp::web::get(server.url("/hello"));
    // Without poll() it never becomes done, however long the worker has been finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r->done());
    // The result can be read before the request is done; it is simply still empty.
    EXPECT_EQ(r->result().text, "");
    ASSERT_TRUE(frames_until([&] { return r->done(); }));
    EXPECT_TRUE(r->result().ok()) << r->result().message;
    EXPECT_EQ(r->result().text, "Selamat datang di pasar malam \xE2\x9C\xA8");
    EXPECT_EQ(r->result().status, 200);
}

TEST_F(Web, EveryOutcomeWithSeveralInFlightAtOnce) {
    // One request and its expected outcome. status is 0 when no answer came at all, as with /slow,
    // while /to-ftp keeps 302 because the redirect itself did arrive before its target was
    // refused.
    struct Case {
        std::string path;
        lp::web::Options options;
        ErrorKind kind;
        long status;
        std::string text_or_message; // the text when ok, else part of the message
    };
    // The short total_timeout makes /slow fail within the frame limit, without changing the limits
    // of the other requests.
    const lp::web::Options quick{.connect_timeout = 2, .total_timeout = 0.5};
    const std::string hello = "Selamat datang di pasar malam \xE2\x9C\xA8";
    // The mark that /bom sends in front of its text must be gone from the result, and a followed
    // redirect reports the final status, 200 and not 302.
    std::vector<Case> cases = {
        {"/hello", {}, ErrorKind::none, 200, hello},
        {"/bom", {}, ErrorKind::none, 200, "kode: LAMPION"},
        {"/to-hello", {}, ErrorKind::none, 200, hello},
        {"/missing", {}, ErrorKind::http_status, 404, "HTTP 404 Not Found"},
        {"/busy", {}, ErrorKind::http_status, 503, "HTTP 503 Service Unavailable"},
        {"/big", {}, ErrorKind::too_large, 200, "larger than 1048576 bytes"},
        {"/big-unsized", {}, ErrorKind::too_large, 200, "larger than 1048576 bytes"},
        {"/binary", {}, ErrorKind::not_text, 200, "not UTF-8"},
        {"/to-ftp", {}, ErrorKind::bad_scheme, 302, "only http and https"},
        {"/slow", quick, ErrorKind::connection, 0, "timed out"},
        // The cap is inclusive: a body of exactly max_bytes is fine, one more is not.
        {"/hello", {.max_bytes = hello.size()}, ErrorKind::none, 200, hello},
        {"/hello", {.max_bytes = hello.size() - 1}, ErrorKind::too_large, 200, "larger than"},
    };
    // Runs parallel to cases: requests[i] belongs to cases[i], so the order in which transfers
    // finish doesn't matter.
    std::vector<std::shared_ptr<lp::web::Request>> requests;
    // All are started before the first poll(), which is what puts them in flight together.
    for (const auto& c : cases)
        requests.push_back(lp::web::get(server.url(c.path), c.options));
    ASSERT_TRUE(frames_until(
        [&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->done(); }); }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto& res = requests[i]->result();
        SCOPED_TRACE(c.path + " -> " + std::string(lp::web::to_string(res.error)) + ": " + res.message);
        EXPECT_EQ(res.error, c.kind);
        EXPECT_EQ(res.status, c.status);
        if (c.kind == ErrorKind::none) {
            EXPECT_EQ(res.text, c.text_or_message);
        } else {
            // A failed request exposes no partial text, even when part of the body was already
            // read, as with /big-unsized.
            EXPECT_EQ(res.text, "");
            EXPECT_NE(res.message.find(c.text_or_message), std::string::npos);
        }
    }
    // Index 3 is the /missing row; a row inserted above it would shift this check to another
    // request.
    EXPECT_EQ(requests[3]->result().status_text, "Not Found");
}

TEST_F(Web, RefusedConnectionIsAConnectionError) {
    // The port was just released, so the connection is refused at once instead of timing out.
    auto r = lp::web::get("http://127.0.0.1:" + std::to_string(LocalServer::free_port()) + "/x");
    ASSERT_TRUE(frames_until([&] { return r->done(); }));
    EXPECT_EQ(r->result().error, ErrorKind::connection);
    EXPECT_FALSE(r->result().message.empty());
}

TEST_F(Web, OtherSchemesFailAtOnce) {
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "", "httpx://a",
                            "127.0.0.1/hello"}) {
        auto r = lp::web::get(url);
        // No poll() has run, so the refusal must come from get() itself.
        EXPECT_TRUE(r->done()) << url;
        EXPECT_EQ(r->result().error, ErrorKind::bad_scheme) << url;
    }
    EXPECT_TRUE(lp::log::contains("not an http or https address"));
    // Upper case is still http.
    auto r = lp::web::get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/hello");
    ASSERT_TRUE(frames_until([&] { return r->done(); }));
    EXPECT_TRUE(r->result().ok()) << r->result().message;
}

TEST_F(Web, DroppingTheHandleCancelsTheTransfer) {
    auto r = lp::web::get(server.url("/slow"));
    // Waiting for the server's count makes sure a running transfer is cancelled, not one that
    // never left the queue.
    ASSERT_TRUE(frames_until([&] { return server.slow_started == 1; }));
    // This was the test's only handle; letting go of it is the whole cancel request.
    r.reset();
    // The worker hangs up long before the 20 s timeout.
    EXPECT_TRUE(frames_until([&] { return server.slow_closed == 1; }));
}

TEST_F(Web, ShutdownEndsWhatIsInFlightAndTheWorkerComesBack) {
    auto r = lp::web::get(server.url("/slow"));
    ASSERT_TRUE(frames_until([&] { return server.slow_started == 1; }));
    lp::web::shutdown();
    // shutdown() completes open requests itself, so done() holds without another poll().
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->result().error, ErrorKind::connection);
    EXPECT_NE(r->result().message.find("shut down"), std::string::npos);

    auto again = lp::web::get(server.url("/hello"));
    ASSERT_TRUE(frames_until([&] { return again->done(); }));
    EXPECT_TRUE(again->result().ok());
}

TEST(Utf8, StrictChecks) {
    // bytes is a std::string so that a row can carry a zero byte, which is valid UTF-8. Overlong
    // forms are refused although they decode: C0 AF carries the bits of 0x2F, which fits in one
    // byte. F4 90 80 80 would be 0x110000, one past the last code point.
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"pasar malam", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\xAE", true}, // é € 🏮
        {"\xC3", false},                                // cut off
        {"\xE2\x82", false},
        {"\xC0\xAF", false},         // overlong '/'
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xFF", false},
        {"a\x80", false}, // stray continuation
        {std::string("a\0b", 3), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lp::web::is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

} // namespace
