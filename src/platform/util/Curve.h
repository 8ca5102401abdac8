#pragma once
// An authored curve, such as a car's friction against its sideways speed or a mover's
// size over its trip. Keys carry a value and the slopes on either side of it; between
// keys the curve is a cubic Hermite segment, outside them it holds the end value.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace lp {

class LoadErrors;
struct TypeDesc;

class Curve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float in_tangent = 0.0f;  // slope arriving at the key
        float out_tangent = 0.0f; // slope leaving the key
    };

    Curve() = default;
    // Keys are put in time order.
    explicit Curve(std::vector<Key> keys);

    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static Curve linear(float t0, float v0, float t1, float v1);
    // From a JSON list of keys: [[t, v], [t, v, in, out], ...] (a key without slopes is
    // flat there). Keys must come in time order. Problems are added to `errors` under
    // `file` and `path`; nullopt when there were any.
    static std::optional<Curve> from_json(const nlohmann::json& j, LoadErrors& errors, std::string_view file,
                                          std::string_view path);
    nlohmann::json to_json() const;

    // 0 with no keys, the key's value with one; clamped to the end values outside.
    float evaluate(float t) const;

    const std::vector<Key>& keys() const { return keys_; }

    // Lets behaviours keep curves as fields that scene files set.
    static const TypeDesc* lp_type_desc();

private:
    std::vector<Key> keys_;
};

} // namespace lp
