// The literal values a catalog def accepts: its `enum`, or the literal
// branches of its `oneOf`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/reference/json_text.hpp"

namespace vornask::authoring::reference::closed {

using Literals = std::vector<std::string>;

// A boolean, number or text as one text (numbers as the JSON writer prints
// them); nothing for null, arrays and objects.
std::optional<std::string> literal(const json::Value& value);

// The def's `enum` when every member has a literal (an empty list included).
std::optional<Literals> closed_values(const json::Value& def);
// A branch made only of `enum` or `const` (each optionally with `type`).
std::optional<Literals> branch_values(const json::Value& branch);
// The literals of a `oneOf` whose every branch is literal; nothing when one
// is not or none is left.
std::optional<Literals> closed_union(const json::Value& def);
// `closed_values`, else the literals of those `oneOf` branches that have
// some; nothing when there are none.
std::optional<Literals> literal_values(const json::Value& def);

}  // namespace vornask::authoring::reference::closed
