/*
 * Pins down how FormatNumber writes an integer through a format string. Every row of the table
 * holds a value, a format and the exact text expected, and one parameterised body compares them,
 * so a new rule is covered by adding a row. A failure prints both inputs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/presentation/number_format.h"

namespace {

using nautilo::FormatNumber;

struct FormatCase {
  long long value;
  const char* format;
  const char* shown;
};

class FormatNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, WritesTheNumberAsTheFormatSays) {
  const FormatCase c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.format), c.shown) << "value " << c.value << ", format \"" << c.format << "\"";
}

// A second section after a semicolon brings its own sign, so -7 with "0;(0)" gives (7) without a
// minus; a third section serves zero. LLONG_MIN is there because its magnitude does not fit in a
// long long.
INSTANTIATE_TEST_SUITE_P(
    Scores, FormatNumberTable,
    ::testing::Values(FormatCase{7, "", "7"}, FormatCase{7, "000", "007"}, FormatCase{7, "00", "07"},
                      FormatCase{1234, "000", "1234"},  // more digits than places: none are lost
                      FormatCase{0, "000", "000"}, FormatCase{0, "#", ""}, FormatCase{5, "#", "5"},
                      FormatCase{42, "#0", "42"}, FormatCase{1234567, "#,##0", "1,234,567"},
                      FormatCase{999, "#,##0", "999"}, FormatCase{3, "0.00", "3.00"}, FormatCase{3, "0.##", "3"},
                      FormatCase{5, "0점", "5점"}, FormatCase{12, "'x'00", "x12"}, FormatCase{3, "\\#0", "#3"},
                      FormatCase{4, "0 \"stars\"", "4 stars"}, FormatCase{-7, "000", "-007"},
                      FormatCase{-7, "0;(0)", "(7)"}, FormatCase{0, "0;-0;zero", "zero"}, FormatCase{7, "D3", "007"},
                      FormatCase{-7, "d2", "-07"}, FormatCase{1234, "N0", "1,234"}, FormatCase{1234, "N", "1,234.00"},
                      FormatCase{5, "F1", "5.0"}, FormatCase{5, "G", "5"},
                      FormatCase{LLONG_MIN, "", "-9223372036854775808"}));

}  // namespace
