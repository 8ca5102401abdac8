#pragma once
// Small text helpers for the web lists the game reads (voucher codes, names, the ad
// setting): they come from outside, so every piece is kept as sent and numbers are
// checked strictly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp::text {

// Pieces between '\n'; empty pieces are kept ("a\n\nb" has three, "" has one) and a
// '\r' before the '\n' stays with its piece.
std::vector<std::string> split_lines(std::string_view text);
// Pieces between `sep`, empty ones kept.
std::vector<std::string> split(std::string_view text, char sep);
// A decimal int32 with an optional sign, white space (spaces, tabs, "\r", "\n") allowed
// around it; nullopt for anything else, out-of-range values included.
std::optional<std::int32_t> parse_int(std::string_view text);

} // namespace lp::text
