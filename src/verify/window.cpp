/*
 * Decodes the hexadecimal string in a byte range of a file, and wraps that decoder and the
 * container parser in two entry points that report only success or the error. Every check on the
 * window's bounds, brackets and length comes before the output is allocated.
 */
#include "verify/container.hpp"

namespace vornask::verify {

namespace container::window {

namespace {

int hex_value(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Result<ByteVec> decode_window(Bytes file, std::size_t start, std::size_t end) {
  // Checked before the subtraction below, because end - start would wrap around if end were
  // smaller.
  if (end > file.size() || end < start) return std::unexpected(VerifyError::malformed("a signature window inside the document"));
  const Bytes w = file.subspan(start, end - start);
  // The size test comes first since front() and back() need a non-empty span; "<>" passes and
  // decodes to no bytes.
  if (w.size() < 2 || w.front() != '<' || w.back() != '>') {
    return std::unexpected(VerifyError::malformed("a /Contents value that is a hexadecimal string"));
  }
  const Bytes digits = w.subspan(1, w.size() - 2);
  if (digits.size() % 2 != 0) {
    return std::unexpected(VerifyError::malformed("a /Contents string with an even number of hexadecimal digits"));
  }
  if (digits.size() > 2 * max_window_bytes) {
    return std::unexpected(VerifyError::limit_exceeded("bytes in the signature window", max_window_bytes));
  }
  ByteVec out(digits.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = hex_value(digits[2 * i]);
    const int low = hex_value(digits[2 * i + 1]);
    if (high < 0 || low < 0) return std::unexpected(VerifyError::malformed("a /Contents string of hexadecimal digits only"));
    // The first digit is the high half: "4F" gives 4 << 4 | 15, which is 79.
    out[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return out;
}

}  // namespace container::window

namespace fuzz {

Result<void> decode_container(Bytes bytes) {
  auto c = container::parse(bytes);
  if (!c) return std::unexpected(std::move(c.error()));
  return {};
}

Result<void> decode_contents_window(Bytes bytes) {
  auto w = container::window::decode_window(bytes, 0, bytes.size());
  if (!w) return std::unexpected(std::move(w.error()));
  return {};
}

}  // namespace fuzz

}  // namespace vornask::verify
