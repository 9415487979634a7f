// Template texts alone through the validate road.
#include <cstddef>
#include <cstdint>

#include "validate_road.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornask::fuzz;
  validate_twice(std::nullopt, as_text(data, size), std::nullopt);
  return 0;
}
