// Params texts through the validate road of the invoice example.
#include <cstddef>
#include <cstdint>
#include <string>

#include "validate_road.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornask::fuzz;
  static const std::string definitions = source_file("examples/invoice/definitions.yml");
  static const std::string template_text = source_file("examples/invoice/template.yml");
  validate_twice(definitions, template_text, std::string(as_text(data, size)));
  return 0;
}
