// How a template is written: spans, ruby entries, shape styles, style
// names, named formats, box keys, table pagination keys, deprecated forms.
#include "harness.hpp"

namespace vornask::validate::testing {
namespace {

// `n` copies of `entry`, comma-separated.
std::string times(int n, const std::string& entry) {
  std::string out;
  // The separator goes before every entry except the first, so the result fits between a flow
  // sequence's brackets, and n = 0 gives an empty string. The spans case joins two such runs, 256
  // of {text: x} and 44 of {}, into 300 entries; the 44 empty ones lie past the cap and are
  // expected to raise no empty_span.
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + entry;
  return out;
}

// The repeated unit is a string, not a char, because the ruby case repeats 字 and よ, which take
// three bytes each in UTF-8. There n counts characters: 64 copies make 192 bytes and must pass,
// while 65 copies must raise ruby_entry_too_long, so the expected list holds only if the limit is
// measured in characters.
std::string chars(int n, const std::string& c) {
  std::string out;
  for (int i = 0; i < n; ++i) out += c;
  return out;
}

// `n` names "<prefix>00", "<prefix>01", ... as a flow sequence's entries.
std::string names(int n, const std::string& prefix, const std::string& value = {}) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    // Room for 15 characters and the terminator; snprintf cuts off the rest, so prefixes must stay
    // short. The %02d width is a minimum: index 5 gives n05, but index 256 gives s256, which is
    // the last of the 257 styles in registry_caps and the one its text item refers to.
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), i);
    // A non-empty value turns the bare names into mapping pairs, such as s00: {}, s01: {}, which
    // is how the styles and formats registries are filled.
    out += (i ? ", " : "") + std::string(name) + value;
  }
  return out;
}

// Builds one warning per name, all at the same path and in index order. The format string has to
// stay the same as in names(), since the names written into the template and those quoted in the
// messages must match letter for letter.
std::vector<Finding> undefined_names(int n, const std::string& prefix, const std::string& path) {
  std::vector<Finding> out;
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), i);
    out.push_back(W("undefined_style_name", path,
                    "styleName `" + std::string(name) + "` is not defined in the `styles` registry"));
  }
  return out;
}

// Gives only the message, so the caller can pair it with a different path each time. A name the
// validator shortens must be passed in its shortened form, because nothing is cut here.
std::string undefined(std::string_view name) {
  return "styleName `" + std::string(name) + "` is not defined in the `styles` registry";
}

// Expected for a text, a rect and a footer image that carry such keys, but not for the table in
// items[6], which also sets direction. The order_of_steps case in run_test.cpp spells out the same
// sentence, as this constant is local to this file, so a change of wording has to reach both.
const std::string layout_on_leaf =
    "box layout keys (type/direction/gap/alignItems/justifyContent/columns/rows/columnGap/rowGap) lay out children and "
    "only apply to `container` boxes (and repeat cells); ignored here";
// Raised by columns on a container without type: grid and by rowGap on a repeat cell. A container
// that sets type: grid, or one that uses only direction, stays silent.
const std::string grid_ignored = "columns/rows/columnGap/rowGap require `box.type: grid`; ignored under flex layout";
// The presence of the key counts, not its value: repeatHeader: false in the header band raises
// this too. The table directly in the flow body may set keepTogether, and the one inside a repeat
// cell is expected to raise nothing either.
const std::string pagination_ignored =
    "repeatHeader/autoPageBreak/keepTogether only act on a flow-body table; a table inside a container, an absolute "
    "body, or a band renders as one bounded block and ignores them";

