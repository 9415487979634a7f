// The input cap of a pack text, and reading one from disk under it: locale
// pack files and font pack manifests.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace vornask::fontpack {

inline constexpr std::uint64_t pack_input_cap = 16'777'216;

// "pack is {} bytes, over the {}-byte input cap"
std::string over_cap_message(std::uint64_t len, std::uint64_t cap = pack_input_cap);

struct IoError {
  // Only not-found is told apart by callers; the rest is reported.
  enum class Kind : std::uint8_t { NotFound, InvalidInput, InvalidData, Other };

  Kind kind = Kind::Other;
  std::string text;
};

// The whole file as UTF-8 text of at most 16,777,216 bytes. A non-file or an
// over-cap file is refused before it is opened; the read stops one byte past
// the cap, so a growing file cannot make it take more.
std::expected<std::string, IoError> read_pack_file(const std::filesystem::path& path);

}  // namespace vornask::fontpack
