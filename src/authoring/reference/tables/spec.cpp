/*
 * Declares how the YAML spec maps onto the structs and reads a text through that declaration. The
 * readers are constants built from the bottom up: words, columns and rows make a table, and a map
 * of tables makes the spec. parse first gets a document from the text, turns away one without
 * content and then applies the outermost reader.
 */
#include "authoring/reference/tables/spec.hpp"

#include "platform/yaml/yaml.hpp"

namespace vornask::authoring::reference::tables::spec {

namespace {

namespace yaml = platform::yaml;

// A keyword whose refusal of a collection names its enumeration, like the
// record readers name their struct.
template <class E, std::size_t N>
struct NamedWords {
  std::string_view name;  // "enum Cell"
  yaml::Keywords<E, N> words;

  // An untagged collection is refused here under the enumeration's name; everything else, tagged
  // collections included, goes to the word reader.
  yaml::Result<E> operator()(yaml::Input in) const {
    if (in.node().is_collection() && !in.node().tagged()) return yaml::fail(in.invalid_type(name));
    return words(in);
  }
};

// The word lists stand in the order of their enumerators and must stay so. A new enumerator also
// needs its word in the list and a higher count here.
constexpr NamedWords<Cell, 3> cell{"enum Cell", {cell_words}};
constexpr NamedWords<Source, 2> source{"enum Source", {source_words}};
constexpr NamedWords<Coverage, 3> coverage{"enum Coverage", {coverage_words}};

constexpr auto text_map = yaml::map(yaml::text);

constexpr auto column = yaml::record<Column>("Column", yaml::required("header", &Column::header, yaml::text),
                                             yaml::defaulted("from", &Column::from, cell));

constexpr auto row = yaml::record<Row>("Row", yaml::required("keys", &Row::keys, yaml::list(yaml::text)),
                                       yaml::optional("label", &Row::label, yaml::text),
                                       yaml::defaulted("cells", &Row::cells, text_map),
                                       yaml::optional("reason", &Row::reason, yaml::text));

// A member of Table is read only when it is named here; until then its key in the YAML is refused
// as unknown.
constexpr auto table = yaml::record<Table>(
    "Table", yaml::required("page", &Table::page, yaml::text), yaml::defaulted("source", &Table::source, source),
    yaml::optional("node", &Table::node, yaml::text), yaml::required("columns", &Table::columns, yaml::list(column)),
    yaml::required("rows", &Table::rows, yaml::list(row)), yaml::defaulted("coverage", &Table::coverage, coverage),
    yaml::optional("subset", &Table::subset, yaml::text), yaml::defaulted("omitted", &Table::omitted, text_map));

constexpr auto tables = yaml::map(table);

}  // namespace

yaml::Result<Tables> parse(std::string_view text) {
  auto doc = yaml::parse(text);
  if (!doc) return yaml::fail(std::move(doc.error()));
  // An empty text parses as a document without content; there is no spec.
  if (doc->root().kind() == yaml::Kind::Null && !doc->root().tagged()) {
    return yaml::fail("the tables spec is empty; expected a map of table ids");
  }
  // A tagged null passes the test above and is left for the readers to judge.
  return yaml::read_stream(*doc, tables);
}

}  // namespace vornask::authoring::reference::tables::spec
