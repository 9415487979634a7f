// Items of the body (buffered content), of a band (tag on the stream) and of
// the generic tree (parsing's locator), with the records of this subsystem.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/item_failures.hpp"
#include "model/reading.hpp"

namespace vornask::model {
namespace {

using namespace testing;
using geometry::Length;

// The names stand in index order, counted from 0: `text` is 0, `page_break` is 11 and `checkbox`
// is 14. Numeric tags in the body depend on that order, so a kind inserted in the middle shifts
// the numbers after it.
const std::string all_kinds =
    "one of `text`, `rect`, `line`, `table`, `page_number`, `image`, `container`, `repeat`, `repeat_flow`, "
    "`qr_code`, `list`, `page_break`, `char_grid`, `ellipse`, `checkbox`";

// The item is a view because the cases pass literals, while the message owns its text because
// several are put together with all_kinds at run time.
struct Case {
  std::string_view item;  // flow style
  std::string message;
};

// Each item fails in the body with `message`, recorded at the body.
void expect_body_failures(std::initializer_list<Case> cases) {
  // Reads through the body alone, unlike expect_items_fail. Some cases need that: an integer tag
  // such as 15 is out of range here, but the generic tree refuses an integer tag by its type.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(read_fails(in_body(c.item)), (Failure{c.message, "sections.body"}));
  }
}

TEST(ItemRead, KindTag) {
  // The body buffers an item before choosing its kind, so the tag need not be the first key.
  EXPECT_EQ(body_item("{text: a, type: text}"), body_item("{type: text, text: a}"));
  // A number is taken as a position in the kind list, so 0 reads as `text` and, below, 11 as
  // `page_break`.
  EXPECT_EQ(body_item("{type: 0, text: a}"), body_item("{type: text, text: a}"));
  EXPECT_EQ(body_item("{type: 11}").kind(), ItemKind::page_break);
  // In sequence form the first element is the tag. A checkbox has no required key, so nothing else
  // is needed.
  EXPECT_EQ(body_item("[checkbox]").kind(), ItemKind::checkbox);
  // With 15 kinds the last valid index is 14, so 15 is an invalid value. A negative or fractional
  // number is not an index at all and fails by type, even `1.0`. An empty sequence has no first
  // element and therefore reports a missing `type`, the same as a map without it.
  expect_body_failures({
      {"{type: Text}", "unknown variant `Text`, expected " + all_kinds},
      {"{type: 15}", "invalid value: integer `15`, expected variant index 0 <= i < 15"},
      {"{type: -1}", "invalid type: integer `-1`, expected variant identifier"},
      {"{type: true}", "invalid type: boolean `true`, expected variant identifier"},
      {"{type: ~}", "invalid type: unit value, expected variant identifier"},
      {"{type: 1.0}", "invalid type: floating point `1.0`, expected variant identifier"},
      {"{type: [text]}", "invalid type: sequence, expected variant identifier"},
      {"{text: a}", "missing field `type`"},
      {"[]", "missing field `type`"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Item"},
      {"hello", "invalid type: string \"hello\", expected internally tagged enum Item"},
      {"~", "invalid type: unit value, expected internally tagged enum Item"},
  });
  // Captured content refuses a tagged node, recorded at the body like every
  // other failure inside it; the generic-tree read agrees.
  expect_item_fails({"!box {type: text}", "untagged and internally tagged enums do not support enum input"});
}

TEST(ItemRead, BandItemTagIsReadFromTheStream) {
  EXPECT_EQ(read_ok(in_header("{type: page_number}")).sections.header->items.front().kind(), ItemKind::page_number);
  // A band failure carries its own path, as it can be traced to the element or even to the tag,
  // where a body failure stops at `sections.body`.
  struct BandCase {
    std::string_view item;
    std::string message;
    std::string_view path;
  };
  // Because the tag comes straight from the stream, `11` is taken as a name and is unknown,
  // although the body accepts it as an index. That failure points at `.type`; the others are
  // placed at the item itself. The tagged `!box` node also gets another message here than in the
  // body.
  for (const BandCase& c : {
           BandCase{"{type: 11}", "unknown variant `11`, expected " + all_kinds, "sections.header.items[0].type"},
           BandCase{"{type: text, text: 2024}", "invalid type: integer `2024`, expected a string",
                    "sections.header.items[0]"},
           BandCase{"!box {type: text}", "invalid type: enum, expected internally tagged enum Item",
                    "sections.header.items[0]"},
           BandCase{"5", "invalid type: integer `5`, expected internally tagged enum Item",
                    "sections.header.items[0]"},
       }) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(read_fails(in_header(c.item)), (Failure{c.message, std::string(c.path)}));
  }
  // The first footer item is valid, so the index in the path must move on to 1. The rect then
  // fails for its missing `box`, and the path names the footer rather than the header.
  auto second = read_fails(
      "sections:\n  footer:\n    items:\n      - {type: page_break}\n      - {type: rect}\n  body: {type: flow}\n");
  EXPECT_EQ(second, (Failure{"missing field `box`", "sections.footer.items[1]"}));
}

TEST(ItemRead, GenericTreeTagMustBeText) {
  // A textual tag succeeds first, which shows that the integer failure below comes from the form
  // of the tag and not from the rest of the item.
  auto text = read_tree_item("{type: text, text: a}");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->kind(), ItemKind::text);
  struct TreeCase {
    std::string_view item;
    std::string message;
  };
  // Once the tag is accepted, the remaining messages are the kind's own: a rect without `box` and
  // a line with one fail in the words the body uses.
  for (const TreeCase& c : {
           TreeCase{"{type: 0, text: a}", "invalid type: integer `0`, expected variant identifier"},
           TreeCase{"{type: rect}", "missing field `box`"},
           TreeCase{"{type: line, box: {}}",
                    "unknown field `box`, expected one of `id`, `visible`, `from`, `to`, `style`"},
       }) {
    SCOPED_TRACE(c.item);
    // The error is checked by message alone; the body and band helpers compare a path as well.
    auto r = read_tree_item(c.item);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), c.message);
  }
}

