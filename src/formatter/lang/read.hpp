// Reading a pack text from disk under the input cap: locale pack files and
// font pack manifests.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace vornask::formatter::lang::read {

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

}  // namespace vornask::formatter::lang::read
