/*
 * Each test builds elements in code, turns the scene into a flat draw list and checks the order,
 * pixel rectangles, colours and text of the items. Component fields are in canvas units while the
 * list is in screen pixels, so the screen's scale shows up in rectangles and font sizes alike. A
 * list is a snapshot: the cross-fade test runs frames first and builds a new list whenever it
 * wants to see the change.
 */
#include "UiFixture.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiLayout.h"

namespace {

using Item = lp::UiDrawItem;

TEST_F(UiTest, DrawsInOrderWithFadesTintsAndScaledText) {
    engine.input().set_screen_size({2560, 1440});
    lp::Entity* panel = picture("Panel", nullptr, {.size = {400, 300}});
    panel->get<lp::UiImage>()->sprite = "panel";
    panel->add<lp::CanvasGroup>()->alpha = 0.5f;
    lp::Entity* buy = picture("Buy", panel, {.size = {100, 40}});
    buy->add<lp::Button>()->pressed = true;
    auto* caption = buy->add<lp::Label>();
    caption->text = "Beli";
    caption->align = "center";
    caption->font_size = 20;
    lp::Entity* bar = picture("Health", panel);
    auto* hp = bar->get<lp::UiImage>();
    hp->fill_method = lp::ImageFill::radial;
    hp->set_fill_amount(1.7f);

    // Twice the 1280x720 reference gives a scale of 2: the 400x300 panel becomes 800x600 with its
    // corner at (1280 - 400, 720 - 300), and font size 20 becomes 40. A parent comes before its
    // children, and these follow in creation order. The fill amount of 1.7 is held at 1.
    lp::UiDrawList list = lp::ui::build_draw_list(engine.scene());
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].sprite, "panel");
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    EXPECT_EQ(list.items[0].rect, (lp::UiRect{{880, 420}, {800, 600}}));
    EXPECT_FLOAT_EQ(list.items[1].color.r, 0.78f);   // held button
    EXPECT_EQ(list.items[2].kind, Item::Kind::text); // a label on top of its own picture
    EXPECT_EQ(list.items[2].align, lp::UiAlign::center);
    EXPECT_FLOAT_EQ(list.items[2].font_size, 40);
    EXPECT_EQ(list.items[3].fill, lp::ImageFill::radial);
    EXPECT_FLOAT_EQ(list.items[3].fill_amount, 1);
}

TEST_F(UiTest, OutsideTextIsNeverMarkupOwnTextMayBe) {
    lp::Entity* name = element("Name", nullptr);
    auto* label = name->add<lp::Label>();
    label->text = "<b>Budi</b> <color=#ff0000>5";
    lp::Entity* own = element("Own", nullptr);
    auto* rich = own->add<lp::Label>();
    rich->rich = true;
    rich->text = "Rp. <color=#ffcc00><b>25</b></color> <i>x</i> 3 < 4";
    lp::Entity* typed = element("Typed", nullptr);
    auto* input = typed->add<lp::TextInput>();
    input->rich = true; // typed text stays text whatever the flag says
    input->text = "<b>hi</b>";

    lp::UiDrawList list = lp::ui::build_draw_list(engine.scene());
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].text, "<b>Budi</b> <color=#ff0000>5");
    EXPECT_TRUE(list.items[0].runs.empty()); // one plain run

    // The color and b tags leave the text and split it into three runs: "Rp. ", the bold "25" and
    // the rest. The i tags and the lone less-than sign stay as ordinary characters.
    const auto& runs = list.items[1].runs;
    EXPECT_EQ(list.items[1].text, "Rp. 25 <i>x</i> 3 < 4");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1], (lp::TextRun{"25", {1, 0.8f, 0, 1}, true}));
    EXPECT_FALSE(runs[2].bold);

    EXPECT_EQ(list.items[2].text, "<b>hi</b>");
}

TEST_F(UiTest, CrossFadeShowsBothPicturesUntilDone) {
    lp::Entity* e = picture("Prize", nullptr);
    auto* img = e->get<lp::UiImage>();
    img->sprite = "doll";
    img->cross_fade_to("fish", 0.5f);
    for (int i = 0; i < 15; ++i)
        frame(); // a quarter second
    lp::UiDrawList mid = lp::ui::build_draw_list(engine.scene());
    ASSERT_EQ(mid.items.size(), 2u);
    EXPECT_EQ(mid.items[0].sprite, "doll");
    EXPECT_EQ(mid.items[1].sprite, "fish");
    EXPECT_NEAR(mid.items[1].color.a, 0.5f, 0.02f);
    // 15 + 16 frames of 1/60 make about 0.517 seconds, one frame more than the fade's 0.5, so
    // rounding in the summed steps cannot leave it unfinished.
    engine.set_time_scale(0); // real time: a pause does not stop it
    for (int i = 0; i < 16; ++i)
        frame();
    lp::UiDrawList done = lp::ui::build_draw_list(engine.scene());
    ASSERT_EQ(done.items.size(), 1u);
    EXPECT_EQ(done.items[0].sprite, "fish");
}

} // namespace
