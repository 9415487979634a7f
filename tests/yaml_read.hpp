// Reading a value from YAML text on either path, for the value reader tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/yaml/yaml.hpp"

namespace vornask::test {

namespace yaml = platform::yaml;

enum class Path { stream, buffer };

inline const char* path_name(Path p) { return p == Path::stream ? "stream" : "buffer"; }

// Reads the document's root with `reader` on the chosen path.
template <class R>
yaml::Result<yaml::value_of<R>> read_yaml(std::string_view text, const R& reader, Path path) {
  auto doc = yaml::parse(text);
  if (!doc) {
    ADD_FAILURE() << "YAML did not parse: " << text << ": " << doc.error().text();
    return yaml::fail(std::move(doc.error()));
  }
  if (path == Path::stream) return yaml::read_stream(*doc, reader);
  return yaml::read_buffer(doc->root(), reader);
}

// The failure's message, or a marker when the read succeeded.
template <class T>
std::string message_of(const yaml::Result<T>& r) {
  return r ? std::string("<read succeeded>") : r.error().message();
}

}  // namespace vornask::test
