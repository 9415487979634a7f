// The walk that fills a Catalog from the schema tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parse/catalog/catalog.hpp"

namespace vornask::parse {


// Arrays met inside an element object, flattened after their group is stored.
using Pending = std::vector<std::pair<std::string, const Schema*>>;

// A child path: the parent, one full stop and the key, nothing escaped.
std::string join(std::string_view parent, std::string_view key);

void flatten(const std::string& path, const Schema& node, Catalog& catalog);
void flatten_array(const std::string& path, const Schema& node, Catalog& catalog);
// `prefix` is absent for the element object itself; an empty key is a prefix
// like any other.
void collect_row(std::optional<std::string_view> prefix, const Schema& node, ArrayGroup& group, Pending& pending);
FieldSpec spec_from(const Schema& node);

}  // namespace vornask::parse