// Built in a function, not inline in the value list, because its expected findings mix fixed
// entries with a generated run of 16.
Case style_names() {
  // The initial list holds only the cap warning, since it must come before the per-name findings
  // of the same item. Item 0 lists 17 names, n00 to n16. The registry defines just `known`, so
  // that name on item 1 raises nothing, and the line item at the end has no names to report.
  Case c{"style_names",
         flow(R"(- {type: text, text: a, styleNames: [)" + names(17, "n") + R"(]}
- type: text
  styleNames: [known, abcdefghijklmnopqrstuvwxyz0123456789]
  spans: [{text: a, styleNames: [s1]}]
  mark: {styleNames: [m1]}
- {type: repeat, data: {key: r}, cell: {styleNames: [c1], items: [{type: text, text: a, styleNames: [x, x]}]}}
- type: table
  data: {key: r}
  styleNames: [t1]
  row: {styleNames: [r1], alternateStyleNames: [a1], conditionalStyles: [{when: {key: f}, styleNames: [w1]}]}
  header: {styleNames: [h1]}
  headerGroups: [{label: g, span: 1, styleNames: [g1]}]
  columns:
    - {data: {key: a}, styleNames: [col1]}
    - {cell: {styleNames: [cell1], items: [{type: rect, box: {w: 1, h: 1}, styleNames: [rc1]}]}}
- {type: line, from: {x: 0, y: 0}, to: {x: 1, y: 1}})",
              "styles: {known: {}}\n"),
         std::nullopt,
         std::nullopt,
         {W("too_many_style_names", "sections.body.items[0]",
            "item lists 17 styleNames (over the 16 cap); only the first 16 apply")}};
  // Only the 16 names that apply are looked up, so n00 to n15 are reported and n16, past the cap,
  // is not.
  for (auto& f : undefined_names(16, "n", "sections.body.items[0]")) c.expected.push_back(f);
  // Base paths of the text item and the table; each nested place that can hold styleNames adds its
  // own suffix to them.
  const std::string p1 = "sections.body.items[1]";
  const std::string p3 = "sections.body.items[3]";
  // The order is part of the expectation: an item's own names come first, then its spans, then its
  // mark; a table goes on to row, alternate, conditional styles, header and columns, with each
  // cell before the items in it. The 36-character name is quoted as its first 32 characters and an
  // ellipsis. The cell item that lists x twice yields one finding.
  c.expected.insert(
      c.expected.end(),
      {W("undefined_style_name", p1, undefined("abcdefghijklmnopqrstuvwxyz012345…")),
       W("undefined_style_name", p1 + ".spans[0]", undefined("s1")),
       W("undefined_style_name", p1 + ".mark", undefined("m1")),
       W("undefined_style_name", "sections.body.items[2].cell", undefined("c1")),
       W("undefined_style_name", "sections.body.items[2].cell.items[0]", undefined("x")),
       W("undefined_style_name", p3, undefined("t1")), W("undefined_style_name", p3 + ".row", undefined("r1")),
       W("undefined_style_name", p3 + ".row.alternate", undefined("a1")),
       W("undefined_style_name", p3 + ".row.conditionalStyles[0]", undefined("w1")),
       W("undefined_style_name", p3 + ".header", undefined("h1")),
       W("undefined_style_name", p3 + ".columns[0]", undefined("col1")),
       W("undefined_style_name", p3 + ".columns[1].cell", undefined("cell1")),
       W("undefined_style_name", p3 + ".columns[1].cell.items[0]", undefined("rc1"))});
  return c;
}

