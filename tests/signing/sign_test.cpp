// Writing a container into a prepared window.
#include <gtest/gtest.h>

#include <string>

#include "signing/sign.hpp"

namespace signing = vornask::signing;

namespace {

// A prepared file whose window holds `capacity` bytes: "ab<" digits ">cd".
signing::PreparedSign window_of(std::size_t capacity) {
  // For capacity 3 the text is 12 bytes long, with `<` at index 2, six digits at 3 to 8 and `>` at
  // 9.
  signing::PreparedSign p;
  const std::string text = "ab<" + std::string(2 * capacity, '0') + ">cd";
  p.bytes.assign(text.begin(), text.end());
  p.contents_start = 2;
  // The end is one past `>`, so the window counts both brackets: 2 + 6 + 2 = 10 for capacity 3.
  p.contents_end = 2 + 2 * capacity + 2;
  // Two offset and length pairs cover what lies outside the window: "ab" from 0 and "cd" from
  // contents_end.
  p.byte_range = {0, p.contents_start, p.contents_end, 2};
  return p;
}

std::string text_of(const signing::ByteVec& v) { return std::string(v.begin(), v.end()); }

TEST(CompleteSign, FillsTheWindowInUpperCaseHexAndKeepsTheRest) {
  EXPECT_EQ(window_of(3).capacity(), 3u);
  // Two bytes in a three-byte window leave the last digit pair as the `00` that was there.
  const std::uint8_t container[] = {0xAB, 0x0F};
  const auto out = signing::complete_sign(window_of(3), container);
  ASSERT_TRUE(out);
  EXPECT_EQ(text_of(*out), "ab<AB0F00>cd");
  // A container of exactly the capacity still fits.
  const std::uint8_t full[] = {0x01, 0x23, 0xEF};
  EXPECT_EQ(text_of(*signing::complete_sign(window_of(3), full)), "ab<0123EF>cd");
}

TEST(CompleteSign, RefusesAContainerPastTheCapacity) {
  const signing::ByteVec container(9'000, 0x30);
  const auto out = signing::complete_sign(window_of(8'192), container);
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().text(),
            "the signature is 9000 bytes but only 8192 were reserved; prepare the document again with a larger "
            "signature capacity");
  signing::PreparedSign empty = window_of(0);
  EXPECT_EQ(empty.capacity(), 0u);
  // A window of width zero has no room for the two brackets, so capacity() must give 0 here rather
  // than wrap around below zero.
  empty.contents_end = empty.contents_start;  // not even the brackets
  EXPECT_EQ(empty.capacity(), 0u);
  EXPECT_FALSE(signing::complete_sign(std::move(empty), signing::ByteVec(1, 0)));
}

}  // namespace
