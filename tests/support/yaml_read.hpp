// Reading a value from YAML text on each reading path, for the reader tests:
// the stream from the text's root, a buffered copy of the root (as items are
// read), and the generic tree (as parsing locates failures).
#pragma once

#include <string>
#include <string_view>

#include "platform/yaml/yaml.hpp"

namespace vornask::testing {

enum class Path { stream, buffer, tree };

inline const char* path_name(Path p) {
  switch (p) {
    case Path::stream: return "stream";
    case Path::buffer: return "buffer";
    case Path::tree: break;
  }
  return "tree";
}

// Reads the document's root with `reader` on the chosen path; a text that is
// no YAML document fails as parsing it does.
template <class R>
platform::yaml::Result<platform::yaml::value_of<R>> read_yaml(std::string_view text, const R& reader, Path path) {
  namespace yaml = platform::yaml;
  switch (path) {
    case Path::stream:
      return yaml::from_text(text, reader);
    case Path::buffer:
      return yaml::from_text(text, [&](yaml::Input in) { return yaml::read_buffered(in, reader); });
    case Path::tree:
      break;
  }
  auto doc = yaml::parse(text);
  if (!doc) return yaml::fail(std::move(doc.error()));
  return yaml::read_tree(doc->root(), reader);
}

// The failure's message, or a marker when the read succeeded.
template <class T>
std::string message_of(const platform::yaml::Result<T>& r) {
  return r ? std::string("<read succeeded>") : r.error().message();
}

}  // namespace vornask::testing
