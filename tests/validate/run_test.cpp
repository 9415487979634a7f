// The validation run: its fixed order of steps, what absent inputs change,
// the image and repeat checks, de-duplication.
#include "harness.hpp"

namespace vornask::validate::testing {
namespace {

// The one test body for the Validation fixture; the cases instantiated in the other test files run
// through it too. It has to stay a plain comparison, because what differs between cases, including
// whether definitions or params exist at all, is carried by the Case itself and handled in run().
TEST_P(Validation, Findings) {
  const Case& c = GetParam();
  // Compares whole vectors, so a finding that is extra, repeated, reordered or reworded fails the
  // case, as does a changed severity or path. When a text does not parse, run() returns an empty
  // list, which would equal the expectation of a case with no findings; that case still fails,
  // because parsed() has already recorded a failure.
  EXPECT_EQ(run(c), c.expected);
}

// One finding from each step, in step order.
const Case order_of_steps{
    "order_of_steps",
    flow(R"(- type: text
  text: "{name}"
  spans: [{text: a}]
  styleNames: [missing]
  box: {direction: row}
  bindings: {u: {key: amount}}
- {type: image, visible: {key: amount}}
- {type: table, data: {key: name}, columns: [{data: {key: qty}}]}
- {type: repeat, data: {key: lines}, cell: {}})",
         "page: {margin: [10, 10, 10, 10]}\n"
         "document: {title: \"{nope}\"}\n"
         "formats: {date: {type: date, pattern: y}}\n"),
    defs(R"(amount: {type: number}
flag: {type: boolean, format: date}
lines: {type: array, items: {type: object, properties: {qty: {type: integer}}}}
name: {type: string})"),
    R"({"amount": "x"})",
    {
        W("deprecated_syntax", "page.margin",
          "`page.margin` written as [top, right, bottom, left] is deprecated since 0.3.0 and will be removed in "
          "0.4.0; write { top, right, bottom, left } instead"),
        Wn("definitions_format_ignored", "`flag`: format `date` does not apply to type `boolean`; treated as plain boolean"),
        Wn("params_type_mismatch", "`amount` expects number, got string"),
        W("missing_data", "sections.body.items[0]", "params do not contain `name`"),
        E("unknown_data_key", "document.title", "data key `nope` is not declared in definitions"),
        W("unused_binding", "sections.body.items[0].bindings.u",
          "binding declaration `u` is not used by any interpolated text in this item"),
        E("image_source_missing", "sections.body.items[1]", "image items need `src` or `data`"),
        E("not_an_array", "sections.body.items[2]", "`name` is not an array"),
        W("missing_data", "sections.body.items[2]", "params do not contain table data `name`"),
        W("missing_data", "sections.body.items[3]", "params do not contain repeat data `lines`"),
        W("span_content_conflict", "sections.body.items[0]", "conflicting content keys on this item; spans takes precedence"),
        W("undefined_style_name", "sections.body.items[0]", "styleName `missing` is not defined in the `styles` registry"),
        E("reserved_format_name", "formats.date", "`date` is a field type name and cannot name a format"),
        W("layout_key_on_leaf", "sections.body.items[0]",
          "box layout keys (type/direction/gap/alignItems/justifyContent/columns/rows/columnGap/rowGap) lay out "
          "children and only apply to `container` boxes (and repeat cells); ignored here"),
        W("visible_not_boolean", "sections.body.items[1].visible",
          "`amount` is not a boolean field; a `visible` binding without `equals` expects one"),
    }};

// Steps 6 to 8 and the three text checks of step 11 report in step order,
// whatever the order of the items that raise them.
Case order_of_later_steps() {
  // The innermost container. It has no items of its own and is the one that ends up beyond the
  // depth limit.
  std::string deep = "{type: container}";
  // The index must follow the position of the nested entry in the template below, where it is the
  // fifth item.
  std::string deep_path = "sections.body.items[4]";
  // Each pass wraps the text in one more container, so 32 passes give 33 nested containers: the
  // outermost is level 1 and the innermost level 33, one more than the 32 allowed. The text stays
  // on a single line in flow style, so it remains one entry when flow() indents the items.
  for (int i = 0; i < 32; ++i) deep = "{type: container, items: [" + deep + "]}";
  // Has to run as often as the loop above. Starting from the outermost container, each .items[0]
  // goes one level down, so 32 of them lead to the innermost container, the only one expected to
  // be reported.
  for (int i = 0; i < 32; ++i) deep_path += ".items[0]";
  // The items stand in the reverse order of the findings: item 5 raises the first one, item 4 the
  // second, and so on down to item 0, which raises the last. A validator that ran all its checks
  // on one item before going to the next would give the opposite order and fail. Definitions and
  // params are left out so that the binding key `k` adds no finding about unknown or missing data.
  return {"order_of_later_steps",
          flow(R"(- {type: rect, box: {w: 1, h: 1}, style: {color: "#000000"}}
- {type: text, text: t, ruby: [{base: "", text: r}]}
- {type: text, spans: [{}]}
- {type: image}
- )" + deep + R"(
- {type: text, text: a, bindings: {u: {key: k}}})"),
          std::nullopt,
          std::nullopt,
          {W("unused_binding", "sections.body.items[5].bindings.u",
             "binding declaration `u` is not used by any interpolated text in this item"),
           E("container_depth_exceeded", deep_path, "containers nest deeper than 32 levels"),
           E("image_source_missing", "sections.body.items[3]", "image items need `src` or `data`"),
           W("empty_span", "sections.body.items[2].spans[0]", "span has neither `text` nor `data`"),
           W("empty_ruby_entry", "sections.body.items[1].ruby[0]",
             "ruby entry needs a non-empty `base` and `text`; entry skipped"),
           W("shape_style_ignored", "sections.body.items[0]", "style keys have no effect on a rect: color")}};
}

// When a repeat's source is not a declared array, its cell is not checked for keys: `nope` goes
// unreported under the scalar `title` and under the undeclared `cards`, but is reported under
// `lines`. There the cell's finding comes before the repeat's own missing_data. Params of {} are
// an object with no keys, so lookups fail, whereas the list [1, 2] does not even raise the
// required key `a`. In {b:short} only the part before the colon is the key. An image with both
// sources is a conflict, and one with neither is missing its source.
INSTANTIATE_TEST_SUITE_P(
    Run, Validation,
    ::testing::Values(
        order_of_steps,
        order_of_later_steps(),
        Case{"empty_definitions",
             flow(R"(- {type: text, text: "{a}"})"),
             "type: object\n",
             std::nullopt,
             {Wn("empty_definitions",
                 "definitions declares no properties; every binding will be reported as an unknown key — check the "
                 "top-level structure of the file"),
              E("unknown_data_key", "sections.body.items[0]", "data key `a` is not declared in definitions")}},
        // Without definitions and params nothing compares keys with data.
        Case{"no_definitions_no_params",
             flow(R"(- {type: text, text: "{a}", data: {key: b}}
- {type: repeat, data: {key: lines}, cell: {items: [{type: text, text: "{x}"}]}}
- {type: list, data: {key: tags}, text: "{y}"})"),
             std::nullopt,
             std::nullopt,
             {}},
        Case{"definitions_without_params",
             flow(R"(- {type: text, text: "{a} {b}"})"),
             defs("a: {type: string}"),
             std::nullopt,
             {E("unknown_data_key", "sections.body.items[0]", "data key `b` is not declared in definitions")}},
        Case{"params_without_definitions",
             flow(R"(- {type: text, text: "{a} {b:short}"})"),
             std::nullopt,
             "a: 1",
             {W("missing_data", "sections.body.items[0]", "params do not contain `b`")}},
        // Params that are not an object get no schema check.
        Case{"params_not_an_object",
             "sections: {body: {type: flow}}\n",
             defs("a: {type: string}", "required: [a]\n"),
             "[1, 2]",
             {}},
        // 10.1 and the array check raise the same finding: it survives once.
        Case{"repeat_over_scalar",
             flow(R"(- {type: repeat, data: {key: title}, cell: {items: [{type: text, text: "{nope}"}]}}
- {type: text, text: "{title}"})"),
             defs("title: {type: string}"),
             R"({"title": "x"})",
             {E("not_an_array", "sections.body.items[0]", "`title` is not an array")}},
        Case{"repeat_sources",
             flow(R"(- {type: repeat, data: {key: lines}, cell: {items: [{type: text, text: "{name} {nope}"}]}}
- {type: repeat_flow, data: {key: cards}, item: {items: [{type: text, text: "{nope}"}]}})"),
             defs("lines: {type: array, items: {type: object, properties: {name: {type: string}}}}"),
             "{}",
             {E("unknown_data_key", "sections.body.items[0].cell.items[0]",
                "data key `nope` is not declared in array group `lines`"),
              W("missing_data", "sections.body.items[0]", "params do not contain repeat data `lines`"),
              E("unknown_data_key", "sections.body.items[1]", "data key `cards` is not declared in definitions"),
              W("missing_data", "sections.body.items[1]", "params do not contain repeat_flow data `cards`")}},
        // Images in collection order: nested lists are visited before the
        // next item, bands in header, body, footer order.
        Case{"image_sources",
             R"(sections:
  header:
    items: [{type: image}]
  body:
    type: flow
    items:
      - {type: container, items: [{type: image, src: a.png, data: {key: img}}]}
      - {type: image, src: b.png}
      - {type: repeat, data: {key: r}, cell: {items: [{type: image, data: {key: img}}, {type: image}]}}
  footer:
    items: [{type: image, src: c.png, data: {key: img}}]
)",
             std::nullopt,
             std::nullopt,
             {E("image_source_missing", "sections.header.items[0]", "image items need `src` or `data`"),
              E("image_source_conflict", "sections.body.items[0].items[0]",
                "image items must set either `src` or `data`, not both"),
              E("image_source_missing", "sections.body.items[2].cell.items[1]", "image items need `src` or `data`"),
              E("image_source_conflict", "sections.footer.items[0]",
                "image items must set either `src` or `data`, not both")}}),
    case_name);

}  // namespace
}  // namespace vornask::validate::testing