TEST(ItemRead, UnknownKeysListOnlyTheKindsOwnKeys) {
  // The tag has been consumed by the time the keys are checked, so `type` is missing from these
  // lists. Names match case by case, which makes `StyleNames` and `Src` unknown. Two choices are
  // joined with `or`, as for page_break, and longer lists begin with `one of`. In the last case
  // the unknown key is inside `mark`, so the mark's keys are listed and not those of the text
  // item.
  expect_body_failures({
      {"{type: page_break, box: {}}", "unknown field `box`, expected `id` or `visible`"},
      {"{type: line, styleNames: []}", "unknown field `styleNames`, expected one of `id`, `visible`, `from`, `to`, `style`"},
      {"{type: rect, box: {}, from: {}}",
       "unknown field `from`, expected one of `id`, `visible`, `box`, `styleNames`, `style`"},
      {"{type: text, StyleNames: []}",
       "unknown field `StyleNames`, expected one of `id`, `visible`, `box`, `text`, `data`, `bindings`, `spans`, "
       "`styleNames`, `style`, `link`, `mark`, `ruby`, `rubySize`"},
      {"{type: image, Src: a}",
       "unknown field `Src`, expected one of `id`, `visible`, `box`, `src`, `data`, `bindings`, `fit`, `styleNames`, "
       "`style`, `link`"},
      {"{type: page_number, text: a}",
       "unknown field `text`, expected one of `id`, `visible`, `box`, `format`, `styleNames`, `style`"},
      {"{type: qr_code, link: {url: u}}",
       "unknown field `link`, expected one of `id`, `visible`, `box`, `text`, `data`, `bindings`, `errorCorrection`, "
       "`styleNames`, `style`"},
      {"{type: list, data: {key: k}, spans: []}",
       "unknown field `spans`, expected one of `id`, `visible`, `box`, `data`, `text`, `bindings`, `overflowText`, "
       "`styleNames`, `style`"},
      {"{type: checkbox, anchor: a}",
       "unknown field `anchor`, expected one of `id`, `visible`, `box`, `checked`, `data`, `styleNames`, `style`"},
      {"{type: ellipse, checked: true}",
       "unknown field `checked`, expected one of `id`, `visible`, `box`, `anchor`, `data`, `styleNames`, `style`"},
      {"{type: text, mark: {box: {}}}", "unknown field `box`, expected one of `data`, `padding`, `styleNames`, `style`"},
  });
}

