// The /Contents window decoder on arbitrary bytes, the whole input taken as
// the window. Besides not crashing: every refusal is one UTF-8 line and the
// entry point answers as the decoder; a window that decodes gives half as
// many bytes as it holds digits; the same bytes give the same answers twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.hpp"
#include "verify/container.hpp"

namespace {

namespace verify = vornask::verify;
using vornask::fuzz::require;

std::string run(const verify::Bytes input) {
  const auto entry = verify::fuzz::decode_contents_window(input);
  const auto w = verify::container::window::decode_window(input, 0, input.size());
  require(entry.has_value() == w.has_value(), "the entry point answers as the decoder");
  if (!w) {
    const std::string text = w.error().text();
    vornask::fuzz::require_line(text, "a refusal on one UTF-8 line");
    return text;
  }
  require(2 * w->size() + 2 == input.size(), "one byte for every two digits");
  return std::string(w->begin(), w->end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vornask::fuzz::same_answer_twice(verify::Bytes(data, size), run);
  return 0;
}
