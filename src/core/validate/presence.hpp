// Bindings that decide whether something is drawn: every item's `visible`,
// text marks, ellipses and check boxes.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/model/template.hpp"
#include "core/parse/catalog/catalog.hpp"
#include "core/parse/params.hpp"
#include "core/validate/equals.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::core::validate::presence {

using diagnostics::Diagnostics;
using template_::Item;
using template_::Template;

struct PresenceCtx {
  Diagnostics& out;
  const catalog::Catalog* catalog = nullptr;
  const params::Value* params = nullptr;

  // `scope`: the data key of the enclosing repeat, repeat flow or table.
  void walk(std::span<const Item> items, std::optional<std::string_view> scope, std::string_view path);
  void check_presence_binding(std::string_view key, const std::optional<template_::marks::EqualsValue>& literal,
                              bool scope_is_document, std::optional<std::string_view> scope, std::string_view path,
                              const equals::SiteCodes& codes);
};

void check_presence(const Template& t, const catalog::Catalog* catalog, const params::Value* params,
                    Diagnostics& out);

}  // namespace vornask::core::validate::presence
