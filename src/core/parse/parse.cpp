/*
 * Turns text into a YAML document and then into a checked template. The generic read comes first,
 * the untyped checks run on its tree, and `parse_with` gives a failed typed read its place in the
 * input.
 */
#include "core/parse/parse.hpp"

#include "core/parse/keys.hpp"
#include "core/parse/locate.hpp"
#include "core/parse/nesting.hpp"

namespace vornask::core::parse {

std::expected<platform::yaml::Document, CoreError> read_generic(std::string_view text, What what) {
  // The size test precedes parsing; text of exactly the cap passes.
  if (text.size() > error::input_cap) return std::unexpected(CoreError::too_large(what, text.size()));
  auto doc = platform::yaml::parse(text);
  if (!doc) return std::unexpected(CoreError::yaml(doc.error().text()));
  return std::move(*doc);
}

CoreError parse_with(const Locator& locator, const Node& value, What what, const platform::yaml::Error& error) {
  std::optional<locate::ItemFault> fault;
  // An empty locator leaves the fault unset.
  if (locator) fault = locator(value, error.message());
  const error::ReadFailure failure{error.tracked_path(), error.message(), error.line(), error.column()};
  return CoreError::located(what, failure, fault);
}

namespace {

// The template's checks on the untyped value: string keys, then nesting.
error::Check template_pre_check(const Node& root) {
  // Keys go first because the nesting walk skips entries whose key is not a string.
  if (auto r = keys::template_(root); !r) return r;
  return nesting::template_(root);
}

}  // namespace

std::expected<template_::Template, CoreError> parse_template_checked(std::string_view text) {
  auto doc = read_generic(text, What::template_);
  if (!doc) return std::unexpected(std::move(doc.error()));
  return read_checked(*doc, What::template_, template_pre_check, template_::visit_template_tracked,
                      &locate::item_fault);
}

}  // namespace vornask::core::parse
