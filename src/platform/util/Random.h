#pragma once
// The one random generator behind every roll of the game: which enemy spawns, where a
// drop lands, which stall item is offered. It is our own small generator
// (xoshiro256**, seeded through splitmix64) rather than the standard library's
// distributions, so a run started with --seed replays exactly on any machine and any
// standard library.
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace lp {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x4c616d70696f6eULL) { this->seed(seed); }

    // The shared generator all game code draws from (seeded by the runner's --seed).
    static Random& game();

    void seed(std::uint64_t seed);

    // 64 random bits.
    std::uint64_t next_u64();
    // Uniform in 0..n-1 without bias; 0 when n is 0.
    std::uint64_t below(std::uint64_t n);

    // Uniform integer from a to b, both ends included (a > b: the ends are swapped).
    int range_int(int a, int b);
    // Uniform integer from a up to, not including, b; a when b <= a.
    int range_int_excl(int a, int b);
    // Uniform in [0, 1]: both 0 and 1 can come up.
    float value01();
    // Uniform between a and b, both ends possible (either order).
    float range_float(float a, float b);
    // Uniform point in the solid ball of radius 1.
    glm::vec3 inside_unit_sphere();

    // A uniform index into a list of `size` items (0 when the list is empty: check first).
    std::size_t pick_index(std::size_t size) { return static_cast<std::size_t>(below(size)); }
    // A uniform element of a list, or nullptr when it is empty.
    template <class List> auto* pick(List& list) {
        using Item = std::remove_reference_t<decltype(*std::begin(list))>;
        if (std::empty(list)) return static_cast<Item*>(nullptr);
        return &*(std::begin(list) + static_cast<std::ptrdiff_t>(pick_index(std::size(list))));
    }

private:
    std::uint64_t s_[4];
};

} // namespace lp
