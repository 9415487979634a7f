/*
 * Hashes two short texts and compares the lower-case hex with fixed digests; the empty text covers
 * input that is padding alone.
 */
#include "platform/crypto/sha256.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace vornask::platform::crypto {
namespace {

std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256_hex(bytes("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex(bytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace vornask::platform::crypto
