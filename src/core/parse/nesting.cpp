/*
 * Walks a template's YAML tree and fails once `items` lists sit too deep inside each other. `walk`
 * and `walk_elements` call each other, sharing one trail of keys and indexes. The depth grows only
 * through an `items` list; any other sequence hands it on unchanged.
 */
#include "core/parse/nesting.hpp"

#include "core/parse/keys.hpp"

namespace vornask::core::parse::nesting {

using platform::yaml::Kind;
using platform::yaml::Node;

namespace {

error::Check walk_elements(const Node& sequence, Trail& trail, std::uint64_t depth) {
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    trail.push_index(i);
    // Reading the size after the push makes errors below stop at this element, leaving out the
    // keys beneath it.
    auto r = walk(sequence.element(i), trail, trail.size(), depth);
    trail.pop();
    if (!r) return r;
  }
  return {};
}

}  // namespace

error::Check walk(const Node& value, Trail& trail, std::size_t keep, std::uint64_t depth) {
  if (value.kind() == Kind::Sequence) return walk_elements(value, trail, depth);
  if (value.kind() != Kind::Mapping) return {};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto key = keys::name(value.key(i));
    if (!key) continue;
    const Node& child = value.value(i);
    trail.push_key(*key);
    error::Check r;
    if (*key == "items" && child.kind() == Kind::Sequence) {
      if (depth > error::max_container_depth) {
        // The path is spelled before the trail is popped.
        r = std::unexpected(error::CoreError::too_deep(trail.spell_to(keep)));
      } else {
        r = walk_elements(child, trail, depth + 1);
      }
    } else {
      r = walk(child, trail, keep, depth);
    }
    trail.pop();
    if (!r) return r;
  }
  return {};
}

error::Check template_(const Node& value) {
  Trail trail;
  return walk(value, trail, 0, 0);
}

}  // namespace vornask::core::parse::nesting
