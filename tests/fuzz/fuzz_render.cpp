// Template texts through the render road, twice, the bytes equal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "render_road.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornask::fuzz;
  same_answer_twice(as_text(data, size), [](std::string_view text) {
    RoadAnswer answer = rendered(text);
    return answer.summary + "\n" + answer.bytes;
  });
  return 0;
}
