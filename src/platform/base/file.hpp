// Reading a whole file under a byte cap, without being fooled by what the
// path turns out to be: the file is opened once (non-blocking, so a FIFO
// cannot stall the open), checked through that descriptor to be a regular
// file within the cap before any byte is read, and read to at most the cap
// plus one byte, so a file that grows meanwhile is still refused.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace vornask::platform {

struct ReadError {
  enum class Kind : std::uint8_t { not_found, not_regular, too_large, other };
  Kind kind;
  std::string text;        // the system's error text for not_found and other
  std::uint64_t size = 0;  // too_large: the size found before reading, 0 when it grew while read
};

enum class LastLink : std::uint8_t { follow, refuse };

std::expected<std::vector<std::uint8_t>, ReadError> read_capped(const std::filesystem::path& path, std::uint64_t cap,
                                                                LastLink last_link = LastLink::follow);

}  // namespace vornask::platform
