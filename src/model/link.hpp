// A hyperlink over a text item, an image item or one span.
#pragma once

#include <string>

namespace vornask::model {

struct Link {
  std::string url;  // interpolated like static text

  friend bool operator==(const Link&, const Link&) = default;
};
}  // namespace vornask::model
