// Presence bindings: `visible`, text marks, ellipses and check boxes.
#include "harness.hpp"

namespace vornask::validate::testing {
namespace {

// A literal is checked for type before enum: on the string `status`, equals: 2 is a type mismatch,
// while the quoted "2" has the right type but is not in [open, closed]. Numbers keep their written
// form, so 1.0 does not match the enum entry 1. For the array `tags` the enum of its items
// decides. An undeclared key that is also absent from the params raises two findings, the unknown
// key first. A container inside a repeat cell keeps the element scope, so `nope` is looked up in
// `lines`. Without definitions, only absence from the params can be reported for a key.
INSTANTIATE_TEST_SUITE_P(
    Presence, Validation,
    ::testing::Values(
        Case{"sites_and_literals",
             flow(R"(- {type: rect, box: {w: 1, h: 1}, visible: {key: paid}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: note}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: status, equals: 2}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: status, equals: "2"}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: note, equals: x}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: tags, equals: z}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: rows, equals: 1}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: bare}}
- {type: text, text: x, mark: {data: {key: amount}}}
- {type: checkbox, checked: false, data: {key: paid}}
- {type: ellipse, data: {key: status, equals: true}}
- {type: ellipse, data: {key: amount, equals: 1.0}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: flagx}})"),
             defs(R"(paid: {type: boolean}
status: {type: string, enum: [open, closed]}
note: {type: string}
amount: {type: number, enum: [1]}
tags: {type: array, items: {type: string, enum: [x, y]}}
rows: {type: array, items: {type: object, properties: {flag: {type: boolean}}}}
bare: {type: array})"),
             R"({"paid": true, "status": "open", "note": "n", "amount": 1, "tags": [], "rows": [], "bare": []})",
             {W("visible_not_boolean", "sections.body.items[1].visible",
                "`note` is not a boolean field; a `visible` binding without `equals` expects one"),
              W("visible_type_mismatch", "sections.body.items[2].visible",
                "`status` value type differs from `equals`; item not shown"),
              W("visible_equals_not_declared", "sections.body.items[3].visible",
                "`status` declares an `enum` that does not list this `equals` value; the item can never be shown"),
              W("visible_equals_not_declared", "sections.body.items[5].visible",
                "`tags` declares an `enum` that does not list this `equals` value; the item can never be shown"),
              W("visible_not_boolean", "sections.body.items[7].visible",
                "`bare` is not a boolean field; a `visible` binding without `equals` expects one"),
              W("mark_binding_not_boolean", "sections.body.items[8].mark",
                "`amount` is not a boolean field; a mark without `equals` expects one"),
              W("mark_content_conflict", "sections.body.items[9]", "checkbox sets both `checked` and `data`; `data` wins"),
              W("mark_equals_type_mismatch", "sections.body.items[10]",
                "`status` value type differs from `equals`; mark not drawn"),
              W("mark_equals_not_declared", "sections.body.items[11]",
                "`amount` declares an `enum` that does not list this `equals` value; the mark can never be drawn"),
              E("unknown_data_key", "sections.body.items[12].visible", "data key `flagx` is not declared in definitions"),
              W("missing_data", "sections.body.items[12].visible", "params do not contain `flagx`")}},
        // Inside repeats and table cells keys name element fields and are
        // not looked up in the params, unless `scope: document`.
        Case{"element_scopes",
             flow(R"(- type: repeat
  data: {key: lines}
  cell:
    items:
      - {type: rect, box: {w: 1, h: 1}, visible: {key: flag}}
      - {type: container, items: [{type: rect, box: {w: 1, h: 1}, visible: {key: nope}}]}
      - {type: rect, box: {w: 1, h: 1}, visible: {key: top, scope: document}}
      - {type: rect, box: {w: 1, h: 1}, visible: {key: gone, scope: document}}
- type: table
  data: {key: lines}
  columns:
    - {data: {key: flag}}
    - {cell: {items: [{type: rect, box: {w: 1, h: 1}, visible: {key: zz}}]}})"),
             defs(R"(top: {type: boolean}
lines: {type: array, items: {type: object, properties: {flag: {type: boolean}}}})"),
             R"({"lines": [], "top": true})",
             {E("unknown_data_key", "sections.body.items[0].cell.items[1].items[0].visible",
                "data key `nope` is not declared in array group `lines`"),
              E("unknown_data_key", "sections.body.items[0].cell.items[3].visible",
                "data key `gone` is not declared in definitions"),
              W("missing_data", "sections.body.items[0].cell.items[3].visible", "params do not contain `gone`"),
              E("unknown_data_key", "sections.body.items[1].columns[1].cell.items[0].visible",
                "data key `zz` is not declared in array group `lines`")}},
        Case{"without_definitions",
             flow(R"(- {type: rect, box: {w: 1, h: 1}, visible: {key: a}}
- {type: rect, box: {w: 1, h: 1}, visible: {key: b, equals: 3}}
- {type: checkbox, checked: true, data: {key: a}})"),
             std::nullopt,
             R"({"a": true})",
             {W("missing_data", "sections.body.items[1].visible", "params do not contain `b`"),
              W("mark_content_conflict", "sections.body.items[2]", "checkbox sets both `checked` and `data`; `data` wins")}}),
    case_name);

}  // namespace
}  // namespace vornask::validate::testing
