// Whole requests through the C interface's validate: the boundary checks,
// the request reader and the validate road behind it.
#include <cstddef>
#include <cstdint>

#include "c_result.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornask::fuzz;
  check_call_twice([&] {
    VornaskResult* r = nullptr;
    const std::int32_t status = vornask_validate(data, size, &r);
    return collect(status, r);
  });
  return 0;
}
