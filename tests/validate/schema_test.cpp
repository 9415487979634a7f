// Params against the definitions schema, and declarations that cannot take
// effect.
#include "harness.hpp"

namespace vornask::validate::testing {
namespace {

// A valid template whose body has no items, so it raises nothing itself and each finding in these
// cases comes from the definitions or from the params checked against them. Keep it free of
// bindings and styles, or their findings would join every expected list that uses it.
const char* const empty_body = "sections: {body: {type: flow}}\n";

// A null counts as missing for the required `code`, though the key is there. Integer and number
// stay distinct: 3.0 is no integer, and 1.0 is not in the enum [1, 2]. Bounds are inclusive, so
// `low` passes with 1. Length counts characters, so the three kanji fit a maxLength of 3. Empty
// strings raise nothing, neither for the boolean `flag` nor against minLength 1. An array that is
// too long still has its elements checked, and 0.5 for `rate` breaks both minimum and enum.
// Findings follow key order, so `amount` comes before `flag` although it is declared later.
INSTANTIATE_TEST_SUITE_P(
    Schema, Validation,
    ::testing::Values(
        // Missing required keys of an object first, then its members in key
        // order; one value may raise several findings.
        Case{"params_values",
             empty_body,
             defs(R"(name: {type: string, maxLength: 3}
code: {type: string}
qty: {type: integer, minimum: 1}
low: {type: integer, minimum: 1}
price: {type: number}
rate: {type: number, minimum: 1, enum: [1, 2]}
level: {type: number, enum: [1, 2]}
none: {type: string, enum: []}
kanji: {type: string, maxLength: 3}
flag: {type: boolean}
lines: {type: array, maxItems: 1, items: {type: object, properties: {qty: {type: integer}}}}
meta: {type: object, required: [id], properties: {id: {type: string}}})",
                  "required: [name, code, lines]\n"),
             R"(name: abcd
code: ~
qty: 3.0
low: 1
price: "12"
rate: 0.5
level: 1.0
none: x
kanji: 漢字字
flag: ""
lines: [{qty: x, extra: 1}, {qty: 2}]
meta: {}
zzz: 1
)",
             {Wn("params_missing_required", "params do not contain required key `code`"),
              Wn("params_enum_mismatch", "`level` value is not one of the declared `enum` values"),
              Wn("params_length_out_of_range", "`lines` items 2 is above maximum 1"),
              Wn("params_unknown_key", "params key `lines[0].extra` is not declared in definitions"),
              Wn("params_type_mismatch", "`lines[0].qty` expects integer, got string"),
              Wn("params_missing_required", "params do not contain required key `meta.id`"),
              Wn("params_length_out_of_range", "`name` length 4 is above maximum 3"),
              Wn("params_enum_mismatch", "`none` value is not one of the declared `enum` values"),
              Wn("params_type_mismatch", "`price` expects number, got string"),
              Wn("params_type_mismatch", "`qty` expects integer, got number"),
              Wn("params_out_of_range", "`rate` value 0.5 is below minimum 1"),
              Wn("params_enum_mismatch", "`rate` value is not one of the declared `enum` values"),
              Wn("params_unknown_key", "params key `zzz` is not declared in definitions")}},
        Case{"params_bounds_below",
             empty_body,
             defs(R"(short: {type: string, minLength: 2}
empty: {type: string, minLength: 1}
few: {type: array, minItems: 2, items: {type: array, items: {type: number, maximum: 5}}}
big: {type: number, maximum: 10})"),
             R"({"short": "a", "empty": "", "few": [[1, 6]], "big": 11, "extra": null})",
             {Wn("params_out_of_range", "`big` value 11 is above maximum 10"),
              Wn("params_unknown_key", "params key `extra` is not declared in definitions"),
              Wn("params_length_out_of_range", "`few` items 1 is below minimum 2"),
              Wn("params_out_of_range", "`few[0][1]` value 6 is above maximum 5"),
              Wn("params_length_out_of_range", "`short` length 1 is below minimum 2")}},
        Case{"definitions_quality",
             empty_body,
             defs(R"(flag: {type: boolean, format: date}
amount: {type: number, format: currency, enum: [{value: 1, label: One}]}
tags: {type: array, items: {type: string, format: percentage}}
obj: {type: object, properties: {inner: {type: integer, format: image}}}
status: {type: string, format: email, enum: [{value: a, label: A}]})"),
             std::nullopt,
             {Wn("definitions_enum_labels_ignored",
                 "`amount`: `enum` value labels apply to plain text fields only; `currency` values render unlabeled"),
              Wn("definitions_format_ignored",
                 "`flag`: format `date` does not apply to type `boolean`; treated as plain boolean"),
              Wn("definitions_format_ignored",
                 "`obj.inner`: format `image` does not apply to type `integer`; treated as plain integer"),
              Wn("definitions_format_ignored",
                 "`tags`: format `percentage` does not apply to type `string`; treated as plain string")}}),
    case_name);

}  // namespace
}  // namespace vornask::validate::testing
