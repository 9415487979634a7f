/*
 * Reads a pack text from disk in two steps: a read bounded by the input cap, then a check that the
 * bytes are UTF-8. A failure of either comes back as an IoError whose kind tells callers whether
 * to go on looking.
 */
#include "fontpack/pack_file.hpp"

#include "platform/base/file.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::fontpack {

std::string over_cap_message(std::uint64_t len, std::uint64_t cap) {
  return "pack is " + std::to_string(len) + " bytes, over the " + std::to_string(cap) + "-byte input cap";
}

std::expected<std::string, IoError> read_pack_file(const std::filesystem::path& path) {
  auto bytes = platform::read_capped(path, pack_input_cap);
  if (!bytes) {
    const platform::ReadError& e = bytes.error();
    switch (e.kind) {
      // find_pack moves on to the next font directory for this kind and ends its search on the
      // others.
      case platform::ReadError::Kind::not_found: return std::unexpected(IoError{IoError::Kind::NotFound, e.text});
      case platform::ReadError::Kind::not_regular:
        return std::unexpected(IoError{IoError::Kind::InvalidInput, "not a regular file; refused unread"});
      case platform::ReadError::Kind::too_large:
        return std::unexpected(IoError{IoError::Kind::InvalidData, "over the " + std::to_string(pack_input_cap) +
                                                                       "-byte input cap; refused unread past it"});
      case platform::ReadError::Kind::other: return std::unexpected(IoError{IoError::Kind::Other, e.text});
    }
  }
  std::string text(bytes->begin(), bytes->end());
  // The whole text is refused for one bad sequence; nothing is replaced or cut.
  if (const auto bad = platform::utf8::first_invalid(text)) {
    return std::unexpected(IoError{IoError::Kind::InvalidData, "invalid UTF-8 sequence at byte " + std::to_string(*bad)});
  }
  return text;
}

}  // namespace vornask::fontpack
