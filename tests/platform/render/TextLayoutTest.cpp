// Font layout is CPU work: these run without a window.
#include "platform/core/Log.h"
#include "platform/render/Font.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Absolute path, so the suite needs DejaVu Sans installed there. The tests size their boxes from
// measured words where they can, instead of fixed pixel widths.
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// begin and end act as byte offsets into the wrapped text, end exclusive. The result is a view, so
// the text passed in must outlive it.
std::string_view piece(std::string_view text, const lp::TextLine& l) { return text.substr(l.begin, l.end - l.begin); }

class TextLayout : public ::testing::Test {
protected:
    // Loaded once for the whole suite. release() gives up the smart pointer's ownership, so
    // TearDownTestSuite has to delete the font.
    static void SetUpTestSuite() { font_ = lp::Font::load(kSans, 20).release(); }
    static void TearDownTestSuite() { delete font_; }
    static lp::Font* font_;
};
lp::Font* TextLayout::font_ = nullptr;

} // namespace

TEST_F(TextLayout, WrapsAtSpacesBreaksLongWordsAndKeepsEmptyLines) {
    ASSERT_TRUE(font_->ok());
    // Box widths are multiples of this word: 2.2 words hold two words and a space but not three,
    // and 1.01 words hold exactly one.
    const float word = font_->measure("Lampion").x;
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 0, {""}},
        {"Lampion Lampion Lampion", 0, {"Lampion Lampion Lampion"}},
        {"Lampion Lampion Lampion", word * 2.2f, {"Lampion Lampion", "Lampion"}},
        {"Lampion   Lampion", word * 1.2f, {"Lampion", "Lampion"}},   // spaces at a break vanish
        {"a\n\nb\n", 0, {"a", "", "b", ""}},                        // line feeds keep empty lines
        {"LampionLampion", word * 1.01f, {"Lampion", "Lampion"}},    // a word wider than the box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = font_->wrap(c.text, c.width);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(piece(c.text, lines[i]), c.lines[i]);
            // A width of 0 means no limit, as the one-line "Lampion Lampion Lampion" case shows,
            // so there is nothing to compare with.
            if (c.width > 0) {
                EXPECT_LE(lines[i].width, c.width);
            }
        }
    }
}

TEST_F(TextLayout, MeasureCountsLinesAndIgnoresTrailingSpaces) {
    glm::vec2 one = font_->measure("Rp. 1500");
    EXPECT_GT(one.x, 40);
    EXPECT_FLOAT_EQ(one.y, font_->line_height());
    EXPECT_FLOAT_EQ(font_->measure("Rp. 1500   ").x, one.x);
    EXPECT_FLOAT_EQ(font_->measure("Rp. 1500\nx").y, 2 * font_->line_height());
    EXPECT_FLOAT_EQ(font_->measure("").x, 0);
}

TEST_F(TextLayout, AlignmentPlacesLinesInsideTheRect) {
    const glm::vec4 rect{100, 50, 300, 80};
    // Lays out one word and folds its glyph quads into a bounding box. The box is left, top,
    // right, bottom, while rect is x, y, width, height. It starts inside out so that the first
    // quad sets all four sides.
    auto extent = [&](lp::TextAlign a, lp::TextVAlign v) {
        std::vector<lp::GlyphQuad> q;
        font_->layout("Koin", rect, a, v, true, q);
        glm::vec4 box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& g : q) box = {std::min(box.x, g.p0.x), std::min(box.y, g.p0.y), std::max(box.z, g.p1.x),
                                       std::max(box.w, g.p1.y)};
        return box;
    };
    glm::vec4 left = extent(lp::TextAlign::left, lp::TextVAlign::top);
    glm::vec4 centre = extent(lp::TextAlign::center, lp::TextVAlign::middle);
    glm::vec4 right = extent(lp::TextAlign::right, lp::TextVAlign::bottom);
    EXPECT_NEAR(left.x, rect.x, 3);
    EXPECT_GE(left.y, rect.y);
    EXPECT_NEAR((centre.x + centre.z) / 2, rect.x + rect.z / 2, 2);
    EXPECT_NEAR((centre.y + centre.w) / 2, rect.y + rect.w / 2, font_->line_height() / 2);
    EXPECT_NEAR(right.z, rect.x + rect.z, 3);
    EXPECT_LE(right.w, rect.y + rect.w + 1);
    // y grows downwards, so the bottom-aligned word has the larger top edge.
    EXPECT_GT(right.y, centre.y);
}

TEST_F(TextLayout, BrokenUtf8AndUnknownCharactersStillLayOut) {
    std::size_t i = 0;
    // The two good characters take 2 and 3 bytes. The 3 bytes left give three replacement
    // characters, so the cut-off sequence yields one for each of its bytes and decoding still
    // reaches the end.
    std::string s = "\xC3\xA9\xE2\x82\xAC\xFF\xE2\x82";  // é € then junk and a cut-off sequence
    EXPECT_EQ(lp::next_codepoint(s, i), U'\u00E9');
    EXPECT_EQ(lp::next_codepoint(s, i), U'\u20AC');
    EXPECT_EQ(lp::next_codepoint(s, i), U'\uFFFD');
    EXPECT_EQ(lp::next_codepoint(s, i), U'\uFFFD');
    EXPECT_EQ(lp::next_codepoint(s, i), U'\uFFFD');
    EXPECT_EQ(i, s.size());
    // A character the atlas lacks draws as '?' rather than vanishing.
    EXPECT_FLOAT_EQ(font_->advance(U'\u4E2D'), font_->advance(U'?'));
}

TEST(TextLayoutMissingFont, LogsAndLaysOutBoxes) {
    // Emptied first so that the match below can only come from this load.
    lp::log::clear();
    auto f = lp::Font::load("/no/such/font.ttf", 16);
    // A failed load still returns a usable object; ok() is what tells the two apart.
    EXPECT_FALSE(f->ok());
    EXPECT_TRUE(lp::log::contains("/no/such/font.ttf"));
    std::vector<lp::GlyphQuad> q;
    f->layout("ab c", {0, 0, 200, 40}, lp::TextAlign::left, lp::TextVAlign::top, true, q);
    EXPECT_EQ(q.size(), 3u);  // one box per visible character
    EXPECT_GT(f->measure("ab c").x, 0);
}
