/*
 * Checks that base64 encoding and decoding are inverse for zero, one and two padding characters,
 * and that decoding refuses loose input.
 */
#include "platform/base/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornask::platform::base64 {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, RoundTripsEveryPaddingLength) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(encode(bytes(plain)), coded);
    EXPECT_EQ(decode(coded), bytes(plain)) << coded;
  }
}

TEST(Base64, RefusesAnythingButTheStrictForm) {
  // Covers missing, excess and misplaced padding, whitespace, and `-` from the URL-safe alphabet.
  for (const std::string_view bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm 9v", "Zm9-", "=Zm9", "Zm=v"}) {
    EXPECT_FALSE(decode(bad)) << bad;
  }
}

}  // namespace
}  // namespace vornask::platform::base64
