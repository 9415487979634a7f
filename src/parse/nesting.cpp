/*
 * Walks a template tree and refuses `items` lists nested too deeply. walk_nesting and
 * walk_elements call each other: only an `items` sequence raises the depth, while other sequences
 * and mappings pass it on unchanged.
 */
#include "parse/nesting.hpp"

#include "parse/keys.hpp"

namespace vornask::parse {

using platform::yaml::Kind;
using platform::yaml::Node;

namespace {

Check walk_elements(const Node& sequence, Trail& trail, std::uint64_t depth) {
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    trail.push_index(i);
    // The trail size, taken after the push, becomes the new `keep`, so an error below spells the
    // path up to this element and leaves out the keys that follow it.
    auto r = walk_nesting(sequence.element(i), trail, trail.size(), depth);
    trail.pop();
    if (!r) return r;
  }
  return {};
}

}  // namespace

Check walk_nesting(const Node& value, Trail& trail, std::size_t keep, std::uint64_t depth) {
  if (value.kind() == Kind::Sequence) return walk_elements(value, trail, depth);
  if (value.kind() != Kind::Mapping) return {};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto key = key_name(value.key(i));
    if (!key) continue;
    const Node& child = value.value(i);
    trail.push_key(*key);
    Check r;
    if (*key == "items" && child.kind() == Kind::Sequence) {
      if (depth > max_container_depth) {
        r = std::unexpected(CoreError::too_deep(trail.spell_to(keep)));
      } else {
        r = walk_elements(child, trail, depth + 1);
      }
    } else {
      r = walk_nesting(child, trail, keep, depth);
    }
    trail.pop();
    if (!r) return r;
  }
  return {};
}

Check check_template_nesting(const Node& value) {
  Trail trail;
  return walk_nesting(value, trail, 0, 0);
}

}  // namespace vornask::parse
