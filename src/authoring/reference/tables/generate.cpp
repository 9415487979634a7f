/*
 * Rebuilds the tables of one page by rendering each from the spec and registry and splicing it
 * into a working copy of the text. Each splice works on the result of the one before, so earlier
 * tables are kept.
 */
#include "authoring/reference/tables/generate.hpp"

#include "platform/base/overloaded.hpp"

namespace vornask::authoring::reference::tables::generate {

std::string Error::text() const {
  return std::visit(platform::Overloaded{
                        [](const render::Missing& m) {
                          return "`" + m.table + "`: row `" + m.row + "` has no `" + m.column +
                                 "` and none can be derived";
                        },
                        [](const splice::SpliceError& e) { return e.text(); },
                    },
                    value);
}

std::expected<std::string, std::vector<Error>> page(std::string_view page, std::string_view text,
                                                    const Context& context) {
  std::string current(text);
  std::vector<Error> errors;
  for (const auto& [id, table] : context.tables) {
    if (table.page != page) continue;
    auto rendered = render::render(id, table, context.registry);
    if (!rendered) {
      // A table that fails is skipped and the loop goes on, so one run reports the errors of all
      // the page's tables.
      for (auto& missing : rendered.error()) errors.push_back({std::move(missing)});
      continue;
    }
    auto spliced = splice::splice(current, id, *rendered);
    if (!spliced) {
      errors.push_back({std::move(spliced.error())});
      continue;
    }
    current = std::move(*spliced);
  }
  // A single error discards the working copy, even if other tables were spliced; callers never get
  // a partly updated page.
  if (!errors.empty()) return std::unexpected(std::move(errors));
  return current;
}

std::set<std::string> pages(const spec::Tables& tables) {
  std::set<std::string> out;
  for (const auto& [id, table] : tables) out.insert(table.page);
  return out;
}

}  // namespace vornask::authoring::reference::tables::generate
