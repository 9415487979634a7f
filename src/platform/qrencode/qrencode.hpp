// QR symbols from bytes through libqrencode, in its 8-bit mode, so every
// byte (NUL included) is encoded as given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vornask::platform::qrencode {

// The error-correction levels L, M, Q and H.
enum class Level : std::uint8_t { low, medium, quartile, high };

struct Symbol {
  int version = 0;  // 1..40
  int width = 0;    // modules per side, quiet zone not included
  // width × width modules, rows from the top: true is dark.
  std::vector<bool> dark;

  bool at(int row, int column) const {
    return dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
  }
};

// The symbol of the data at the level, in the given version or, when the
// data does not fit it (or `version` is 0), the smallest version that holds
// it. Nothing when no version does.
std::optional<Symbol> encode(std::span<const std::uint8_t> data, Level level, int version = 0);

}  // namespace vornask::platform::qrencode
