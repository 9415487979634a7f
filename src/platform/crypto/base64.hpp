// Strict base64 (standard alphabet, "=" padding): the text must be exactly
// the canonical encoding of its bytes. No whitespace, no missing or extra
// padding, no stray bits in the last character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.hpp"

namespace vornask::platform::crypto::base64 {

std::string encode(Bytes data);

// The decoded bytes, or nothing when the text is not canonical base64.
std::optional<ByteVec> decode(std::string_view text);
// The same, into storage that is wiped on release (key files).
std::optional<SecretBytes> decode_secret(std::string_view text);

}  // namespace vornask::platform::crypto::base64
