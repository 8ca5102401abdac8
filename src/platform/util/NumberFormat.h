#pragma once
// How numbers read on screen: money, prices, counters, cooldowns and timers. Every
// label of the game goes through these so that "Rp. 15.000" and "07" look the same
// on every screen.
#include <cstdint>
#include <string>

namespace lp::fmt_num {

// Plain decimal: -42 -> "-42".
std::string int_text(std::int32_t value);
// At least two digits, halves rounded away from zero: 7 -> "07", 2.5 -> "03", -7 -> "-07".
std::string two_digits(double value);
// Whole number with "." between thousands (Indonesian style), halves away from zero:
// 15000 -> "15.000".
std::string thousands(double value);
// The shortest text that reads back as the same float: 150 -> "150", 37.5 -> "37.5",
// 0.1f -> "0.1"; zero never shows a minus sign.
std::string float_text(float value);
// Whole seconds left on a skill button: nearest, halves to even (2.5 -> "2", 3.5 -> "4"),
// never "-0".
std::string cooldown_text(float seconds);
// "mm:ss" of the whole seconds (rounded down): 300 -> "05:00"; below zero shows "00:00".
std::string minutes_seconds(float seconds);

} // namespace lp::fmt_num
