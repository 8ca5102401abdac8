#pragma once
// Easing curves for tweens and UI motion. Scene data picks them by name ("OutBack",
// "InOutQuad", "Linear"), so the whole set is selectable from files; anything that
// names no ease gets out-quad.
#include <optional>
#include <string_view>

namespace lp {

class LoadErrors;

enum class Ease {
    linear,
    in_sine, out_sine, in_out_sine,
    in_quad, out_quad, in_out_quad,
    in_cubic, out_cubic, in_out_cubic,
    in_quart, out_quart, in_out_quart,
    in_quint, out_quint, in_out_quint,
    in_expo, out_expo, in_out_expo,
    in_circ, out_circ, in_out_circ,
    in_back, out_back, in_out_back,
    in_elastic, out_elastic, in_out_elastic,
    in_bounce, out_bounce, in_out_bounce,
};

inline constexpr Ease default_ease = Ease::out_quad;
inline constexpr int ease_count = static_cast<int>(Ease::in_out_bounce) + 1;

// Eased progress for t in [0, 1] (t is clamped). 0 maps to 0 and 1 to 1; back and
// elastic curves leave [0, 1] on the way.
float apply_ease(Ease ease, float t);

// "OutBack", "InOutQuad", "Linear", ...
std::string_view ease_name(Ease ease);
// Case-insensitive; nullopt for an unknown name.
std::optional<Ease> find_ease(std::string_view name);
// For data files: an unknown name is a load error under file and path, and the
// default ease is used so loading can go on.
Ease parse_ease(std::string_view name, LoadErrors& errors, std::string_view file, std::string_view path);

} // namespace lp
