#pragma once
// Simple CPU particles (skill effects, sparks, lantern embers) drawn as billboards.
// An emitter either bursts a number of particles at once or keeps emitting at a
// rate while it plays; stopping lets the live ones finish their lives.
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace lp {

class Renderer;

struct ParticleSettings {
    float rate = 20;               // particles per second while looping
    bool looping = true;
    int burst = 0;                 // particles emitted at once by play()
    float lifetime = 1.0f;         // seconds
    float speed = 2.0f;            // start speed along the emit direction
    float spread_degrees = 25;     // cone half-angle around the direction
    glm::vec3 gravity{0, -4, 0};
    float start_size = 0.25f, end_size = 0.05f;
    glm::vec4 start_color{1, 0.85f, 0.4f, 1}, end_color{1, 0.3f, 0.1f, 0};
    int max_particles = 500;
    std::shared_ptr<Texture> texture;  // none: soft-edged squares in plain colour
};

class ParticleEmitter {
public:
    struct Particle {
        glm::vec3 position{0}, velocity{0};
        float age = 0, lifetime = 1;
    };

    explicit ParticleEmitter(ParticleSettings settings = {}, std::uint32_t seed = 1);

    ParticleSettings& settings() { return settings_; }
    void play();   // starts looping emission and fires the burst
    void stop();   // no new particles; live ones finish
    void clear();  // removes every particle at once
    bool playing() const { return playing_; }
    // Emits n particles now, whether playing or not.
    void emit(int n);

    // Moves the emitter (world position and emit direction) and advances dt seconds.
    void update(float dt, const glm::vec3& position, const glm::vec3& direction = {0, 1, 0});
    void submit(Renderer& renderer) const;

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t alive() const { return particles_.size(); }

private:
    ParticleSettings settings_;
    std::mt19937 rng_;
    std::vector<Particle> particles_;
    glm::vec3 position_{0}, direction_{0, 1, 0};
    float pending_ = 0;
    bool playing_ = false;
};

} // namespace lp
