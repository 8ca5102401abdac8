/*
 * Checks the text helpers used on line-based and comma-separated data, with a table of inputs and
 * exact results for each function. Splitting never trims or drops anything, and parse_int
 * tolerates the leftover whitespace, so the two can be chained on text with Windows line ends.
 */
#include "platform/util/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Pieces = std::vector<std::string>;

TEST(TextUtil, SplitLinesKeepsEmptyPiecesAndCarriageReturns) {
    // n separators always give n + 1 pieces, so "\n\n" yields three and empty text yields one
    // empty piece.
    const std::pair<const char*, Pieces> cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n", {"a", ""}},
        {"\n\n", {"", "", ""}},
        {"KODE1,500\r\nKODE2,1000\r\n", {"KODE1,500\r", "KODE2,1000\r", ""}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(lp::text::split_lines(text), pieces) << text;
}

TEST(TextUtil, SplitAtComma) {
    const std::pair<const char*, Pieces> cases[] = {
        {"KODE,500", {"KODE", "500"}}, {"", {""}}, {",", {"", ""}}, {"a,,b", {"a", "", "b"}},
        {" a , b ", {" a ", " b "}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(lp::text::split(text, ','), pieces) << text;
}

TEST(TextUtil, ParseInt) {
    // An empty optional marks rejected text. Whitespace is allowed only around the number, with at
    // most one sign, and a value one past either int limit is refused, not clamped.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"500\r", 500},
        {"\t-7\r\n", -7},
        {"+3", 3},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"99999999999999999999", {}},
        {"", {}},
        {"  ", {}},
        {"12a", {}},
        {"a12", {}},
        {"1 2", {}},
        {"+", {}},
        {"-", {}},
        {"+-5", {}},
        {"--5", {}},
        {"1.5", {}},
        {"0x10", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(lp::text::parse_int(text), value) << '"' << text << '"';
}

TEST(TextUtil, ByteOrderSortPutsUpperCaseFirstAndHighBytesLast) {
    // Names sort by their bytes: what std::sort on std::string does, and what the game relies on.
    std::vector<std::string> names{"b", "\xC3\xA9", "B", "a", ""};
    // std::string compares chars as unsigned bytes, so 0xC3 sorts after 'b' (0x62) even where char
    // is signed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Pieces{"", "B", "a", "b", "\xC3\xA9"}));
}

} // namespace
