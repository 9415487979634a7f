// Writing YAML text: scalars double-quoted with escapes so that any text
// reads back unchanged, and whole nodes of a parsed document in flow style
// with every scalar keeping its resolved kind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/yaml/node.hpp"

namespace vornask::platform::yaml {

// `text` in double quotes; quotes, backslashes, line breaks and every
// character YAML does not allow unescaped are escaped.
void append_quoted(std::string& out, std::string_view text);

// Nodes of parsed documents in flow style: strings quoted, other scalars in
// their canonical plain form, local tags kept. A node reached more than once
// (through an alias) is written once with an anchor and then as an alias,
// so the text never grows beyond what the documents wrote.
class FlowWriter {
 public:
  // Every node to be written must be noted first, in writing order.
  void note(const platform::yaml::Node& node);
  void append(std::string& out, const platform::yaml::Node& node);

 private:
  std::unordered_map<const platform::yaml::Node*, bool> shared_;       // node -> reached again
  std::unordered_map<const platform::yaml::Node*, std::size_t> anchors_;  // written with &a{n}
};

// A flow mapping of `count` entries: "{? k : v, ...}", with `key(i)` and
// `value(i)` appending the parts of entry i.
template <class Key, class Value>
void append_flow_mapping(std::string& out, std::size_t count, const Key& key, const Value& value) {
  out += '{';
  for (std::size_t i = 0; i < count; ++i) {
    out += i == 0 ? "? " : ", ? ";
    key(i);
    out += " : ";
    value(i);
  }
  out += '}';
}

}  // namespace vornask::platform::yaml
