#pragma once
// Sparks and puffs for skills and stalls: a burst at play(), a steady stream while a
// looping system plays, or both. Particles leave from the entity along its up axis
// and live on after stop(). They move with scaled time, so a paused game freezes them.
#include "platform/render/ParticleEmitter.h"
#include "platform/scene3d/Renderable.h"
#include "platform/scene3d/Sprite.h"

namespace lp {

class ParticleSystem : public Renderable {
public:
    bool looping = true;
    float rate = 20;  // per second while looping
    std::int32_t burst = 0;
    float lifetime = 1;
    float speed = 2;
    float spread = 25;  // cone half-angle, degrees
    Vec3 gravity{0, -4, 0};
    float start_size = 0.25f, end_size = 0.05f;
    Color start_color{1, 0.85f, 0.4f, 1}, end_color{1, 0.3f, 0.1f, 0};
    std::int32_t max_particles = 500;
    Asset<Sprite> sprite;
    bool play_on_start = true;

    // Takes the fields above, fires the burst and starts a looping stream.
    void play();
    void stop();
    void clear() { emitter_.clear(); }
    bool playing() const { return emitter_.playing(); }
    std::size_t alive() const { return emitter_.alive(); }

    void on_start() override;
    void on_update() override;
    void submit(RenderCache& cache) override;

private:
    ParticleEmitter emitter_;
};

} // namespace lp