TEST(ItemRead, SequenceForms) {
  // Elements after the tag follow the kind's key order, so `a` is the id and `{key: k}` the
  // visibility; the rest of the item is left at its defaults.
  EXPECT_EQ(body_record<TextItem>("[text, a, {key: k}]").visible->key, "k");
  EXPECT_EQ(body_record<TextItem>("[text, a, {key: k}]").id, "a");
  // The nulls skip id and visible to reach the required box. An empty box satisfies the
  // requirement and equals the default one.
  EXPECT_EQ(body_record<RectItem>("[rect, ~, ~, {}]"), RectItem{});
  EXPECT_EQ(body_record<PageBreakItem>("[page_break, a]").id, "a");
  // Data is the fourth element of a list item, after id, visible and box, and it is the last one
  // that must be present.
  const auto list = body_record<ListItem>("[list, a, ~, ~, {key: lines}]");
  EXPECT_EQ(list.id, "a");
  EXPECT_EQ(list.data.key, "lines");
  // Here the fourth element is `src`, not data, so positions cannot be carried over from one kind
  // to another.
  const auto image = body_record<ImageItem>("[image, ~, ~, {w: 10, h: 20}, a.png]");
  EXPECT_EQ(image.src, "a.png");
  ASSERT_TRUE(image.box);
  EXPECT_EQ(image.box->h, Length::pt(20));
  // A mark is a nested record with a sequence form of its own: null leaves its data absent and the
  // bare 2 becomes a padding of 2 points.
  const auto mark = body_record<TextItem>("{type: text, mark: [~, 2]}").mark;
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->padding, Length::pt(2));

  // A short sequence reports the position of the first required element it lacks. `[rect]` and
  // `[rect, a]` both say 2, because id and visible may be absent and `box` is at position 2.
  // Adding `from` to a line moves the report from 2 to 3, where `to` belongs. An overlong sequence
  // reports its full length without the tag, so six elements after `rect` give 6 against 5.
  expect_body_failures({
      {"[rect]", "invalid length 2, expected struct RectItem with 5 elements"},
      {"[rect, a]", "invalid length 2, expected struct RectItem with 5 elements"},
      {"[rect, ~, ~, {}, [], {}, x]", "invalid length 6, expected 5 elements in sequence"},
      {"[line, a]", "invalid length 2, expected struct LineItem with 5 elements"},
      {"[line, a, ~, {x: 0, y: 0}]", "invalid length 3, expected struct LineItem with 5 elements"},
      {"[list, a]", "invalid length 3, expected struct ListItem with 9 elements"},
      {"[list, a, ~, ~, {key: k}, ~, {}, ~, [], {}, x]", "invalid length 10, expected 9 elements in sequence"},
      {"[text, ~, ~, ~, ~, ~, {}, [], [], {}, ~, ~, [], ~, x]", "invalid length 14, expected 13 elements in sequence"},
      {"[image, ~, ~, ~, ~, ~, {}, ~, [], {}, ~, x]", "invalid length 11, expected 10 elements in sequence"},
      {"[page_number, ~, ~, ~, ~, [], {}, x]", "invalid length 7, expected 6 elements in sequence"},
      {"[page_break, ~, ~, x]", "invalid length 3, expected 2 elements in sequence"},
      {"[qr_code, ~, ~, ~, ~, ~, {}, ~, [], {}, x]", "invalid length 10, expected 9 elements in sequence"},
      {"[checkbox, ~, ~, ~, ~, ~, [], {}, x]", "invalid length 8, expected 7 elements in sequence"},
      {"{type: text, mark: [~, ~, [], {}, x]}", "invalid length 5, expected 4 elements in sequence"},
  });
}

