// Item paths, container depth, tables and the document block.
#include "harness.hpp"

namespace vornask::validate::testing {
namespace {

// `inner` (flow-style items, comma-separated) inside `levels` nested
// containers, as the body's only item.
std::string nested(int levels, const std::string& inner) {
  std::string item = inner;
  // Each pass wraps everything built so far, so `inner` ends up deepest: two levels around X give
  // {type: container, items: [{type: container, items: [X]}]}. With `levels` at 0 nothing is
  // wrapped, and `inner` must then be a single item, because it follows one list dash.
  for (int i = 0; i < levels; ++i) item = "{type: container, items: [" + item + "]}";
  // The dash makes the outermost container a block-style list entry; `inner` itself has to stay
  // flow-style because it sits within brackets.
  return flow("- " + item);
}

// Gives the path of the first item at a depth counted from 1, to go with nested(): nested(32, ...)
// puts its containers at levels 1 to 32 and `inner` at level 33, so a finding on the first inner
// item is expected at path_of_nested(33).
std::string path_of_nested(int levels) {
  std::string path = "sections.body.items[0]";
  // Starts at 1 because the first level is already in the base path. For 33 it appends 32 times,
  // giving 33 `items[0]` steps in total; for 1 or less the base path comes back unchanged.
  for (int i = 1; i < levels; ++i) path += ".items[0]";
  return path;
}

// Builds n row conditions on the same key as flow-style text, to be placed between the brackets of
// `conditionalStyles`. Zero gives an empty string, which makes an empty list there.
std::string conditions(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    // The first and the last condition carry `scope: document`, the part that draws a finding of
    // its own. With 17 entries these are indexes 0 and 16; the case expects a warning at index 0
    // and none at 16, so reading past the cap of 16 would show up as an extra finding.
    out += i == 0 || i == n - 1 ? "{when: {key: f, scope: document}}" : "{when: {key: f}}";
    if (i + 1 < n) out += ", ";
  }
  return out;
}

// Gives n plain keywords followed by one that holds a placeholder, n + 1 entries in all:
// keywords(2) is k0, k1, "{late}".
std::string keywords(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? ", k" : "k") + std::to_string(i);
  // The placeholder comes last, so keywords(64) puts it at index 64, just past the 64 entries that
  // are written. The case has empty params and expects no `missing_data` for `late`, which shows
  // that this entry is not examined. The quotes keep YAML from reading the braces as a mapping.
  // The text added here starts with a comma, so n has to be at least 1.
  return out + ", \"{late}\"";
}

