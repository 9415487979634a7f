/*
 * Merges an overlay tree over a base tree without copying nodes, then writes the result as YAML
 * text. A MergeValue starts as a pointer to a parsed node and is opened into entries only when a
 * mapping is merged into it. Keys and values keep pointing into both documents, so both must live
 * until to_yaml has run.
 */
#include "formatter/lang/merge.hpp"

#include <algorithm>

#include "platform/yaml/write.hpp"

namespace vornask::formatter {

namespace {

namespace yaml = platform::yaml;

bool plain_mapping(const yaml::Node& node) { return node.kind() == yaml::Kind::Mapping && node.tag().empty(); }

}  // namespace

bool MergeValue::is_mapping() const { return node_ == nullptr || plain_mapping(*node_); }

void deep_merge(MergeValue& base, const yaml::Node& overlay) {
  // A list, scalar, null or tagged mapping is never combined: an overlay list replaces the whole
  // base list.
  if (!base.is_mapping() || !plain_mapping(overlay)) {
    base = MergeValue(overlay);
    return;
  }
  // Only this level is opened; children stay plain nodes until an overlay key reaches them.
  if (base.node_ != nullptr) {
    for (std::size_t i = 0; i < base.node_->size(); ++i) {
      base.entries_.emplace_back(&base.node_->key(i), MergeValue(base.node_->value(i)));
    }
    base.node_ = nullptr;
  }
  for (std::size_t i = 0; i < overlay.size(); ++i) {
    const yaml::Node& key = overlay.key(i);
    auto it = std::find_if(base.entries_.begin(), base.entries_.end(),
                           [&](const auto& entry) { return yaml::same_value(*entry.first, key); });
    // Base {a: 1, b: {c: 2}} with overlay {b: {c: 3}, d: 4} gives {a: 1, b: {c: 3}, d: 4}.
    if (it != base.entries_.end()) {
      deep_merge(it->second, overlay.value(i));
    } else {
      base.entries_.emplace_back(&key, MergeValue(overlay.value(i)));
    }
  }
}

template <class F>
void MergeValue::visit_nodes(const F& f) const {
  if (node_ != nullptr) {
    f(*node_);
    return;
  }
  for (const auto& [key, value] : entries_) {
    f(*key);
    value.visit_nodes(f);
  }
}

std::string MergeValue::to_yaml() const {
  platform::yaml::FlowWriter writer;
  // The writer is shown every node, in the order they are written, before the first is appended.
  visit_nodes([&](const yaml::Node& node) { writer.note(node); });
  std::string out;
  const auto write = [&](const MergeValue& value, const auto& self) -> void {
    if (value.node_ != nullptr) {
      writer.append(out, *value.node_);
      return;
    }
    platform::yaml::append_flow_mapping(
        out, value.entries_.size(), [&](std::size_t i) { writer.append(out, *value.entries_[i].first); },
        [&](std::size_t i) { self(value.entries_[i].second, self); });
  };
  write(*this, write);
  return out;
}

}  // namespace vornask::formatter
