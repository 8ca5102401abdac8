/*
 * Computes eased progress by arithmetic on the enum's value: after linear, the eases come in
 * groups of three (in, out, in-out), one group per curve family. One function holds the ten "in"
 * curves, and the other two forms are mirrored from it. The name table follows the same order, so
 * lookups in both directions are plain index casts. Reordering the enum, the table or the family
 * cases alone would silently pair names with wrong curves.
 */
#include "platform/tween/Ease.h"

#include "platform/core/LoadErrors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace lp {
namespace {

constexpr float pi = 3.14159265358979f;
constexpr float back_overshoot = 1.70158f;

constexpr std::array<std::string_view, ease_count> names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

// Every family is written once as its "in" curve; out and in-out are built from it.
float in_curve(int family, float t) {
    switch (family) {
    case 0: return 1.0f - std::cos(t * pi * 0.5f);                 // sine
    case 1: return t * t;                                          // quad
    case 2: return t * t * t;                                      // cubic
    case 3: return t * t * t * t;                                  // quart
    case 4: return t * t * t * t * t;                              // quint
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
    case 5: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); // expo
    case 6: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); // circ
    // The weights differ by 1, so the curve ends at 1; at t = 0.5 it is 0.25 * (1.35079 -
    // 1.70158), about -0.088.
    case 7: return t * t * ((back_overshoot + 1.0f) * t - back_overshoot); // back
    case 8: {                                                      // elastic
        if (t <= 0.0f || t >= 1.0f) return t;
        const float period = 0.3f;
        // The quarter-period shift puts t = 1 on a trough of the sine, which the minus sign turns
        // into 1.
        return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - period / 4.0f) * (2.0f * pi) / period);
    }
    case 9: {                                                      // bounce, as 1 - out-bounce(1 - t)
        // Four parabolas, each reaching 1 where it meets the next. With 7.5625 = 2.75 squared, the
        // second ends at 0.5 * 0.5 + 0.75 = 1.
        float u = 1.0f - t;
        float out;
        if (u < 1.0f / 2.75f) {
            out = 7.5625f * u * u;
        } else if (u < 2.0f / 2.75f) {
            u -= 1.5f / 2.75f;
            out = 7.5625f * u * u + 0.75f;
        } else if (u < 2.5f / 2.75f) {
            u -= 2.25f / 2.75f;
            out = 7.5625f * u * u + 0.9375f;
        } else {
            u -= 2.625f / 2.75f;
            out = 7.5625f * u * u + 0.984375f;
        }
        return 1.0f - out;
    }
    }
    return t;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

float apply_ease(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (ease == Ease::linear) return t;
    // out_quad has value 5, so index 4, family 1 and remainder 1: the out form of quad. At t =
    // 0.25 it gives 1 - 0.75 * 0.75 = 0.4375.
    const int index = static_cast<int>(ease) - 1;
    const int family = index / 3;
    switch (index % 3) {
    case 0: return in_curve(family, t);
    case 1: return 1.0f - in_curve(family, 1.0f - t);
    default:
        // Two half-size copies of the curve, the second turned around, meet at 0.5. For quad at t
        // = 0.75 this is 1 - 0.5 * 0.25 = 0.875.
        return t < 0.5f ? 0.5f * in_curve(family, 2.0f * t) : 1.0f - 0.5f * in_curve(family, 2.0f - 2.0f * t);
    }
}

std::string_view ease_name(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // A negative value wraps to a huge index, so it too gets the fallback, which is the name of
    // default_ease.
    return i < names.size() ? names[i] : std::string_view("OutQuad");
}

std::optional<Ease> find_ease(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (same_name(names[i], name)) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

Ease parse_ease(std::string_view name, LoadErrors& errors, std::string_view file, std::string_view path) {
    if (auto e = find_ease(name)) return *e;
    errors.add(file, path, "unknown ease '" + std::string(name) + "' (expected a name such as OutQuad, InOutBack, Linear)");
    return default_ease;
}

} // namespace lp
