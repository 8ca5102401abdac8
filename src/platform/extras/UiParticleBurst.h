#pragma once
// A burst of small pictures flying out of a UI element: the coins that spray over the
// money counter when a stall pays out. play() throws `count` particles out from the
// element's centre at random angles inside `spread` degrees around straight up, with
// random speeds; they fall with `gravity`, shrink and fade over their life. Runs on
// unscaled time (the win screen may show with the game paused). The particles are
// state only; append_draw_items turns them into image items for the UI draw list.
//
// The angles and speeds come from the burst's own generator, not the game's, so the
// coins' looks never change which enemy spawns next in a replay.
#include "platform/core/Behaviour.h"
#include "platform/ui/UiDrawList.h"
#include "platform/util/Random.h"

#include <string>
#include <vector>

namespace lp {

class UiParticleBurst : public Behaviour {
public:
    std::string sprite = "coin";
    std::int32_t count = 12;
    float lifetime = 0.8f;      // seconds
    float speed_min = 250;      // reference pixels per second
    float speed_max = 500;
    float spread = 120;         // degrees, centred on straight up
    float gravity = -900;       // reference pixels per second squared (negative falls)
    float size = 32;            // reference pixels
    Color color{1, 1, 1, 1};
    bool play_on_enable = false;

    struct Particle {
        Vec2 offset{0};    // from the element's centre, reference pixels, y up
        Vec2 velocity{0};
        float age = 0;
        float life = 1;
    };

    void play();
    void stop() { particles_.clear(); }
    bool playing() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // One image item per particle around the centre of `at` (screen pixels); `scale`
    // is the canvas's pixels per reference pixel.
    void append_draw_items(const UiRect& at, float scale, UiDrawList& out) const;

    void on_enable() override;
    void on_update() override;

private:
    std::vector<Particle> particles_;
    Random rng_{0x636f696e73ULL};
};

} // namespace lp
