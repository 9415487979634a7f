// What the produced file says about itself: title, subject, keywords,
// language and authors. Nothing of it is drawn.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vornask::model {

struct DocumentMeta {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::vector<std::string> keywords;
  std::optional<std::string> language;  // a BCP 47 tag
  std::vector<std::string> authors;

  friend bool operator==(const DocumentMeta&, const DocumentMeta&) = default;
};
}  // namespace vornask::model
