// What the binding checks of one validation run read: the template's named
// formats, the catalog when definitions were given and the params when they
// were supplied; and, inside repeat cells, cards and table cells, the array
// whose element the keys are relative to.
#pragma once

#include <string_view>

#include "model/formats.hpp"
#include "parse/catalog/catalog.hpp"
#include "parse/params.hpp"

namespace vornask::validate {

struct BindingContext {
  const model::NamedFormats& formats;
  const parse::Catalog* catalog = nullptr;
  const parse::Value* params = nullptr;
};

// Keys checked against it name fields of one element of `array_path`.
struct CellContext {
  std::string_view array_path;
  const parse::Catalog& catalog;
  const BindingContext& binding;
};

// No cell at the top level of a section.
struct KeyScope {
  const BindingContext& binding;
  const CellContext* cell = nullptr;
};

}  // namespace vornask::validate
