// One ruby reading of a text item and the drawn run it belongs to.
#pragma once

#include <string>
#include "platform/yaml/read.hpp"

namespace vornask::model {

struct RubyPair {
  std::string base;  // matched against the text as drawn
  std::string text;  // the reading

  friend bool operator==(const RubyPair&, const RubyPair&) = default;
};

platform::yaml::Result<RubyPair> read_ruby_pair(platform::yaml::Input in);

}  // namespace vornask::model