TEST(ItemRead, NullMeansAbsentOnlyForOptionalKeys) {
  // An empty value, as in `rubySize: ,`, is null as well and counts as absent. Comparing with a
  // default item shows that none of these keys left a trace.
  EXPECT_EQ(body_record<TextItem>("{type: text, text: ~, id: ~, rubySize: , visible: ~, mark: ~, link: ~}"),
            TextItem{});
  EXPECT_EQ(body_record<ImageItem>("{type: image, box: ~, src: ~, link: ~, fit: ~, data: ~}"),
            ImageItem{});
  EXPECT_EQ(body_record<QrCodeItem>("{type: qr_code, errorCorrection: ~, text: ~}"),
            QrCodeItem{});
  // Null and the empty string must stay apart: null leaves overflowText unset, while `''` sets it
  // to an empty text.
  EXPECT_EQ(body_record<ListItem>("{type: list, data: {key: k}, overflowText: ~}").overflow_text,
            std::nullopt);
  EXPECT_EQ(body_record<ListItem>("{type: list, data: {key: k}, overflowText: ''}").overflow_text,
            "");
  EXPECT_EQ(body_record<CheckboxItem>("{type: checkbox, checked: ~}").checked, std::nullopt);
  // These keys may be left out, apart from the required `box` of a rect, yet a written null is not
  // taken as leaving them out. It is read as a value of the wrong type, so `box: ~` complains
  // about the type and not about a missing field.
  expect_body_failures({
      {"{type: text, style: ~}", "invalid type: unit value, expected struct Style"},
      {"{type: text, spans: ~}", "invalid type: unit value, expected a sequence"},
      {"{type: text, ruby: ~}", "invalid type: unit value, expected a sequence"},
      {"{type: qr_code, bindings: ~}", "invalid type: unit value, expected a map"},
      {"{type: image, styleNames: ~}", "invalid type: unit value, expected a sequence"},
      {"{type: rect, box: ~}", "invalid type: unit value, expected struct OptBox"},
      {"{type: ellipse, style: ~}", "invalid type: unit value, expected struct Style"},
      {"{type: text, mark: {styleNames: ~}}", "invalid type: unit value, expected a sequence"},
  });
}

TEST(ItemRead, TextKeysTakeOnlyStrings) {
  // Quotes decide the type: `'42'` is a string, whereas a bare 42 is an integer and is refused
  // below instead of being turned into text.
  EXPECT_EQ(body_record<TextItem>("{type: text, text: '42'}").text, "42");
  EXPECT_EQ(body_record<EllipseItem>("{type: ellipse, anchor: '12'}").anchor, "12");
  // Unquoted braces are YAML syntax, so `format: {page}` arrives as a map and such a format has to
  // be quoted. The rule holds the other way round too: a quoted `'true'` is a string and does not
  // pass as a boolean.
  expect_body_failures({
      {"{type: text, text: 42}", "invalid type: integer `42`, expected a string"},
      {"{type: text, id: true}", "invalid type: boolean `true`, expected a string"},
      {"{type: text, styleNames: [a, 1]}", "invalid type: integer `1`, expected a string"},
      {"{type: image, src: 5}", "invalid type: integer `5`, expected a string"},
      {"{type: qr_code, text: 12345}", "invalid type: integer `12345`, expected a string"},
      {"{type: list, data: {key: k}, text: 3}", "invalid type: integer `3`, expected a string"},
      {"{type: ellipse, anchor: 12}", "invalid type: integer `12`, expected a string"},
      {"{type: page_number, format: {page}}", "invalid type: map, expected a string"},
      {"{type: checkbox, checked: 'true'}", "invalid type: string \"true\", expected a boolean"},
  });
}

