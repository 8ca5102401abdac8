/*
 * Checks how an enemy's display name is drawn from its candidates and how its health reaches the
 * shared info panel. RandomNama stores the drawn name, SetData then shows the panel with name,
 * text and fill, and SetTimer renews the time until it hides. The panel tests advance the engine
 * in small frames, since hiding happens as time passes.
 */
#include "enemies/NamaObject.h"
#include "enemies/SIstemInfoDarah.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"
#include "platform/util/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(NamaObjectName, OneCandidateAlwaysShowsAndEveryCandidateCanBeDrawn) {
    // A fixed seed makes the draws repeatable, so the check that 64 draws reach both names cannot
    // fail now and then.
    lp::Random::game().seed(21);
    NamaObject single{{"Pak Karung"}, 0, 0, {}, ""};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(single.RandomNama(), "Pak Karung");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        // A new owner for each draw, so that no name saved earlier takes part.
        NamaObject owner{{"Bang Jago", "Mas Otot"}, 0, 0, {}, ""};
        std::string drawn = owner.RandomNama();
        EXPECT_EQ(owner.SaveNama, drawn);
        seen.insert(drawn);
    }
    EXPECT_EQ(seen.size(), 2u);
    // An empty candidate list is allowed: there is nothing to draw, and nothing may break.
    NamaObject nameless;
    EXPECT_EQ(nameless.RandomNama(), "");
}

class HealthPanel : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        lp::Entity* e = engine.scene().create_entity("InfoMusuh");
        name = engine.scene().create_entity("Nama", e)->add<lp::Label>();
        hp = engine.scene().create_entity("Darah", e)->add<lp::Label>();
        fill = engine.scene().create_entity("Isi", e)->add<lp::UiImage>();
        panel = e->add<SIstemInfoDarah>();
        panel->TeksNama = name;
        panel->TeksDarah = hp;
        panel->GambarDarah = fill;
        // Starts hidden after its parts are wired, so a panel that is shown later was shown by
        // SetData.
        e->set_active(false);
        label.Nama = {"Si Tegar"};
        label.InfoObject = panel;
        // The name must be drawn before SetData can show it. One candidate makes it certain.
        label.RandomNama();
    }
    void step(float seconds) {
        // Stops once t is within 1e-6 of the goal, so a small rounding shortfall does not add a
        // frame.
        for (float t = 0; t < seconds - 1e-6f; t += 0.05f) engine.frame(0.05f);
    }
    bool shown() const { return panel->entity().active_self(); }

    lp::Engine engine;
    lp::Label *name = nullptr, *hp = nullptr;
    lp::UiImage* fill = nullptr;
    SIstemInfoDarah* panel = nullptr;
    NamaObject label;
};

TEST_F(HealthPanel, AHitShowsTheNameTheFillAndTheText) {
    label.SetData(75, 200);
    EXPECT_TRUE(shown());
    EXPECT_EQ(name->text, "Si Tegar");
    EXPECT_EQ(hp->text, "75 / 200");
    EXPECT_FLOAT_EQ(fill->fill_amount, 0.375f);
    EXPECT_FLOAT_EQ(panel->DarahSaatIni, 75);
    label.SetData(0, 0);  // no full health to measure against: an empty bar
    EXPECT_FLOAT_EQ(fill->fill_amount, 0);
}

// The second SetData comes at 3.0 s and leaves the timer running, so at 5.2 s the panel is gone; a
// renewed timer would last until 8 s. On hiding, the timer goes back to 5, ready for the next
// showing.
TEST_F(HealthPanel, HidesFiveSecondsAfterItWasShownHoweverOftenItIsUpdated) {
    label.SetData(150, 200);
    step(3.0f);
    label.SetData(120, 200);
    step(2.2f);
    EXPECT_FALSE(shown());
    EXPECT_FLOAT_EQ(panel->TimerSaatIni, 5);
}

// SetTimer at 3.0 s moves the end to 8.0 s. The checks fall at 7.8 s and 8.2 s.
TEST_F(HealthPanel, ARenewedTimerKeepsItUpFiveSecondsAfterTheLatestHit) {
    label.SetData(150, 200);
    label.SetTimer(5);
    step(3.0f);
    label.SetData(120, 200);
    label.SetTimer(5);
    step(4.8f);
    EXPECT_TRUE(shown());
    step(0.4f);
    EXPECT_FALSE(shown());
}

} // namespace
