/*
 * Copies the component's fields into an emitter and drives it from the entity's life cycle. play()
 * is where the settings are taken, so a field edited while playing waits for the next play(); the
 * sprite is the exception, looked up at each submit. on_update() advances the particles and
 * submit() hands them to the renderer.
 */
#include "platform/scene3d/ParticleSystem.h"

#include "platform/core/Engine.h"

namespace lp {

LP_BEHAVIOUR(ParticleSystem, Renderable) {
    c.field<&ParticleSystem::looping>("looping");
    c.field<&ParticleSystem::rate>("rate");
    c.field<&ParticleSystem::burst>("burst");
    c.field<&ParticleSystem::lifetime>("lifetime");
    c.field<&ParticleSystem::speed>("speed");
    c.field<&ParticleSystem::spread>("spread");
    c.field<&ParticleSystem::gravity>("gravity");
    c.field<&ParticleSystem::start_size>("start_size");
    c.field<&ParticleSystem::end_size>("end_size");
    c.field<&ParticleSystem::start_color>("start_color");
    c.field<&ParticleSystem::end_color>("end_color");
    c.field<&ParticleSystem::max_particles>("max_particles");
    c.field<&ParticleSystem::sprite>("sprite");
    c.field<&ParticleSystem::play_on_start>("play_on_start");
    c.op<&ParticleSystem::play>("play");
    c.op<&ParticleSystem::stop>("stop");
    c.op<&ParticleSystem::clear>("clear");
}

void ParticleSystem::play() {
    ParticleSettings& s = emitter_.settings();
    s.looping = looping;
    s.rate = rate;
    s.burst = burst;
    s.lifetime = lifetime;
    s.speed = speed;
    s.spread_degrees = spread;
    s.gravity = gravity;
    s.start_size = start_size;
    s.end_size = end_size;
    s.start_color = start_color.vec();
    s.end_color = end_color.vec();
    s.max_particles = max_particles;
    // The burst leaves from where the entity is now, not from where it last updated.
    emitter_.update(0, entity().position(), entity().up());
    emitter_.play();
}

void ParticleSystem::stop() { emitter_.stop(); }

void ParticleSystem::on_start() {
    if (play_on_start) play();
}

// There is no check for playing(): particles still out after stop() need these updates to finish.
void ParticleSystem::on_update() { emitter_.update(time().delta, entity().position(), entity().up()); }

void ParticleSystem::submit(RenderCache& cache) {
    // Set here and not in play(), because the texture comes from the cache, which is at hand only
    // while drawing.
    emitter_.settings().texture = cache.shared_texture(sprite);
    emitter_.submit(cache.renderer());
}

} // namespace lp
