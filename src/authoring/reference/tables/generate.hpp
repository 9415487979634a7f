// Regenerating the tables of one page, and the pages a spec targets.
#pragma once

#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "authoring/reference/tables/registry.hpp"
#include "authoring/reference/tables/render.hpp"
#include "authoring/reference/tables/spec.hpp"
#include "authoring/reference/tables/splice.hpp"

namespace vornask::authoring::reference::tables::generate {

// One failure while generating a page: an unfilled cell or a refused splice.
struct Error {
  std::variant<render::Missing, splice::SpliceError> value;

  std::string text() const;

  friend bool operator==(const Error&, const Error&) = default;
};

struct Context {
  const spec::Tables& tables;
  const registry::Registry& registry;
};

// Every table of the page (those whose `page` is `page`, in id order)
// rendered and spliced into `text`; or every error met, the text unchanged.
std::expected<std::string, std::vector<Error>> page(std::string_view page, std::string_view text,
                                                    const Context& context);

// The page names the spec targets, each once, in byte order.
std::set<std::string> pages(const spec::Tables& tables);

}  // namespace vornask::authoring::reference::tables::generate
