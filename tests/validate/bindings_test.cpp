// Item bindings, declarations, list sources and cell bindings.
#include "harness.hpp"

namespace vornask::validate::testing {
namespace {

// 257 declarations on one item, the last (in name order) bound to an
// undeclared key.
Case many_bindings() {
  // Both strings grow in the same loop, one entry per declaration, and are pasted into a single
  // item at the end. Keeping them in step matters: a name declared but not referenced would bring
  // an unused_binding warning, as the declarations case below shows, and the expected list holds
  // just two entries.
  std::string text;
  std::string bindings;
  // The bound is inclusive, so the loop runs 257 times, one more than the cap of 256. Stopping at
  // 255 would leave the item exactly at the cap and would also never write the undeclared key, so
  // neither expected diagnostic would have a cause. A different cap means changing this bound, the
  // comparison with 256 below, and the count and path in the expected entries.
  for (int i = 0; i <= 256; ++i) {
    // A name takes four characters and the terminating null, five bytes in all, so eight are
    // enough for indexes of up to three digits.
    char name[8];
    // Zero padding makes the order by name the same as the order by number: d000, d001, up to
    // d256. Without it d10 would sort before d2, and d99 would come last instead of d256, so the
    // bad key would no longer sit on the last declaration.
    std::snprintf(name, sizeof name, "d%03d", i);
    // Refers to each name once, giving {d000}{d001} and so on with no separators. The result goes
    // inside a double-quoted YAML string, where braces are ordinary characters and do not open a
    // mapping. The names use only letters and digits, which an interpolation accepts, so no
    // warning about the key's characters or the binding's name gets in the way.
    text.append("{").append(name).append("}");
    // Four spaces put each entry one level below the bindings key, which is indented by two, and
    // the line feed ends the entry. Index 0 gives d000: {key: k} and index 256 gives d256: {key:
    // nope}. The first 256 names share the one declared key, so a single definition and a single
    // data value serve them all.
    bindings.append("    ").append(name).append(": {key: ").append(i == 256 ? "nope" : "k").append("}\n");
  }
  // The key k is both defined and present in the data, so the good declarations cause neither
  // unknown_data_key nor missing_data. No name equals a data key either, which rules out
  // binding_shadows_key. What remains is the cap warning on the item itself and the error on d256.
  // The two together pin down that going over the cap is only a warning: declarations past it are
  // still checked, since d256 is the 257th and its key is still reported.
  return {"too_many_bindings",
          flow("- type: text\n  text: \"" + text + "\"\n  bindings:\n" + bindings),
          defs("k: {type: string}"),
          R"({"k": "v"})",
          {W("too_many_bindings", "sections.body.items[0]",
             "item declares 257 bindings (over the 256 cap); check for generated bloat"),
           E("unknown_data_key", "sections.body.items[0].bindings.d256",
             "data key `nope` is not declared in definitions")}};
}

// Each case gives a name, the flow, the definitions, the data and the expected diagnostics.
// Passing nullopt for definitions or data leaves out the checks that need them: suspect_keys has
// neither, so {a-b} and the keys in Japanese raise no unknown_data_key or missing_data. An empty
// object is different, as scalar_bindings expects missing_data for price there, except where a
// placeholder is given, even an empty one. When adding a case, mind side effects: a list whose
// source is wrong reports only the source, not the names in its text, and a binding to an
// undeclared key hides its unknown format.
INSTANTIATE_TEST_SUITE_P(
    Bindings, Validation,
    ::testing::Values(
        Case{"format_acceptance",
             flow(R"(- type: text
  text: "{total:yen} {price:yen} {price:default} {price:name} {price:symbol} {price:date} {price:myDate} {price:short}"
- {type: text, text: "{count:symbol} {count:default} {status:value} {status:symbol}"})",
                  "formats: {myDate: {type: date, pattern: yyyy}}\n"),
             defs(R"(total: {type: number, format: currency}
price: {type: number, format: currency, displayFormats: [{id: short}]}
count: {type: number, displayFormats: [{id: short}]}
status: {type: string, enum: [{value: a, label: A}], displayFormats: [{id: short}]})"),
             R"({"total": 1, "price": 1, "count": 1, "status": "a"})",
             {E("unknown_format", "sections.body.items[0]", "format `yen` is not declared for `price`"),
              E("unknown_format", "sections.body.items[1]", "format `default` is not declared for `count`"),
              E("unknown_format", "sections.body.items[1]", "format `symbol` is not declared for `status`")}},
        Case{"scalar_bindings",
             flow(R"(- {type: text, text: "{price:long}"}
- {type: text, text: "{nope}"}
- {type: text, data: {key: price, placeholder: ""}}
- {type: image, data: {key: price, placeholder: "-"}}
- {type: image, data: {key: logo}}
- type: text
  text: "{price}"
  spans: [{data: {key: span}}]
  link: {url: "https://x/{url}"})"),
             defs(R"(price: {type: number, displayFormats: [{id: short}]}
logo: {type: string, format: image, placeholder: none}
span: {type: string}
url: {type: string})"),
             "{}",
             {E("unknown_format", "sections.body.items[0]", "format `long` is not declared for `price`"),
              W("missing_data", "sections.body.items[0]", "params do not contain `price`"),
              E("unknown_data_key", "sections.body.items[1]", "data key `nope` is not declared in definitions"),
              W("missing_data", "sections.body.items[3]", "params do not contain `price`"),
              W("missing_data", "sections.body.items[5]", "params do not contain `price`"),
              W("missing_data", "sections.body.items[5]", "params do not contain `url`"),
              W("missing_data", "sections.body.items[5].spans[0]", "params do not contain `span`"),
              W("span_content_conflict", "sections.body.items[5]",
                "conflicting content keys on this item; spans takes precedence")}},
        // The structure walk of a section comes before its key walk.
        Case{"declarations",
             flow(R"(- {type: text, text: "{total}", bindings: {total: {key: total}}}
- {type: text, text: "{total}", bindings: {total: {key: grand.total}}}
- {type: text, text: "{a}{a}", bindings: {a: {key: total}, b: {key: total}, my-key: {key: total}}}
- {type: text, text: "{x:fmt}", bindings: {x: {key: nope}}})"),
             defs(R"(total: {type: number}
grand: {type: object, properties: {total: {type: number}}})"),
             R"({"total": 1, "grand": {"total": 2}})",
             {W("unused_binding", "sections.body.items[2].bindings.b",
                "binding declaration `b` is not used by any interpolated text in this item"),
              W("invalid_binding_name", "sections.body.items[2].bindings.my-key",
                "binding declaration `my-key` can never be referenced: an interpolation name accepts only A-Z a-z 0-9 "
                "_ ."),
              W("binding_shadows_key", "sections.body.items[1].bindings.total",
                "binding declaration `total` shadows a data key of the same name; the declaration wins"),
              E("unknown_data_key", "sections.body.items[3].bindings.x", "data key `nope` is not declared in definitions")}},
        many_bindings(),
        Case{"suspect_keys",
             flow(R"(- {type: text, text: "{顧客名} {a-b} {品名:short} {{住所}}"}
- {type: text, spans: [{text: "{名前}"}]}
- {type: qr_code, text: "{ご住所.市区}"})"),
             std::nullopt,
             std::nullopt,
             {W("interpolation_key_charset", "sections.body.items[0]",
                "`{顧客名}` prints literally: an interpolation key accepts only A-Z a-z 0-9 _ . — declare a name under "
                "`bindings` to bind this key"),
              W("interpolation_key_charset", "sections.body.items[0]",
                "`{品名:short}` prints literally: an interpolation key accepts only A-Z a-z 0-9 _ . — declare a name "
                "under `bindings` to bind this key"),
              W("interpolation_key_charset", "sections.body.items[1]",
                "`{名前}` prints literally: an interpolation key accepts only A-Z a-z 0-9 _ . — declare a name under "
                "`bindings` to bind this key"),
              W("interpolation_key_charset", "sections.body.items[2]",
                "`{ご住所.市区}` prints literally: an interpolation key accepts only A-Z a-z 0-9 _ . — declare a name "
                "under `bindings` to bind this key")}},
        Case{"table_labels",
             flow(R"(- type: table
  data: {key: rows}
  columns: [{label: "{title}", data: {key: a}}]
  headerGroups: [{label: "{sub}", span: 1}])"),
             std::nullopt,
             R"({"rows": []})",
             {W("missing_data", "sections.body.items[0].columns[0]", "params do not contain `title`"),
              W("missing_data", "sections.body.items[0].headerGroups[0]", "params do not contain `sub`")}},
        Case{"list_sources",
             flow(R"(- {type: list, data: {key: title}, text: "{whatever}"}
- {type: list, data: {key: nope}, text: "{whatever}"}
- type: list
  data: {key: lines}
  text: "{name} {zz} {n} {d}"
  bindings: {n: {key: name}, d: {key: title, scope: document}}
- {type: list, data: {key: tags}, text: "{x}"}
- type: container
  items: [{type: list, data: {key: lines}, text: "{qq}", bindings: {e: {key: bad}}}])"),
             defs(R"(title: {type: string}
tags: {type: array, items: {type: string}}
lines: {type: array, items: {type: object, properties: {name: {type: string}}}})"),
             R"({"title": "x", "tags": [], "lines": []})",
             {W("unused_binding", "sections.body.items[4].items[0].bindings.e",
                "binding declaration `e` is not used by any interpolated text in this item"),
              E("not_an_array", "sections.body.items[0]", "`title` is not an array"),
              E("unknown_data_key", "sections.body.items[1]", "data key `nope` is not declared in definitions"),
              E("unknown_data_key", "sections.body.items[2]", "data key `zz` is not declared in array group `lines`"),
              E("unknown_data_key", "sections.body.items[3]", "data key `x` is not declared in array group `tags`"),
              E("unknown_data_key", "sections.body.items[4].items[0]",
                "data key `qq` is not declared in array group `lines`"),
              E("unknown_data_key", "sections.body.items[4].items[0].bindings.e",
                "data key `bad` is not declared in array group `lines`")}},
        // Tables (step 9) report before repeats (step 10).
        Case{"cells",
             flow(R"(- type: repeat
  data: {key: lines}
  cell:
    items:
      - {type: text, text: "{name} {nope}"}
      - {type: text, text: "{name}", bindings: {name: {key: name}}}
      - {type: text, text: "{name}", bindings: {name: {key: title, scope: document}}}
      - {type: text, data: {key: gone, scope: document}}
      - {type: container, items: [{type: text, text: "{qty} {parts} {zzz}"}]}
      - {type: list, data: {key: parts}, text: "{code} {bad}"}
      - {type: image, data: {key: title, scope: document}}
- type: table
  data: {key: lines}
  columns:
    - {label: "{title}", data: {key: qty}}
    - {data: {key: nope}}
    - {data: {key: title, scope: document, format: short}}
    - {cell: {items: [{type: text, text: "{nope2}"}]}})"),
             defs(R"(title: {type: string}
lines:
  type: array
  items:
    type: object
    properties:
      name: {type: string}
      qty: {type: number}
      parts: {type: array, items: {type: object, properties: {code: {type: string}}}})"),
             R"({"lines": [], "title": "t"})",
             {E("unknown_data_key", "sections.body.items[1].columns[1]",
                "data key `nope` is not declared in array group `lines`"),
              E("unknown_data_key", "sections.body.items[1].columns[3].cell.items[0]",
                "data key `nope2` is not declared in array group `lines`"),
              E("unknown_data_key", "sections.body.items[0].cell.items[0]",
                "data key `nope` is not declared in array group `lines`"),
              W("binding_shadows_key", "sections.body.items[0].cell.items[2].bindings.name",
                "binding declaration `name` shadows a data key of the same name; the declaration wins"),
              E("unknown_data_key", "sections.body.items[0].cell.items[3]",
                "data key `gone` is not declared in definitions"),
              E("unknown_data_key", "sections.body.items[0].cell.items[4].items[0]",
                "data key `zzz` is not declared in array group `lines`"),
              E("unknown_data_key", "sections.body.items[0].cell.items[5]",
                "data key `bad` is not declared in array group `lines.parts`")}}),
    case_name);

}  // namespace
}  // namespace vornask::validate::testing
