/*
 * Evaluates a curve through its keys and converts it to and from JSON, also for reflected fields.
 * Evaluation relies on keys being in time order: the constructor sorts them, while from_json
 * refuses a list that goes backwards.
 */
#include "platform/util/Curve.h"

#include "platform/core/LoadErrors.h"
#include "platform/core/Reflect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace lp {

// The stable sort keeps keys of equal time in their given order, which allows steps: with values 0
// then 5 both at time 1, evaluate(1) gives 5.
Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so one key holds v1 everywhere.
    if (t1 == t0) return Curve({Key{t0, v1, 0.0f, 0.0f}});
    const float slope = (v1 - v0) / (t1 - t0);
    return Curve({Key{t0, v0, slope, slope}, Key{t1, v1, slope, slope}});
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (!(t > keys_.front().time)) return keys_.front().value; // before the first key (and NaN)
    if (t >= keys_.back().time) return keys_.back().value;
    // First key strictly after t; the one before it starts the segment, so dt > 0.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for the two values and two slopes. Slopes are per unit of time, so they are
    // scaled by dt to match s. From (0, 0) to (2, 10) with slopes 5, t = 1 gives s = 0.5 and 1.25
    // + 5 - 1.25 = 5.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

std::optional<Curve> Curve::from_json(const nlohmann::json& j, LoadErrors& errors, std::string_view file,
                                      std::string_view path) {
    if (!j.is_array()) {
        errors.add(file, path,
                   std::string("expected a curve (a list of [time, value] keys), found ") + j.type_name());
        return std::nullopt;
    }
    // The caller's list may already hold errors, so only growth during this call counts as
    // failure. The loop carries on past a bad key to report them all at once.
    const std::size_t before = errors.size();
    std::vector<Key> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        const std::string key_path = std::string(path) + "/" + std::to_string(i);
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            errors.add(file, key_path, "expected a key [time, value] or [time, value, in, out]");
            continue;
        }
        // The zeros remain as the slopes of a two-number key.
        float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        bool numbers = true;
        for (std::size_t p = 0; p < k.size(); ++p) {
            if (!k[p].is_number()) {
                errors.add(file, key_path + "/" + std::to_string(p),
                           std::string("expected a number, found ") + k[p].type_name());
                numbers = false;
                continue;
            }
            parts[p] = k[p].get<float>();
        }
        if (!numbers) continue;
        // Equal times pass. The comparison is with the last accepted key, as refused ones are
        // never stored.
        if (!keys.empty() && parts[0] < keys.back().time) {
            errors.add(file, key_path, "keys must be in time order");
            continue;
        }
        keys.push_back(Key{parts[0], parts[1], parts[2], parts[3]});
    }
    if (errors.size() != before) return std::nullopt;
    return Curve(std::move(keys));
}

// Always writes four numbers, so a key read as [1, 2] comes back as [1, 2, 0, 0].
nlohmann::json Curve::to_json() const {
    auto out = nlohmann::json::array();
    for (const auto& k : keys_)
        out.push_back({k.time, k.value, k.in_tangent, k.out_tangent});
    return out;
}

const TypeDesc* Curve::lp_type_desc() {
    static const TypeDesc d = [] {
        TypeDesc t;
        t.kind = Kind::Custom;
        t.name = "curve";
        t.read = [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx,
                    const std::string& path) {
            // A local list lets the read work when ctx.errors is null. On failure dst keeps its
            // old value.
            LoadErrors found;
            auto curve = from_json(j, found, ctx.file, path);
            if (ctx.errors) ctx.errors->append(found);
            if (!curve) return false;
            *static_cast<Curve*>(dst) = std::move(*curve);
            return true;
        };
        t.write = [](const TypeDesc&, const void* src) { return static_cast<const Curve*>(src)->to_json(); };
        return t;
    }();
    return &d;
}

} // namespace lp
