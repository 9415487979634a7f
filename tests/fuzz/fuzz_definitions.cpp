// Definitions texts through the validate road, beside a small template that
// interpolates scalars and lays a table over an array.
#include <cstddef>
#include <cstdint>
#include <string>

#include "validate_road.hpp"

namespace {

constexpr std::string_view template_text = R"(version: 1
sections:
  body:
    type: flow
    items:
      - type: text
        text: "{customer.name} {issued} {total}"
      - type: table
        data: {key: lines}
        columns:
          - {label: Item, data: {key: name}}
          - {label: Qty, data: {key: qty}}
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornask::fuzz;
  validate_twice(std::string(as_text(data, size)), template_text, std::nullopt);
  return 0;
}
