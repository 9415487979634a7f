// What an item binds, against what the definitions declare and the params
// hold: `data` bindings and the `{key}` and `{key:format}` interpolations of
// its texts, at the top level of a section.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/item.hpp"
#include "validate/bindings/surfaces.hpp"
#include "validate/context.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostics;
using model::Item;
using model::Binding;
using model::BindingMap;

// One key resolved against the top-level data: declared as a scalar field,
// the format one the field accepts, present in the params unless a
// placeholder stands in.
void check_scalar_binding(const BindingContext& ctx, std::string_view key, const std::optional<std::string>& format,
                          bool has_placeholder, std::string_view path, Diagnostics& out);

// The scalar check of a binding with its own format and placeholder.
void check_binding(const BindingContext& ctx, const Binding& binding, std::string_view path, Diagnostics& out);

// The interpolation keys of a text that the item does not declare.
void walk_text(Text text, const BindingMap* declarations, std::string_view path,
               const BindingContext& ctx, Diagnostics& out);

// An item and, for a container, its children.
void walk_item(const Item& item, const std::string& path, const BindingContext& ctx, Diagnostics& out);

}  // namespace vornask::validate
