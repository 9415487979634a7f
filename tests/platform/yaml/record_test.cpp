// Keyed records and value kinds on both reading paths.
#include <gtest/gtest.h>

#include "mini_template.hpp"

using namespace mini;

namespace {

// Holds one member for each reader under test, each with a default value. A text that names a
// single key can therefore be read whole, and its outcome depends on that key alone.
struct Probe {
  std::string s;
  bool b = false;
  double f = 0;
  std::size_t n = 0;
  std::uint8_t small = 0;
  std::int8_t tiny = 0;
  std::vector<std::string> list;
  std::map<std::string, double> map;
  std::optional<std::string> opt;
};
// Only `opt` is declared optional; the other keys are defaulted. The two differ on null: an
// optional key takes it as absent, while a defaulted key passes it to its reader, so `opt: ~`
// reads and `list: ~` fails.
constexpr auto probe = y::record<Probe>(
    "Probe", y::defaulted("s", &Probe::s, y::text), y::defaulted("b", &Probe::b, y::boolean),
    y::defaulted("f", &Probe::f, y::f64), y::defaulted("n", &Probe::n, y::usize),
    y::defaulted("small", &Probe::small, y::u8), y::defaulted("tiny", &Probe::tiny, y::i8),
    y::defaulted("list", &Probe::list, y::list(y::text)), y::defaulted("map", &Probe::map, y::map(y::f64)),
    y::optional("opt", &Probe::opt, y::text));

// Both keys are required and there are exactly two of them, which gives the "`a` or `b`" wording
// in unknown-key messages.
struct Pair {
  int a = 0, b = 0;
};
constexpr auto pair = y::record<Pair>("Pair", y::required("a", &Pair::a, y::i32), y::required("b", &Pair::b, y::i32));
struct Nothing {};
// A record without keys, for the message that has no names to offer.
constexpr auto nothing = y::record<Nothing>("Nothing");

}  // namespace

// Reads each text twice, since the two paths see different things. The stream lets the text reader
// take a plain scalar by its spelling, so `s: 5` gives "5". The buffered copy has already resolved
// that scalar to an integer, and the text reader refuses it.
TEST(YamlRecord, ValueKindsOnBothPaths) {
  struct Case {
    const char* text;
    // Stream messages begin with the key path and end with the position of the value.
    const char* on_stream;
    // Buffered messages carry neither path nor position, so the same fault has a shorter text
    // here.
    const char* on_buffer;
  };
  // Columns count from one and point at the value: `small: ` takes seven characters, so 300 is at
  // column 8. In `map: {1: 2, '1': 3}` the stream compares keys by text and finds the second one,
  // at column 13, to be a duplicate; the buffered path stops earlier, at the integer key. -128 and
  // -129 lie on either side of the lower bound of i8. `list:` and `list: ~` differ on the stream
  // only, where nothing after the key counts as an empty list.
  const Case cases[] = {
      {"s: 5", "ok", "invalid type: integer `5`, expected a string"},
      {"s: true", "ok", "invalid type: boolean `true`, expected a string"},
      {"s: ~", "ok", "invalid type: unit value, expected a string"},
      {"s: '5'", "ok", "ok"},
      {"s: [a]", "s: invalid type: sequence, expected a string at line 1 column 4",
       "invalid type: sequence, expected a string"},
      {"b: yes", "b: invalid type: string \"yes\", expected a boolean at line 1 column 4",
       "invalid type: string \"yes\", expected a boolean"},
      {"b: 'true'", "b: invalid type: string \"true\", expected a boolean at line 1 column 4",
       "invalid type: string \"true\", expected a boolean"},
      {"f: 2", "ok", "ok"},
      {"f: '2'", "f: invalid type: string \"2\", expected f64 at line 1 column 4",
       "invalid type: string \"2\", expected f64"},
      {"f: 20mm", "f: invalid type: string \"20mm\", expected f64 at line 1 column 4",
       "invalid type: string \"20mm\", expected f64"},
      {"n: 1.5", "n: invalid type: floating point `1.5`, expected usize at line 1 column 4",
       "invalid type: floating point `1.5`, expected usize"},
      {"n: 2.0", "n: invalid type: floating point `2.0`, expected usize at line 1 column 4",
       "invalid type: floating point `2.0`, expected usize"},
      {"n: -1", "n: invalid value: integer `-1`, expected usize at line 1 column 4",
       "invalid value: integer `-1`, expected usize"},
      {"small: 300", "small: invalid value: integer `300`, expected u8 at line 1 column 8",
       "invalid value: integer `300`, expected u8"},
      {"tiny: -129", "tiny: invalid value: integer `-129`, expected i8 at line 1 column 7",
       "invalid value: integer `-129`, expected i8"},
      {"tiny: -128", "ok", "ok"},
      {"list: [a, 5]", "ok", "invalid type: integer `5`, expected a string"},
      {"list:", "ok", "invalid type: unit value, expected a sequence"},
      {"list: ~", "list: invalid type: unit value, expected a sequence at line 1 column 7",
       "invalid type: unit value, expected a sequence"},
      {"list: a", "list: invalid type: string \"a\", expected a sequence at line 1 column 7",
       "invalid type: string \"a\", expected a sequence"},
      {"map:", "ok", "invalid type: unit value, expected a map"},
      {"map: {a: x}", "map.a: invalid type: string \"x\", expected f64 at line 1 column 10",
       "invalid type: string \"x\", expected f64"},
      {"map: {1: 2, '1': 3}", "map: duplicate field `1` at line 1 column 13",
       "invalid type: integer `1`, expected a string"},
      {"opt: ~", "ok", "ok"},
      {"opt:", "ok", "ok"},
      {"opt: 'null'", "ok", "ok"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(stream(c.text, probe)), c.on_stream) << c.text;
    EXPECT_EQ(outcome(buffered(c.text, probe)), c.on_buffer) << c.text;
  }
  // The table shows only that a read succeeds; this text checks what is stored. The plain scalars
  // 5, 1 and true arrive as their spelling in text members, while 2 widens to 2.0 for the f64
  // reader.
  auto r = stream("s: 5\nf: 2\nlist: [1, true]\nopt: 'null'\n", probe);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->s, "5");
  EXPECT_EQ(r->f, 2.0);
  EXPECT_EQ(r->list, (std::vector<std::string>{"1", "true"}));
  // Quotes make `'null'` an ordinary string, so the optional member holds the word and is not
  // empty.
  EXPECT_EQ(r->opt, "null");
  EXPECT_FALSE(stream("opt: ~", probe)->opt);
}

