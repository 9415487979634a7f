/*
 * Checks how a double becomes digits: rounding, trailing zeros, sign, grouping and separators. One
 * table runs under the default number settings, a second varies the separators and group sizes,
 * and the last test covers values that have no digits to group.
 */
#include "formatter/format/number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vornask::formatter {
namespace {

struct NumberCase {
  double x;
  // When empty, up to two decimals are printed and trailing zeros are dropped; when set, the count
  // is fixed and zeros stay, as with 1.005 giving "1" or "1.00".
  std::optional<std::uint32_t> precision;
  const char* expected;
};

TEST(FormatNumber, RoundsTheExactBinaryValueAndGroups) {
  const LangPack pack;
  // Rounding comes before grouping, so 999.999 turns into 1,000 with a separator.
  const NumberCase cases[] = {
      {1234567.891, std::nullopt, "1,234,567.89"},
      {-1234.5, std::nullopt, "-1,234.5"},
      {999.999, std::nullopt, "1,000"},
      {1234.00, std::nullopt, "1,234"},
      {0.001, std::nullopt, "0"},
      {0.125, std::nullopt, "0.12"},  // exact tie, to even
      {0.375, std::nullopt, "0.38"},
      {1.005, std::nullopt, "1"},  // stored below 1.005
      {1.005, 2, "1.00"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-0.001, std::nullopt, "-0"},
      {-0.001, 2, "-0.00"},
      {1e21, std::nullopt, "1,000,000,000,000,000,000,000"},
      {0.1, 25, "0.10000000000000000555"},  // capped at 20 digits
      {100, std::nullopt, "100"},
      {std::numeric_limits<double>::infinity(), 2, "inf"},
      {-std::numeric_limits<double>::infinity(), std::nullopt, "-inf"},
      {std::nan(""), 2, "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_number(c.x, c.precision, pack), c.expected) << c.x;
  }
}

struct GroupCase {
  std::uint32_t group;
  std::optional<std::uint32_t> secondary;
  const char* group_sep;
  const char* decimal_sep;
  double x;
  const char* expected;
};

TEST(FormatNumber, UsesThePackSeparatorsAndGroupSizes) {
  // The primary size counts from the right and the secondary one takes over after it: with 3 and
  // 2, 789 is split off first, then 56, 34 and 12. A secondary size of 0 acts as if absent, and a
  // primary size of 0 turns grouping off. One literal is split because a hex escape would
  // otherwise swallow the digit 5.
  const GroupCase cases[] = {
      {3, 2, ",", ".", 123456789, "12,34,56,789"},
      {4, std::nullopt, ",", ".", 123456789, "1,2345,6789"},
      {3, 0, ",", ".", 123456789, "123,456,789"},
      {0, std::nullopt, ",", ".", 123456789.5, "123456789.5"},
      {3, std::nullopt, "", ",", 1234567.25, "1234567,25"},
      {3, std::nullopt, "\u202f", "\xE3\x80\x82", -1234.5, "-1\u202f234\xE3\x80\x82" "5"},
      {3, std::nullopt, "--", ".", 1000, "1--000"},
      {3, std::nullopt, ",", ".", 123, "123"},
  };
  for (const auto& c : cases) {
    LangPack pack;
    pack.number = {c.group_sep, c.decimal_sep, c.group, c.secondary};
    EXPECT_EQ(format_number(c.x, std::nullopt, pack), c.expected) << c.x << " group " << c.group;
  }
}

TEST(FormatNumber, NonFiniteValuesAreNeverGrouped) {
  LangPack pack;
  // With groups of one, any grouping of the letters would show at once.
  pack.number.group_size = 1;
  EXPECT_EQ(format_number(std::numeric_limits<double>::infinity(), std::nullopt, pack), "inf");
  EXPECT_EQ(format_number(std::nan(""), std::nullopt, pack), "NaN");
  EXPECT_EQ(format_number(1234, std::nullopt, pack), "1,2,3,4");
}

}  // namespace
}  // namespace vornask::formatter
