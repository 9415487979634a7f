#include "parse/parse.hpp"

#include "parse/keys.hpp"
#include "parse/locate.hpp"
#include "parse/nesting.hpp"
#include "model/readers.hpp"

namespace vornask::parse {

std::expected<platform::yaml::Document, CoreError> read_generic(std::string_view text, What what) {
  if (text.size() > input_cap) return std::unexpected(CoreError::too_large(what, text.size()));
  auto doc = platform::yaml::parse(text);
  if (!doc) return std::unexpected(CoreError::yaml(doc.error().text()));
  return std::move(*doc);
}

CoreError parse_with(const Locator& locator, const Node& value, What what, const platform::yaml::Error& error) {
  std::optional<ItemFault> fault;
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

}  // namespace

std::expected<model::Template, CoreError> parse_template_checked(std::string_view text) {
  auto doc = read_generic(text, What::template_);
  if (!doc) return std::unexpected(std::move(doc.error()));
  return read_checked(*doc, What::template_, template_pre_check, model::read_template,
                      &item_fault);
}

}  // namespace vornask::parse