TEST(ItemRead, Keywords) {
  // Pairs one spelling of `fit` with the value it must give, so the plain word and the map form
  // can share a loop.
  struct Fit {
    std::string_view written;
    ImageFit expected;
  };
  // The value inside the map form must be empty: null and `{}` both pass, while `{cover: x}` fails
  // below because a string is not empty.
  for (const Fit& f : {Fit{"cover", ImageFit::cover}, Fit{"{cover: ~}", ImageFit::cover},
                       Fit{"{none: {}}", ImageFit::none}, Fit{"stretch", ImageFit::stretch}}) {
    SCOPED_TRACE(f.written);
    EXPECT_EQ(body_record<ImageItem>("{type: image, fit: " + std::string(f.written) + "}").fit, f.expected);
  }
  EXPECT_EQ(body_record<QrCodeItem>("{type: qr_code, errorCorrection: {high: ~}}").error_correction,
            EcLevel::high);
  // Keywords are matched by exact case, so `Contain` is unknown. Unlike the kind tag in the body,
  // a keyword cannot be given by number: 2 fails by type. The map form needs exactly one key, so
  // `{}` is refused before a name is even looked at. The last case shows that a binding's scope
  // follows the same rules as the keywords of an item.
  expect_body_failures({
      {"{type: image, fit: Contain}", "unknown variant `Contain`, expected one of `contain`, `stretch`, `cover`, `none`"},
      {"{type: image, fit: 2}", "invalid type: integer `2`, expected string or map"},
      {"{type: image, fit: {cover: x}}", "invalid type: string \"x\", expected unit"},
      {"{type: image, fit: {}}", "invalid value: map, expected map with a single key"},
      {"{type: qr_code, errorCorrection: Medium}",
       "unknown variant `Medium`, expected one of `low`, `medium`, `quartile`, `high`"},
      {"{type: qr_code, errorCorrection: {high: 1}}", "invalid type: integer `1`, expected unit"},
      {"{type: text, data: {key: k, scope: global}}", "unknown variant `global`, expected `element` or `document`"},
  });
}

TEST(ItemRead, Bindings) {
  auto text = body_record<TextItem>(
      "{type: text, data: [k], bindings: {z: {key: a, placeholder: ''}, a: {key: b, format: long, scope: document}}}");
  // A one-element sequence sets just the key. The record's fields run key, format, placeholder,
  // scope, which is also the order of the sequence form.
  EXPECT_EQ(text.data, (Binding{"k", std::nullopt, std::nullopt, std::nullopt}));
  ASSERT_EQ(text.bindings.size(), 2u);
  // The bindings come out sorted by name and not as written: `z` stands first in the source, but
  // `a` is first in the map.
  EXPECT_EQ(text.bindings.begin()->first, "a");
  EXPECT_EQ(text.bindings.at("a"), (Binding{"b", "long", std::nullopt, BindingScope::document}));
  // An empty placeholder is a written value and is kept, so it differs from having none.
  EXPECT_EQ(text.bindings.at("z").placeholder, "");
  // There is no shorthand for a binding: a bare `k` is refused both as `data` and inside
  // `bindings`. The same lack of a key is reported in two ways, as a missing field for `{}` and as
  // length 0 for `[]`.
  expect_body_failures({
      {"{type: text, data: k}", "invalid type: string \"k\", expected struct Binding"},
      {"{type: list, data: 5}", "invalid type: integer `5`, expected struct Binding"},
      {"{type: list}", "missing field `data`"},
      {"{type: text, data: {}}", "missing field `key`"},
      {"{type: text, data: []}", "invalid length 0, expected struct Binding with 4 elements"},
      {"{type: text, data: [k, f, p, element, x]}", "invalid length 5, expected 4 elements in sequence"},
      {"{type: text, data: {key: 5}}", "invalid type: integer `5`, expected a string"},
      {"{type: text, data: {key: k, placeholder: 0}}", "invalid type: integer `0`, expected a string"},
      {"{type: image, bindings: {a: k}}", "invalid type: string \"k\", expected struct Binding"},
  });
}

