// How messages quote a name: "`name`".
#pragma once

#include <string>
#include <string_view>

namespace vornask::platform {

inline std::string ticked(std::string_view name) {
  std::string s = "`";
  s += name;
  s += '`';
  return s;
}

}  // namespace vornask::platform
