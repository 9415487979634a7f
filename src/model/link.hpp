// A hyperlink over a text item, an image item or one span.
#pragma once

#include <string>
#include "platform/yaml/read.hpp"

namespace vornask::model {

struct Link {
  std::string url;  // interpolated like static text

  friend bool operator==(const Link&, const Link&) = default;
};

// A mapping with `url` (or its one-element sequence); a bare text is refused.
platform::yaml::Result<Link> read_link(platform::yaml::Input in);
// Null gives none.
platform::yaml::Result<std::optional<Link>> read_option_link(platform::yaml::Input in);

}  // namespace vornask::model