// These cases feed the TEST_P body in run_test.cpp, so they run only in a binary that links that
// file as well. Some limits are easy to miss: the 257th ruby entry is empty but past the cap, so
// just the cap is reported; a base of one blank counts as non-empty; `Date` is a legal format name
// while `date` is reserved. Ignored style keys are listed in a fixed order, not the template's:
// color, fontSize is reported as fontSize, color.
INSTANTIATE_TEST_SUITE_P(
    Checks, Validation,
    ::testing::Values(
        Case{"spans",
             flow(R"(- {type: text, text: a, data: {key: d}, spans: [{text: s}]}
- {type: text, spans: [{text: a, data: {key: d}}, {}, {style: {opacity: 0.5, lineHeight: 2}}]}
- {type: text, spans: [)" + times(256, "{text: x}") + ", " + times(44, "{}") + "]}"),
             std::nullopt,
             std::nullopt,
             {W("span_content_conflict", "sections.body.items[0]",
                "conflicting content keys on this item; spans takes precedence"),
              W("span_content_conflict", "sections.body.items[1].spans[0]",
                "conflicting content keys on this item; data takes precedence"),
              W("empty_span", "sections.body.items[1].spans[1]", "span has neither `text` nor `data`"),
              W("empty_span", "sections.body.items[1].spans[2]", "span has neither `text` nor `data`"),
              W("ignored_span_style", "sections.body.items[1].spans[2]",
                "span style keys have no effect on spans: lineHeight, opacity"),
              W("too_many_spans", "sections.body.items[2]",
                "item lists 300 spans (over the 256 cap); only the first 256 render")}},
        Case{"ruby_entries",
             flow("- {type: text, text: t, ruby: [{base: " + chars(65, "字") + ", text: r}, {base: b, text: \"\"}, {base: " +
                  chars(64, "字") + ", text: r}, {base: b, text: " + chars(65, "よ") + "}, {base: \" \", text: r}]}\n" +
                  "- {type: text, text: t, ruby: [" + times(256, "{base: a, text: b}") +
                  ", {base: \"\", text: \"\"}]}"),
             std::nullopt,
             std::nullopt,
             {W("ruby_entry_too_long", "sections.body.items[0].ruby[0]",
                "ruby `base`/`text` is longer than 64 characters; entry skipped"),
              W("empty_ruby_entry", "sections.body.items[0].ruby[1]",
                "ruby entry needs a non-empty `base` and `text`; entry skipped"),
              W("ruby_entry_too_long", "sections.body.items[0].ruby[3]",
                "ruby `base`/`text` is longer than 64 characters; entry skipped"),
              W("too_many_ruby_entries", "sections.body.items[1]",
                "item lists 257 ruby entries (over the 256 cap); only the first 256 apply")}},
        Case{"shape_styles",
             flow(R"(- {type: rect, box: {w: 1, h: 1}, style: {color: "#000000", fontSize: 12}}
- {type: text, text: a, style: {color: "#000000"}, mark: {style: {color: "#000000"}}}
- {type: ellipse, style: {fontWeight: bold, opacity: 0.5}}
- {type: checkbox, style: {backgroundColor: "#ffffff"}})"),
             std::nullopt,
             std::nullopt,
             {W("shape_style_ignored", "sections.body.items[0]", "style keys have no effect on a rect: fontSize, color"),
              W("shape_style_ignored", "sections.body.items[1].mark", "style keys have no effect on a mark: color"),
              W("shape_style_ignored", "sections.body.items[2]", "style keys have no effect on a ellipse: fontWeight")}},
        style_names(),
        // Registries over their caps are still checked whole.
        Case{"registry_caps",
             "styles: {" + names(257, "s", ": {}") + "}\nformats: {" + names(256, "f", ": {type: date, pattern: y}") +
                 ", date: {type: date, pattern: y}, Date: {type: datetime, pattern: y}}\n" +
                 "defaults: {formats: {date: {pattern: y}, number: {pattern: \"#,##0\"}, currency: symbol, quantity: "
                 "{pattern: x}}}\n" + flow("- {type: text, text: a, styleNames: [s256]}"),
             std::nullopt,
             std::nullopt,
             {Wn("too_many_styles", "the `styles` registry has 257 entries (over the 256 cap); check for generated bloat"),
              Wn("too_many_formats", "template defines 258 named formats (over the 256 cap); extra entries are ignored"),
              E("reserved_format_name", "formats.date", "`date` is a field type name and cannot name a format"),
              W("format_pattern_ignored", "defaults.formats.number",
                "inline pattern on `defaults.formats.number` ignored; patterns apply only to date/datetime"),
              W("format_pattern_ignored", "defaults.formats.quantity",
                "inline pattern on `defaults.formats.quantity` ignored; patterns apply only to date/datetime")}},
        // Box keys over every section first, then pagination keys.
        Case{"box_and_pagination_keys",
             R"(sections:
  header:
    items: [{type: table, data: {key: r}, repeatHeader: false, columns: [{data: {key: a}}]}]
  body:
    type: flow
    items:
      - {type: text, text: a, box: {direction: row}}
      - {type: container, box: {columns: 2}}
      - {type: container, box: {type: grid, columns: 2}}
      - {type: container, box: {direction: row}}
      - {type: repeat, data: {key: r}, cell: {box: {rowGap: 2}}}
      - {type: rect, box: {w: 1, h: 1, gap: 2}}
      - {type: table, data: {key: r}, box: {direction: row}, keepTogether: false, columns: [{data: {key: a}}]}
      - {type: container, items: [{type: table, data: {key: r}, autoPageBreak: true, columns: [{data: {key: a}}]}]}
      - {type: repeat, data: {key: r}, cell: {items: [{type: table, data: {key: r}, keepTogether: true, columns: [{data: {key: a}}]}]}}
  footer:
    items: [{type: image, src: a.png, box: {alignItems: center}}]
)",
             std::nullopt,
             std::nullopt,
             {W("layout_key_on_leaf", "sections.body.items[0]", layout_on_leaf),
              W("grid_key_ignored", "sections.body.items[1]", grid_ignored),
              W("grid_key_ignored", "sections.body.items[4]", grid_ignored),
              W("layout_key_on_leaf", "sections.body.items[5]", layout_on_leaf),
              W("layout_key_on_leaf", "sections.footer.items[0]", layout_on_leaf),
              W("table_pagination_key_ignored", "sections.header.items[0]", pagination_ignored),
              W("table_pagination_key_ignored", "sections.body.items[7].items[0]", pagination_ignored)}},
        Case{"pagination_in_absolute_body",
             "sections:\n  body:\n    type: absolute\n    items: [{type: table, data: {key: r}, keepTogether: true, "
             "columns: [{data: {key: a}}]}]\n",
             std::nullopt,
             std::nullopt,
             {W("table_pagination_key_ignored", "sections.body.items[0]", pagination_ignored)}},
        Case{"page_margin_forms", "page: {margin: 10}\nsections: {body: {type: flow}}\n", std::nullopt, std::nullopt, {}}),
    case_name);

}  // namespace
}  // namespace vornask::validate::testing
