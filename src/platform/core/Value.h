#pragma once
// A runtime argument handed to a scene-event call or an operation invoked by a
// script: one of the plain kinds an operation may take.
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <variant>

namespace lp {

using Value = std::variant<std::monostate, std::int32_t, float, bool, std::string, Vec3>;

} // namespace lp
