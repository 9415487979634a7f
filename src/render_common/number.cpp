#include "render_common/number.hpp"

#include <charconv>

namespace vornask::render {

std::string plain_number(double v) {
  char buf[400];  // the longest fixed form of a double fits
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

}  // namespace vornask::render
