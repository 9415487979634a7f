// The guarded entries through which template and definitions texts become
// typed records: input cap, generic read, non-finite scan, checks on the
// untyped value, then the path-tracked typed read.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string_view>

#include "model/template.hpp"
#include "parse/error.hpp"
#include "parse/yaml_guard.hpp"
#include "platform/yaml/yaml.hpp"

namespace vornask::parse {

using platform::yaml::Node;

// Answers which item a typed-read failure belongs to (templates only).
using Locator = std::function<std::optional<ItemFault>(const Node& value, std::string_view message)>;
// A check of the untyped value run before the typed read.
using PreCheck = std::function<Check(const Node& value)>;

// The input cap and the generic read.
std::expected<platform::yaml::Document, CoreError> read_generic(std::string_view text, What what);

// The located error of a failed typed read, after asking the locator.
CoreError parse_with(const Locator& locator, const Node& value, What what, const platform::yaml::Error& error);

// The typed read of the document's root alone, for a tree already checked.
template <class R>
std::expected<platform::yaml::value_of<R>, CoreError> read_typed(const platform::yaml::Document& doc, What what,
                                                                const R& reader, const Locator& locator = {}) {
  auto typed = platform::yaml::read_stream(doc, reader);
  if (!typed) return std::unexpected(parse_with(locator, doc.root(), what, typed.error()));
  return std::move(*typed);
}

// The part of both entries after the generic read: non-finite scan,
// pre-check, typed read of the document's root (the tree already built, so
// the text is not parsed again), located error on failure.
template <class R>
std::expected<platform::yaml::value_of<R>, CoreError> read_checked(const platform::yaml::Document& doc, What what,
                                                                  const PreCheck& pre_check, const R& reader,
                                                                  const Locator& locator = {}) {
  if (auto r = ensure_finite(doc.root(), what); !r) return std::unexpected(std::move(r.error()));
  if (pre_check) {
    if (auto r = pre_check(doc.root()); !r) return std::unexpected(std::move(r.error()));
  }
  return read_typed(doc, what, reader, locator);
}

// The entry for a typed record other than the template.
template <class R>
std::expected<platform::yaml::value_of<R>, CoreError> parse_checked(std::string_view text, What what,
                                                                   const PreCheck& pre_check, const R& reader) {
  auto doc = read_generic(text, what);
  if (!doc) return std::unexpected(std::move(doc.error()));
  return read_checked(*doc, what, pre_check, reader);
}

std::expected<model::Template, CoreError> parse_template_checked(std::string_view text);

}  // namespace vornask::parse
