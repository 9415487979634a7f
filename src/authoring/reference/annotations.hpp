// The annotation audit: every node of the reference catalog (a def, a key,
// a discriminated branch and its keys, a key of an unnamed branch) must
// carry a usable English annotation, every annotation must name a node, and
// a closed def's annotation must name each value it accepts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/reference/json_text.hpp"
#include "platform/yaml/error.hpp"

namespace vornask::authoring::reference::annotations {

// Node path to annotation text, paths in byte order.
using Annotations = std::map<std::string, std::string>;

// Annotations shorter than this (in characters, after trimming) are stubs.
inline constexpr std::size_t min_annotation_chars = 24;

struct Problem {
  enum class Kind : std::uint8_t { Missing, Unattached, Ambiguous, Blank, Stub, UnnamedValue };

  Kind kind = Kind::Missing;
  std::string path;           // the node or annotation path; the def for UnnamedValue
  std::uint64_t count = 0;    // Stub: the characters
  std::string value;          // UnnamedValue: the literal

  std::string text() const;

  friend bool operator==(const Problem&, const Problem&) = default;
};

// The annotations YAML: one mapping of paths to texts.
platform::yaml::Result<Annotations> parse(std::string_view text);

// Every node path of the catalog, def by def in name order.
std::vector<std::string> nodes(const json::Value& catalog);

// A branch's discriminator: the text at properties.type.const.
std::optional<std::string> discriminator(const json::Value& branch);
// The discriminated branches of a def's `oneOf`, in branch order.
std::vector<std::pair<std::string, const json::Value*>> branches(const json::Value& def);
// The branches of a def's `oneOf` with `properties` and no discriminator.
std::vector<const json::Value*> anonymous(const json::Value& def);

struct AnonymousCount {
  std::size_t branches = 0;
  std::size_t keys = 0;

  friend bool operator==(const AnonymousCount&, const AnonymousCount&) = default;
};
// The unnamed branches of every def and the keys they hold.
AnonymousCount anonymous_branches(const json::Value& catalog);

// Missing, blank and stub annotations and repeated paths in node order,
// then strays in path order, then unnamed values def by def.
std::vector<Problem> audit(const json::Value& catalog, const Annotations& annotations);

// The catalog's own description of each node (the first one for a path met
// twice), as annotations.
Annotations descriptions(const json::Value& catalog);

}  // namespace vornask::authoring::reference::annotations