// Each case gives a name, a template, optional definitions, optional params and the expected
// findings, where an empty list stands for silence. `missing_data` is expected in cases that pass
// params, such as the empty object in `document`, and not where params are left out. In
// `table_checks` the silent entries matter too: column 3 may have `fit` because it is an image
// column, and condition 5 compares the object array `kids` with 1 and draws nothing, while
// condition 6 does the same with the string array `tags` and draws a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Structure, Validation,
    ::testing::Values(
        Case{"depth_32_is_silent", nested(32, "{type: text, text: a}"), std::nullopt, std::nullopt, {}},
        // The 33rd level is reported once; the rest of its list is skipped.
        Case{"depth_33_container",
             nested(32, "{type: container}, {type: repeat, data: {key: r}, cell: {}}"),
             std::nullopt,
             std::nullopt,
             {E("container_depth_exceeded", path_of_nested(33), "containers nest deeper than 32 levels")}},
        Case{"depth_33_table_cell",
             nested(32, "{type: table, data: {key: r}, columns: [{data: {key: a}}, {cell: {}}]}"),
             std::nullopt,
             std::nullopt,
             {E("container_depth_exceeded", path_of_nested(33) + ".columns[1]", "containers nest deeper than 32 levels")}},
        // Nested list paths; tables inside cells are not table-checked.
        Case{"nested_paths",
             flow(R"(- type: repeat
  data: {key: r}
  cell:
    items:
      - {type: text, text: a}
      - {type: repeat_flow, data: {key: r}, item: {items: [{type: table, data: {key: r}, columns: [{label: x}]}]}}
      - type: table
        data: {key: r}
        columns:
          - {label: x}
          - {cell: {items: [{type: container, items: [{type: image}]}]}}
- {type: container, items: [{type: container, items: [{type: table, data: {key: r}, columns: [{label: x}]}]}]})"),
             std::nullopt,
             std::nullopt,
             {E("image_source_missing", "sections.body.items[0].cell.items[2].columns[1].cell.items[0].items[0]",
                "image items need `src` or `data`"),
              E("column_content_missing", "sections.body.items[1].items[0].items[0].columns[0]",
                "table columns need `data` or `cell`")}},
        Case{"table_checks",
             flow(R"(- type: table
  data: {key: rows}
  columns:
    - {data: {key: n}, cell: {items: []}, type: text, fit: contain}
    - {label: x}
    - {data: {key: n}, fit: cover}
    - {data: {key: n}, type: image, fit: cover}
    - {data: {key: zz}}
  row:
    conditionalStyles:
      - {when: {key: n}}
      - {when: {key: n, equals: "x"}}
      - {when: {key: status, equals: b}}
      - {when: {key: flag, scope: document}}
      - {when: {key: nope}}
      - {when: {key: kids, equals: 1}}
      - {when: {key: tags, equals: 1}}
- {type: table, data: {key: s}, columns: [{data: {key: a}}]}
- {type: table, data: {key: undeclared}, columns: [{data: {key: a}}]})"),
             defs(R"(s: {type: string}
rows:
  type: array
  items:
    type: object
    properties:
      n: {type: number}
      flag: {type: boolean}
      status: {type: string, enum: [a]}
      kids: {type: array, items: {type: object, properties: {k: {type: string}}}}
      tags: {type: array, items: {type: string}})"),
             R"({"rows": "notarray"})",
             {Wn("params_type_mismatch", "`rows` expects array, got string"),
              E("unknown_data_key", "sections.body.items[0].columns[4]", "data key `zz` is not declared in array group `rows`"),
              W("row_condition_not_boolean", "sections.body.items[0].row.conditionalStyles[0]",
                "`n` is not a boolean field; a row condition without `equals` expects one"),
              W("row_condition_type_mismatch", "sections.body.items[0].row.conditionalStyles[1]",
                "`n` value type differs from `equals`; row style not applied"),
              W("row_condition_equals_not_declared", "sections.body.items[0].row.conditionalStyles[2]",
                "`status` declares an `enum` that does not list this `equals` value; the row style can never apply"),
              E("unknown_data_key", "sections.body.items[0].row.conditionalStyles[4]",
                "data key `nope` is not declared in array group `rows`"),
              W("row_condition_type_mismatch", "sections.body.items[0].row.conditionalStyles[6]",
                "`tags` value type differs from `equals`; row style not applied"),
              E("column_content_conflict", "sections.body.items[0].columns[0]",
                "table columns render either `data` or `cell`, not both (`data` is inert on a `cell` column); `cell` wins"),
              E("column_content_conflict", "sections.body.items[0].columns[0]",
                "table columns render either `data` or `cell`, not both (`type` is inert on a `cell` column); `cell` wins"),
              E("column_content_conflict", "sections.body.items[0].columns[0]",
                "table columns render either `data` or `cell`, not both (`fit` is inert on a `cell` column); `cell` wins"),
              E("column_content_missing", "sections.body.items[0].columns[1]", "table columns need `data` or `cell`"),
              W("ignored_column_key", "sections.body.items[0].columns[2]",
                "`fit` only applies to `type: image` columns; ignored"),
              W("row_condition_scope_ignored", "sections.body.items[0].row.conditionalStyles[3]",
                "`flag`: `scope: document` has no effect on a row condition; the key is read from each row"),
              E("not_an_array", "sections.body.items[0]", "`rows` is not an array"),
              E("not_an_array", "sections.body.items[1]", "`s` is not an array"),
              W("missing_data", "sections.body.items[1]", "params do not contain table data `s`"),
              E("unknown_data_key", "sections.body.items[2]", "data key `undeclared` is not declared in definitions"),
              W("missing_data", "sections.body.items[2]", "params do not contain table data `undeclared`")}},
        // Only the first 16 row conditions are examined.
        Case{"row_condition_cap",
             flow("- {type: table, data: {key: rows}, columns: [{data: {key: a}}], row: {conditionalStyles: [" +
                  conditions(17) + "]}}"),
             std::nullopt,
             std::nullopt,
             {W("too_many_row_conditions", "sections.body.items[0]",
                "table lists 17 row conditionalStyles (over the 16 cap); only the first 16 apply"),
              W("row_condition_scope_ignored", "sections.body.items[0].row.conditionalStyles[0]",
                "`f`: `scope: document` has no effect on a row condition; the key is read from each row")}},
        // A hyphen is not a letter or digit: {order-no} is neither a key nor
        // a suspect one.
        Case{"document",
             "document:\n  title: \"{order-no} {order.no}\"\n  description: \"{顧客名}\"\n  keywords: [" +
                 keywords(64) + "]\n  authors: [\"{auth}\"]\nsections: {body: {type: flow}}\n",
             std::nullopt,
             "{}",
             {W("too_many_document_entries", "document.keywords",
                "`document.keywords` lists 65 entries (over the 64 cap); only the first 64 are written"),
              W("missing_data", "document.title", "params do not contain `order.no`"),
              W("interpolation_key_charset", "document.description",
                "`{顧客名}` prints literally: an interpolation key accepts only A-Z a-z 0-9 _ . — declare a name under "
                "`bindings` to bind this key"),
              W("missing_data", "document.authors[0]", "params do not contain `auth`")}}),
    case_name);

}  // namespace
}  // namespace vornask::validate::testing
