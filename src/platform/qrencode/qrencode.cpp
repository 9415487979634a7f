/*
 * Turns bytes into a QR symbol through libqrencode and copies the result into a Symbol, so the
 * library's own object is freed before encode returns.
 */
#include "platform/qrencode/qrencode.hpp"

#include <qrencode.h>

#include <limits>
#include <memory>

namespace vornask::platform::qrencode {
namespace {

QRecLevel level_of(Level level) {
  switch (level) {
    case Level::low: return QR_ECLEVEL_L;
    case Level::medium: return QR_ECLEVEL_M;
    case Level::quartile: return QR_ECLEVEL_Q;
    case Level::high: return QR_ECLEVEL_H;
  }
  return QR_ECLEVEL_M;
}

struct Free {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::optional<Symbol> encode(std::span<const std::uint8_t> data, Level level, int version) {
  // The library takes the length as an int, so anything larger is refused before the cast.
  if (data.empty() || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  const std::unique_ptr<QRcode, Free> code(
      QRcode_encodeData(static_cast<int>(data.size()), data.data(), version, level_of(level)));
  if (!code || code->width <= 0) return std::nullopt;
  // The version is read back from the result, since it can differ from the one requested.
  Symbol out{.version = code->version, .width = code->width, .dark = {}};
  // A symbol 21 modules wide gives n = 441.
  const auto n = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
  out.dark.resize(n);
  // Bit 0 of each module byte is its colour.
  for (std::size_t i = 0; i < n; ++i) out.dark[i] = (code->data[i] & 1u) != 0;
  return out;
}

}  // namespace vornask::platform::qrencode
