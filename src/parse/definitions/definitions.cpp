/*
 * Turns definitions text into a checked Definitions value or a single error. The text becomes a
 * generic tree, then a typed record, and the record must pass check_shape before it is returned.
 * The tree outlives the typed read because a failure there looks at the root again to choose which
 * error to report.
 */
#include "parse/definitions/definitions.hpp"

#include "parse/definitions/read.hpp"
#include "parse/definitions/shape.hpp"
#include "parse/parse.hpp"

namespace vornask::parse {

namespace {

constexpr std::string_view retired_groups =
    "the `groups` list is the retired v1 form; definitions now use the OpenAPI-schema shape (`type: object` + "
    "`properties`) — see docs/engine/definitions.md";

bool has_root_groups(const platform::yaml::Node& root) {
  if (root.kind() != platform::yaml::Kind::Mapping) return false;
  for (std::size_t i = 0; i < root.size(); ++i) {
    const auto& key = root.key(i);
    if (key.kind() == platform::yaml::Kind::String && key.text() == "groups") return true;
  }
  return false;
}

}  // namespace

std::expected<Definitions, CoreError> parse_definitions(std::string_view text) {
  // A text over the cap or not YAML at all fails before any tree exists, so
  // the retired-form hint cannot apply.
  auto doc = read_generic(text, What::definitions);
  if (!doc) return std::unexpected(std::move(doc.error()));
  auto definitions = read_checked(*doc, What::definitions, check_depth, read_definitions);
  if (!definitions) {
    // A root `groups` key replaces whatever error the read gave, a depth error included. It is
    // looked for only after a failure, and shape errors below pass through unchanged.
    if (has_root_groups(doc->root())) return std::unexpected(CoreError::at(What::definitions, "groups", retired_groups));
    return std::unexpected(std::move(definitions.error()));
  }
  if (auto r = check_shape(*definitions); !r) return std::unexpected(std::move(r.error()));
  return std::move(*definitions);
}

}  // namespace vornask::parse