TEST(ItemRead, Predicates) {
  // Gives the YAML text of an `equals` value and the typed value expected from it, where nullopt
  // stands for no comparison value.
  struct Equals {
    std::string_view written;
    std::optional<EqualsValue> expected;
  };
  for (const Equals& e : {
           // The written form picks the stored type: 2 is unsigned, -3 signed, 2.0 a double
           // although it is whole, and the quoted 2 a string.
           Equals{"2", EqualsValue{std::uint64_t{2}}},
           Equals{"2.0", EqualsValue{2.0}},
           Equals{"2.5", EqualsValue{2.5}},
           Equals{"-3", EqualsValue{std::int64_t{-3}}},
           Equals{"'2'", EqualsValue{std::string("2")}},
           Equals{"true", EqualsValue{true}},
           Equals{"~", std::nullopt},
       }) {
    SCOPED_TRACE(e.written);
    // The value is put into two records at once, as the `equals` key of a visibility map and as
    // the second element of a data sequence, so both record types and both forms are covered in
    // each round.
    auto item = body_record<CheckboxItem>("{type: checkbox, visible: {key: k, equals: " +
                                                 std::string(e.written) + "}, data: [k, " + std::string(e.written) +
                                                 "]}");
    EXPECT_EQ(item.visible->equals, e.expected);
    EXPECT_EQ(item.data->equals, e.expected);
  }
  // Integer and floating values are kept apart even when the numbers are the same, which gives the
  // separate expectations for 2 and 2.0 above their meaning.
  EXPECT_NE(EqualsValue{std::uint64_t{2}}, EqualsValue{2.0});

  // The order is key, equals, scope, collapse. The null in second place skips `equals` so that the
  // two after it can be set.
  auto visible = body_record<PageBreakItem>(
      "{type: page_break, visible: [k, ~, document, true]}").visible;
  EXPECT_EQ(visible, (VisibleBinding{"k", std::nullopt, BindingScope::document, true}));
  const std::string equals = "`equals` must be a string, number, or boolean";
  // A list or a map as `equals` gets a message of its own in place of the usual type error, and it
  // is the same for visibility and data. The length limits differ: a visibility has 4 elements,
  // while the data of a checkbox or ellipse has 3, having no `collapse`.
  expect_body_failures({
      {"{type: text, visible: {key: k, equals: [a]}}", equals},
      {"{type: ellipse, data: {key: k, equals: {a: 1}}}", equals},
      {"{type: text, visible: {key: k, collapse: 'yes'}}", "invalid type: string \"yes\", expected a boolean"},
      {"{type: text, visible: k}", "invalid type: string \"k\", expected struct VisibleBinding"},
      {"{type: text, visible: {equals: 1}}", "missing field `key`"},
      {"{type: text, visible: []}", "invalid length 0, expected struct VisibleBinding with 4 elements"},
      {"{type: text, visible: [k, 1, element, true, x]}", "invalid length 5, expected 4 elements in sequence"},
      {"{type: checkbox, data: []}", "invalid length 0, expected struct MarkBinding with 3 elements"},
      {"{type: checkbox, data: [k, 1, element, x]}", "invalid length 4, expected 3 elements in sequence"},
      {"{type: ellipse, data: k}", "invalid type: string \"k\", expected struct MarkBinding"},
  });
}

