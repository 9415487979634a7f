// What the binding checks of one validation run read: the template's named
// formats, the catalog when definitions were given and the params when they
// were supplied; and, inside repeat cells, cards and table cells, the array
// whose element the keys are relative to.
#pragma once

#include <string_view>

#include "core/model/formats.hpp"
#include "core/parse/catalog/catalog.hpp"
#include "core/parse/params.hpp"

namespace vornask::core::validate {

struct BindingContext {
  const template_::formats::NamedFormats& formats;
  const catalog::Catalog* catalog = nullptr;
  const params::Value* params = nullptr;
};

// Keys checked against it name fields of one element of `array_path`.
struct CellContext {
  std::string_view array_path;
  const catalog::Catalog& catalog;
  const BindingContext& binding;
};

// No cell at the top level of a section.
struct KeyScope {
  const BindingContext& binding;
  const CellContext* cell = nullptr;
};

}  // namespace vornask::core::validate
