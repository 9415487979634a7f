// One ruby reading of a text item and the drawn run it belongs to.
#pragma once

#include <string>

namespace vornask::model {

struct RubyPair {
  std::string base;  // matched against the text as drawn
  std::string text;  // the reading

  friend bool operator==(const RubyPair&, const RubyPair&) = default;
};
}  // namespace vornask::model