// Everything here is read from a buffered copy, so the messages compare without a path or
// position.
TEST(YamlRecord, KeyRules) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Key names are case-sensitive, so `X` is unknown although `x` exists. Missing keys are reported
  // in the order the record declares them, one at a time: `{h: 1, w: 1}` lacks both x and y, and
  // the message names x.
  const Case cases[] = {
      {"{x: 1, z: 2}", "unknown field `z`, expected one of `x`, `y`, `w`, `h`"},
      {"{X: 10}", "unknown field `X`, expected one of `x`, `y`, `w`, `h`"},
      {"{x: 0, y: 0, w: 100}", "missing field `h`"},
      {"{}", "missing field `x`"},
      {"{h: 1, w: 1}", "missing field `x`"},
      // The first fault in document order wins; missing keys come last.
      {"{x: a, z: 1}", "invalid type: string \"a\", expected f64"},
      {"{z: 1, x: a}", "unknown field `z`, expected one of `x`, `y`, `w`, `h`"},
      {"~", "invalid type: unit value, expected struct BoxSpec"},
      {"5", "invalid type: integer `5`, expected struct BoxSpec"},
      {"hello", "invalid type: string \"hello\", expected struct BoxSpec"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(buffered(c.text, box_spec_record)), c.message) << c.text;
  // The wording follows the number of declared keys: two are joined by "or", one stands alone,
  // none gives "there are no fields", and the four of the box are listed after "one of".
  EXPECT_EQ(outcome(buffered("{c: 1}", pair)), "unknown field `c`, expected `a` or `b`");
  EXPECT_EQ(outcome(buffered("{x: 1}", absolute_body_record)), "unknown field `x`, expected `items`");
  EXPECT_EQ(outcome(buffered("{x: 1}", nothing)), "unknown field `x`, there are no fields");
  // The call yields a separate lenient record and leaves `box_spec_record` strict, as the cases
  // above need it.
  EXPECT_EQ(outcome(buffered("{x: 1, y: 2, w: 3, h: 4, rotate: 5}", box_spec_record.ignoring_unknown_keys())), "ok");
}

TEST(YamlRecord, TagsOnTheTreeAreRefusedWhereRead) {
  // Leniency is needed to get past `extra`. A strict record would stop at that unknown key, and
  // the cases could not show whether the tag behind it was looked at.
  constexpr auto lenient = probe.ignoring_unknown_keys();
  // Taken from the library's own constant, so the cases check which refusal is given without
  // repeating its wording.
  const std::string refused = std::string(y::enum_in_buffer);
  struct Case {
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      // Skipped content is never looked at.
      {"{s: a, extra: !foo {a: 1}}", "ok"},
      {"{extra: [!foo 1, {b: !x c}], map: {a: 1}}", "ok"},
      // Values that are read, at any depth, and keys are.
      {"{s: !foo a}", refused},
      {"{list: [a, !foo b]}", refused},
      {"{map: {a: !x 1}}", refused},
      {"{!foo extra: 1}", refused},
      {"!foo {s: a}", refused},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(tree(c.text, lenient)), c.message) << c.text;
  // A strict record meets the unknown key before its value.
  EXPECT_EQ(outcome(tree("{extra: !foo 1}", pair)), "unknown field `extra`, expected `a` or `b`");
}

