// Style key names as findings list them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornask::validate {

// The names joined by ", ".
inline std::string key_list(const std::vector<std::string_view>& keys) {
  std::string out;
  for (const std::string_view key : keys) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

}  // namespace vornask::validate
