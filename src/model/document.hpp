// What the produced file says about itself: title, subject, keywords,
// language and authors. Nothing of it is drawn.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include "platform/yaml/read.hpp"

namespace vornask::model {

struct DocumentMeta {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::vector<std::string> keywords;
  std::optional<std::string> language;  // a BCP 47 tag
  std::vector<std::string> authors;

  friend bool operator==(const DocumentMeta&, const DocumentMeta&) = default;
};

// The value of the template's `document` key, on the stream.
platform::yaml::Result<DocumentMeta> read_document_meta_tracked(platform::yaml::Input in);

}  // namespace vornask::model