TEST(ItemRead, SpansRubyAndLinks) {
  // The spans cover an empty map, a map with keys and a sequence; the ruby pairs cover both forms
  // and an empty reading.
  auto text = body_record<TextItem>(
      "{type: text, spans: [{}, {text: a, data: {key: k}, link: {url: 'https://x'}}, [b]], "
      "ruby: [{base: 漢字, text: かんじ}, [a, b], {base: c, text: ''}]}");
  ASSERT_EQ(text.spans.size(), 3u);
  // A span has no required key, so `{}` is accepted and equals a default span.
  EXPECT_EQ(text.spans[0], Span{});
  EXPECT_EQ(text.spans[1].text, "a");
  EXPECT_EQ(text.spans[1].data->key, "k");
  EXPECT_EQ(text.spans[1].link, Link{"https://x"});
  EXPECT_EQ(text.spans[2].text, "b");
  ASSERT_EQ(text.ruby.size(), 3u);
  EXPECT_EQ(text.ruby[0], (RubyPair{"漢字", "かんじ"}));
  EXPECT_EQ(text.ruby[1], (RubyPair{"a", "b"}));
  // Both parts of a ruby pair must be present, but the text may be empty.
  EXPECT_EQ(text.ruby[2].text, "");

  // A pair without any key is reported by its first one, `base`; `text` is named once `base` is
  // there. A null text fails by type because a pair has no optional part. A link has a single
  // element, so its length messages say `1 element` in the singular, and a plain address string is
  // not accepted in place of the record.
  expect_body_failures({
      {"{type: text, spans: [{txt: a}]}",
       "unknown field `txt`, expected one of `text`, `data`, `styleNames`, `style`, `link`"},
      {"{type: text, spans: [{style: ~}]}", "invalid type: unit value, expected struct Style"},
      {"{type: text, spans: [[a, ~, [], {}, ~, x]]}", "invalid length 6, expected 5 elements in sequence"},
      {"{type: text, ruby: [{base: a}]}", "missing field `text`"},
      {"{type: text, ruby: [{}]}", "missing field `base`"},
      {"{type: text, ruby: [{base: a, text: ~}]}", "invalid type: unit value, expected a string"},
      {"{type: text, ruby: [[a]]}", "invalid length 1, expected struct RubyPair with 2 elements"},
      {"{type: text, ruby: [[a, b, c]]}", "invalid length 3, expected 2 elements in sequence"},
      {"{type: text, ruby: [a]}", "invalid type: string \"a\", expected struct RubyPair"},
      {"{type: text, link: 'https://x'}", "invalid type: string \"https://x\", expected struct Link"},
      {"{type: image, link: []}", "invalid length 0, expected struct Link with 1 element"},
      {"{type: image, link: [a, b]}", "invalid length 2, expected 1 element in sequence"},
      {"{type: text, link: {}}", "missing field `url`"},
  });
}

TEST(ItemRead, RequiredKeysAndGeometry) {
  EXPECT_EQ(body_record<RectItem>("{type: rect, box: {}}"), RectItem{});
  // The two endpoints use the two accepted forms, a pair of coordinates and a reference to another
  // item, and one line may mix them.
  auto line = body_record<LineItem>("{type: line, from: {x: 0, y: 0}, to: {item: a}}");
  EXPECT_EQ(line.from, (geometry::PointSpec{geometry::Coordinates{Length::pt(0), Length::pt(0)}}));
  // std::get throws if the endpoint was read as coordinates, so a wrong choice of form fails the
  // test before the name is compared.
  EXPECT_EQ(std::get<geometry::Anchor>(line.to).item, "a");
  EXPECT_EQ(line.style, style::LineStyle{});
  // An endpoint must settle on one form: coordinates together with `item` are refused, and so is
  // an empty map, each with its own message. A null endpoint is not treated as missing but fails
  // by type. The style of a line has its own key set, so `borderWidth`, which the style of a
  // char_grid accepts, is unknown here and `width` is listed instead.
  expect_body_failures({
      {"{type: rect}", "missing field `box`"},
      {"{type: line}", "missing field `from`"},
      {"{type: line, from: {x: 0, y: 0}}", "missing field `to`"},
      {"{type: line, from: {x: 0, y: 0}, to: ~}", "invalid type: unit value, expected struct PointFields"},
      {"{type: line, from: {x: 0, y: 0, item: a}, to: {item: a}}",
       "an endpoint is either `x`/`y` or `item`, not both"},
      {"{type: line, from: {}, to: {item: a}}", "an endpoint needs either `x` and `y` or `item`"},
      {"{type: line, from: {item: a}, to: {item: b}, style: {borderWidth: 1}}",
       "unknown field `borderWidth`, expected one of `width`, `color`, `opacity`, `style`"},
      {"{type: line, from: {item: a}, to: {item: b}, style: ~}", "invalid type: unit value, expected struct LineStyle"},
  });
}

}  // namespace
}  // namespace vornask::model
