// Overlays: a pack text merged key by key over a built-in pack before the
// record is read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/yaml/node.hpp"

namespace vornask::formatter {

// A generic YAML value that can be merged into: a node of a parsed document
// (which must outlive it), or a mapping whose entries were merged.
class MergeValue {
 public:
  explicit MergeValue(const platform::yaml::Node& node) : node_(&node) {}

  // The value as YAML text, in flow style.
  std::string to_yaml() const;

 private:
  friend void deep_merge(MergeValue& base, const platform::yaml::Node& overlay);
  bool is_mapping() const;
  template <class F>
  void visit_nodes(const F& f) const;

  const platform::yaml::Node* node_;  // null once the entries below are held
  std::vector<std::pair<const platform::yaml::Node*, MergeValue>> entries_;
};

// Two untagged mappings merge entry by entry (keys compared as YAML values,
// new entries appended); anything else is replaced by the overlay whole.
void deep_merge(MergeValue& base, const platform::yaml::Node& overlay);

}  // namespace vornask::formatter
