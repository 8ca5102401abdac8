/*
 * Turns numbers into display text, mostly by rounding to a whole number first and formatting its
 * digits after. Signs are decided on the rounded value, so two_digits(-0.4) gives "00", not "-00".
 */
#include "platform/util/NumberFormat.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace lp::fmt_num {
namespace {

// A whole number held in a double as digits, without a minus sign on zero.
std::string whole_text(double whole) {
    if (whole == 0.0) return "0";
    return fmt::format("{:.0f}", whole);
}

} // namespace

std::string int_text(std::int32_t value) {
    return fmt::format("{}", value);
}

std::string two_digits(double value) {
    // NaN and infinities leave here, before they could be padded as if they were digits.
    if (!std::isfinite(value)) return fmt::format("{}", value);
    const double whole = std::round(value); // halves away from zero
    std::string digits = whole_text(std::fabs(whole));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return whole < 0.0 ? "-" + digits : digits;
}

std::string thousands(double value) {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    const double whole = std::round(value);
    const std::string digits = whole_text(std::fabs(whole));
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (whole < 0.0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever a multiple of three digits remains: 1234567 gets one with 6 left
        // and one with 3 left, "1.234.567". Testing i > 0 stops 123456 from starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[i]);
    }
    return out;
}

std::string float_text(float value) {
    if (value == 0.0f) return "0";
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value); // shortest round-trip form
    // to_chars writes no terminating zero, so the end comes from res.ptr.
    return std::string(buf, res.ptr);
}

std::string cooldown_text(float seconds) {
    if (!std::isfinite(seconds)) return fmt::format("{}", seconds);
    // nearbyint follows the default rounding mode, round-half-to-even.
    return whole_text(std::nearbyint(static_cast<double>(seconds)));
}

// Minutes are not wrapped into hours: 3661 gives "61:01".
std::string minutes_seconds(float seconds) {
    if (!(seconds > 0.0f)) return "00:00"; // also NaN
    const double whole = std::floor(static_cast<double>(seconds));
    const double minutes = std::floor(whole / 60.0);
    const auto rest = static_cast<int>(whole - minutes * 60.0);
    std::string text = whole_text(minutes);
    if (text.size() < 2) text.insert(0, 1, '0');
    return fmt::format("{}:{:02}", text, rest);
}

} // namespace lp::fmt_num
