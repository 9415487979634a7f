#include "core/parse/parse.hpp"

namespace vornask::core::parse {

std::expected<platform::yaml::Document, CoreError> read_generic(std::string_view text, What what) {
  if (text.size() > error::input_cap) return std::unexpected(CoreError::too_large(what, text.size()));
  auto doc = platform::yaml::parse(text);
  if (!doc) return std::unexpected(CoreError::yaml(doc.error().text()));
  return std::move(*doc);
}

CoreError parse_with(const Locator& locator, const Node& value, What what, const platform::yaml::Error& error) {
  std::optional<locate::ItemFault> fault;
  if (locator) fault = locator(value, error.message());
  const error::ReadFailure failure{error.tracked_path(), error.message(), error.line(), error.column()};
  return CoreError::located(what, failure, fault);
}

}  // namespace vornask::core::parse
