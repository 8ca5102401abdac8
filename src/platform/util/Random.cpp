#include "platform/util/Random.h"

#include <cmath>
#include <utility>

namespace lp {
namespace {

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// value01 draws one of 2^24 + 1 evenly spaced steps, so 0 and 1 are both possible and
// every step is exactly representable as a float.
constexpr std::uint64_t kUnitSteps = 1u << 24;

} // namespace

Random& Random::game() {
    static Random shared;
    return shared;
}

void Random::seed(std::uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state, which must never be all zero.
    for (auto& word : s_)
        word = splitmix64(seed);
}

std::uint64_t Random::next_u64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint64_t Random::below(std::uint64_t n) {
    if (n == 0) return 0;
    // Rejection keeps every value equally likely: draws in the short last bucket are redone.
    const std::uint64_t limit = (0 - n) % n; // 2^64 mod n
    for (;;) {
        const std::uint64_t r = next_u64();
        if (r >= limit) return r % n;
    }
}

int Random::range_int(int a, int b) {
    if (a > b) std::swap(a, b);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    return static_cast<int>(a + static_cast<std::int64_t>(below(span)));
}

int Random::range_int_excl(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(below(span)));
}

float Random::value01() {
    return static_cast<float>(below(kUnitSteps + 1)) / static_cast<float>(kUnitSteps);
}

float Random::range_float(float a, float b) {
    // std::lerp gives exactly a at 0 and exactly b at 1, so both ends stay reachable.
    return std::lerp(a, b, value01());
}

glm::vec3 Random::inside_unit_sphere() {
    // Points of the cube around the ball are drawn again, so the ball is filled evenly.
    for (;;) {
        const glm::vec3 p(range_float(-1.0f, 1.0f), range_float(-1.0f, 1.0f), range_float(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

} // namespace lp
