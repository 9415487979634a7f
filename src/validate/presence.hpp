// Bindings that decide whether something is drawn: every item's `visible`,
// text marks, ellipses and check boxes.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "model/template.hpp"
#include "parse/catalog/catalog.hpp"
#include "parse/params.hpp"
#include "validate/equals.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostics;
using model::Item;
using model::Template;

struct PresenceCtx {
  Diagnostics& out;
  const parse::Catalog* catalog = nullptr;
  const parse::Value* params = nullptr;

  // The item's own sites (its nested lists aside); `element`: the data key
  // of the enclosing repeat, repeat flow or table.
  void check_item(const Item& item, std::string_view at, std::optional<std::string_view> element);
  void check_presence_binding(std::string_view key, const std::optional<model::EqualsValue>& literal,
                              bool scope_is_document, std::optional<std::string_view> scope, std::string_view path,
                              const SiteCodes& codes);
};

}  // namespace vornask::validate
