/*
 * Takes a template's text to a typed record by way of an untyped tree. parse_template_checked
 * walks that tree once with template_tree_clean; a tree that passes goes straight to read_typed,
 * and a doubted one goes through read_checked, whose slower checks choose the error. The quick
 * walk may doubt a good tree at no cost but time, but it must not pass one those checks refuse,
 * because nothing would look again.
 */
#include "parse/parse.hpp"

#include <cmath>
#include <cstdint>

#include "parse/keys.hpp"
#include "parse/locate.hpp"
#include "parse/nesting.hpp"
#include "model/readers.hpp"

namespace vornask::parse {

std::expected<platform::yaml::Document, CoreError> read_generic(std::string_view text, What what) {
  // Tested before the parser runs, so an oversized text costs no parse; exactly input_cap bytes
  // still pass.
  if (text.size() > input_cap) return std::unexpected(CoreError::too_large(what, text.size()));
  auto doc = platform::yaml::parse(text);
  if (!doc) return std::unexpected(CoreError::yaml(doc.error().text()));
  return std::move(*doc);
}

CoreError parse_with(const Locator& locator, const Node& value, What what, const platform::yaml::Error& error) {
  std::optional<ItemFault> fault;
  // An empty std::function tests false, and calling it would throw.
  if (locator) fault = locator(value, error.message());
  const ReadFailure failure{error.tracked_path(), error.message(), error.line(), error.column()};
  return CoreError::located(what, failure, fault);
}

namespace {

// The template's checks on the untyped value: string keys, then nesting.
Check template_pre_check(const Node& root) {
  if (auto r = check_template_keys(root); !r) return r;
  return check_template_nesting(root);
}

// Whether the tree passes the non-finite scan and both pre-checks, in one
// walk that spells no paths. Only a tree it doubts goes through the checks
// themselves, which then word the first refusal.
bool template_tree_clean(const Node& value, std::uint64_t depth) {
  using platform::yaml::Kind;
  switch (value.kind()) {
    case Kind::Float: return std::isfinite(value.float_value());
    case Kind::Sequence:
      for (std::size_t i = 0; i < value.size(); ++i)
        if (!template_tree_clean(value.element(i), depth)) return false;
      return true;
    case Kind::Mapping:
      for (std::size_t i = 0; i < value.size(); ++i) {
        const auto key = key_name(value.key(i));
        if (!key) return false;
        const Node& child = value.value(i);
        if (*key == "items" && child.kind() == Kind::Sequence) {
          // Depth counts the "items" sequences already entered, so the outermost is tested at 0
          // and levels 0 to max_container_depth pass. The test precedes the loop, so an empty
          // sequence one level too deep is doubted too.
          if (depth > max_container_depth) return false;
          for (std::size_t j = 0; j < child.size(); ++j)
            if (!template_tree_clean(child.element(j), depth + 1)) return false;
        } else if (!template_tree_clean(child, depth)) {
          return false;
        }
      }
      return true;
    default: return true;
  }
}

}  // namespace

std::expected<model::Template, CoreError> parse_template_checked(std::string_view text) {
  auto doc = read_generic(text, What::template_);
  if (!doc) return std::unexpected(std::move(doc.error()));
  // Doubt is not refusal: if the full checks then find nothing, read_checked still does the typed
  // read.
  if (template_tree_clean(doc->root(), 0)) return read_typed(*doc, What::template_, model::read_template, &item_fault);
  return read_checked(*doc, What::template_, template_pre_check, model::read_template,
                      &item_fault);
}

}  // namespace vornask::parse
