/*
 * Simulates particles on the CPU and hands each live one to the renderer as a billboard. update
 * stores the emitter's place, ages and moves the particles, drops the finished ones and then emits
 * new ones; submit only reads the result. play and emit use the position and direction of the last
 * update, so before the first one particles start at the origin, pointing up.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/render/Renderer.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace lp {

ParticleEmitter::ParticleEmitter(ParticleSettings settings, std::uint32_t seed)
    : settings_(std::move(settings)), rng_(seed) {}

void ParticleEmitter::play() {
    // Without looping only the burst fires, and playing() stays false.
    playing_ = settings_.looping;
    pending_ = 0;
    if (settings_.burst > 0) emit(settings_.burst);
}

void ParticleEmitter::stop() { playing_ = false; }

void ParticleEmitter::clear() {
    particles_.clear();
    pending_ = 0;
}

void ParticleEmitter::emit(int n) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    glm::vec3 dir = glm::length(direction_) > 1e-6f ? glm::normalize(direction_) : glm::vec3(0, 1, 0);
    // Any two axes across the direction give the cone's spread.
    glm::vec3 side = std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0)))
                                             : glm::vec3(1, 0, 0);
    glm::vec3 other = glm::cross(dir, side);
    float max_angle = glm::radians(std::clamp(settings_.spread_degrees, 0.f, 180.f));
    for (int i = 0; i < n && int(particles_.size()) < settings_.max_particles; ++i) {
        // Picking the cosine evenly, not the angle, spreads particles evenly over the cone's cap
        // instead of crowding its middle. For 60 degrees it runs from 1 down to 0.5.
        float cos_a = 1.f - unit(rng_) * (1.f - std::cos(max_angle));
        float sin_a = std::sqrt(std::max(0.f, 1.f - cos_a * cos_a));
        float turn = unit(rng_) * glm::two_pi<float>();
        glm::vec3 d = dir * cos_a + (side * std::cos(turn) + other * std::sin(turn)) * sin_a;
        float speed = settings_.speed * (0.75f + 0.5f * unit(rng_));
        // The floor keeps lifetime above zero, which submit divides by.
        particles_.push_back({position_, d * speed, 0.f, std::max(settings_.lifetime, 0.01f)});
    }
}

void ParticleEmitter::update(float dt, const glm::vec3& position, const glm::vec3& direction) {
    position_ = position;
    direction_ = direction;
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Done before emitting, so finished particles free their places under max_particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && settings_.rate > 0) {
        // Carries the fraction between frames: rate 20 and dt 0.02 add 0.4, so the third frame
        // reaches 1.2, emits one and keeps 0.2.
        pending_ += settings_.rate * dt;
        int n = int(pending_);
        pending_ -= float(n);
        emit(n);
    }
}

void ParticleEmitter::submit(Renderer& renderer) const {
    const Texture* tex = settings_.texture ? settings_.texture.get() : nullptr;
    for (const auto& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        float size = settings_.start_size + (settings_.end_size - settings_.start_size) * t;
        glm::vec4 c = settings_.start_color + (settings_.end_color - settings_.start_color) * t;
        renderer.billboard(tex, p.position, glm::vec2(size), c);
    }
}

} // namespace lp