TEST(YamlRecord, NullRules) {
  // Optional keys: null is absent. Defaulted and required keys hand null to
  // their reader, which refuses it by its kind.
  auto text = buffered("id: ~\ntext:\nstyle: {opacity: ~}\n", text_item_record);
  // Stops the test here on a failed read, because the lines below dereference the result.
  ASSERT_TRUE(text);
  // `id: ~` and `text:` spell null in two ways, and on a buffered copy both leave the member
  // empty.
  EXPECT_FALSE(text->id);
  EXPECT_FALSE(text->text);
  EXPECT_FALSE(text->style.opacity);
  // Null does not select the default of a defaulted key. To get the default style the key has to
  // be left out.
  EXPECT_EQ(outcome(buffered("{style: ~}", text_item_record)), "invalid type: unit value, expected struct Style");
  EXPECT_EQ(outcome(buffered("{styleNames: ~}", text_item_record)), "invalid type: unit value, expected a sequence");
  EXPECT_EQ(outcome(buffered("{box: ~}", rect_item_record)), "invalid type: unit value, expected struct BoxSpec");
  EXPECT_EQ(outcome(buffered("{id: 5}", text_item_record)), "invalid type: integer `5`, expected a string");
}

// A buffered sequence fills the members in declaration order, which for the rectangle is id,
// visible, box, span, style. Reordering the record's keys would change the meaning of such texts.
TEST(YamlRecord, SequenceForm) {
  struct Case {
    const char* text;
    const char* message;
  };
  // For a short sequence the length in the message is the index of the first element that cannot
  // be left out. `[]` and `[a, true]` both report 2, because id and visible may be absent and box,
  // at index 2, may not. For a long one it is the full count: six elements against five keys
  // report 6. A null element follows the same rules as a null key, so it is accepted for visible
  // and refused for style.
  const Case rects[] = {
      {"[]", "invalid length 2, expected struct RectItem with 5 elements"},
      {"[a, true]", "invalid length 2, expected struct RectItem with 5 elements"},
      {"[a, true, [1, 2, 3]]", "invalid length 3, expected struct BoxSpec with 4 elements"},
      {"[a, true, [1, 2, 3, 4, 5]]", "invalid length 5, expected 4 elements in sequence"},
      {"[a, ~, {x: 1, y: 2, w: 3, h: 4}]", "ok"},
      {"[a, ~, [1, 2, 3, 4], 2, {}, extra]", "invalid length 6, expected 5 elements in sequence"},
      {"[a, ~, [1, 2, 3, 4], 2, ~]", "invalid type: unit value, expected struct Style"},
  };
  for (const Case& c : rects) EXPECT_EQ(outcome(buffered(c.text, rect_item_record)), c.message) << c.text;
  // Gives three of five elements. The null leaves visible empty, and span and style fall back to
  // their defaults, which makes span 1.
  auto rect = buffered("[r, ~, [1, 2, 3, 4]]", rect_item_record);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->id, "r");
  EXPECT_FALSE(rect->visible);
  EXPECT_EQ(rect->box.h, 4.0);
  EXPECT_EQ(rect->span, 1u);
  // Every key with a default: a short sequence never fails.
  EXPECT_EQ(outcome(buffered("[]", flow_body_record)), "ok");
  EXPECT_EQ(outcome(buffered("[[], extra]", absolute_body_record)), "invalid length 2, expected 1 element in sequence");
  // The stream takes records from mappings only.
  EXPECT_EQ(outcome(stream("[1, 2, 3, 4]", box_spec_record)), "invalid type: sequence, expected struct BoxSpec at line 1 column 1");
}

TEST(YamlRecord, EmptyValueOnTheStream) {
  // A key followed by nothing (or an empty document) is a record with no
  // entries on the stream; on a buffered copy it is null.
  EXPECT_EQ(outcome(stream("", box_spec_record)), "missing field `x`");
  // Reads because no key of the style record is required; the box above fails on the same empty
  // text for want of x.
  EXPECT_EQ(outcome(stream("", style_record)), "ok");
  EXPECT_EQ(outcome(stream("a:", y::map(style_record))), "ok");
  // A written `~` is a null on both paths. Only the absence of any value is treated as an empty
  // record, and only on the stream.
  EXPECT_EQ(outcome(stream("a: ~", y::map(style_record))), "a: invalid type: unit value, expected struct Style at line 1 column 4");
  EXPECT_EQ(outcome(buffered("a:", y::map(style_record))), "invalid type: unit value, expected struct Style");
}

TEST(YamlRecord, CustomReaders) {
  auto style = buffered("{fontSize: 12pt}", style_record);
  ASSERT_TRUE(style);
  EXPECT_EQ(style->font_size, 12.0);
  // The two failures come from different stages. `12px` fits none of the accepted forms, whereas
  // `xpt` has the unit but no number before it and gets a message that quotes the text.
  EXPECT_EQ(outcome(buffered("{fontSize: 12px}", style_record)), "data did not match any variant of untagged enum PointsRepr");
  EXPECT_EQ(outcome(buffered("{fontSize: xpt}", style_record)), "invalid points `xpt`");
}
