// Keywords, records selected by `type`, and untagged choices.
#include <gtest/gtest.h>

#include "mini_template.hpp"

using namespace mini;

// Reads the same text twice with one record and pins down where the paths differ. The stream sees
// a scalar as its written text, so a plain 1 is an unknown keyword, while the buffer already holds
// a typed value and refuses it by type. The stream takes the tag form `!center`; the buffer takes
// the one-key mapping form `{center: ~}` instead. Neither accepts the other's form, so a change
// that merges the two paths breaks rows here.
TEST(YamlKeywords, BothPaths) {
  // The value of `textAlign` in a style read from the stream (a named
  // style) and from a buffered copy (an item's style).
  struct Case {
    // The YAML written after `textAlign: `. The two expectations hold either the error message,
    // the word absent, or the number of the Align enumerator, such as 1 for center.
    const char* value;
    const char* on_stream;
    const char* on_buffer;
  };
  // Nulls leave the optional empty, but a quoted 'null' is text and is matched as a keyword.
  // Matching is exact in case and spaces, hence the failures of Left and " left". With TRUE the
  // stream quotes the spelling from the text, while the buffer prints the parsed boolean as true.
  // In the mapping form the one value may be null or an empty mapping, and no key or two keys are
  // refused. After a tag on the stream, only nothing or a null may follow; even an empty quoted
  // string is an error.
  const Case cases[] = {
      {"", "absent", "absent"},
      {"~", "absent", "absent"},
      {"NULL", "absent", "absent"},
      {"center", "1", "1"},
      {"'right'", "2", "2"},
      {"Left", "unknown variant `Left`, expected one of `left`, `center`, `right`",
       "unknown variant `Left`, expected one of `left`, `center`, `right`"},
      {"'null'", "unknown variant `null`, expected one of `left`, `center`, `right`",
       "unknown variant `null`, expected one of `left`, `center`, `right`"},
      {"\" left\"", "unknown variant ` left`, expected one of `left`, `center`, `right`",
       "unknown variant ` left`, expected one of `left`, `center`, `right`"},
      {"1", "unknown variant `1`, expected one of `left`, `center`, `right`",
       "invalid type: integer `1`, expected string or map"},
      {"-2", "unknown variant `-2`, expected one of `left`, `center`, `right`",
       "invalid type: integer `-2`, expected string or map"},
      {"1.5", "unknown variant `1.5`, expected one of `left`, `center`, `right`",
       "invalid type: floating point `1.5`, expected string or map"},
      {"TRUE", "unknown variant `TRUE`, expected one of `left`, `center`, `right`",
       "invalid type: boolean `true`, expected string or map"},
      {"{center: ~}", "invalid type: map, expected a YAML tag starting with '!'", "1"},
      {"{center: {}}", "invalid type: map, expected a YAML tag starting with '!'", "1"},
      {"{Center: ~}", "invalid type: map, expected a YAML tag starting with '!'",
       "unknown variant `Center`, expected one of `left`, `center`, `right`"},
      {"{center: 5}", "invalid type: map, expected a YAML tag starting with '!'",
       "invalid type: integer `5`, expected unit"},
      {"{}", "invalid type: map, expected a YAML tag starting with '!'",
       "invalid value: map, expected map with a single key"},
      {"{left: ~, right: ~}", "invalid type: map, expected a YAML tag starting with '!'",
       "invalid value: map, expected map with a single key"},
      {"[center]", "invalid type: sequence, expected a YAML tag starting with '!'",
       "invalid type: sequence, expected string or map"},
      {"!center", "1", "untagged and internally tagged enums do not support enum input"},
      {"!center ~", "1", "untagged and internally tagged enums do not support enum input"},
      {"!center x", "invalid value: string \"x\", expected null",
       "untagged and internally tagged enums do not support enum input"},
      {"!center ''", "invalid value: string \"\", expected null",
       "untagged and internally tagged enums do not support enum input"},
      {"!center {}", "invalid type: map, expected unit",
       "untagged and internally tagged enums do not support enum input"},
      {"!justify", "unknown variant `justify`, expected one of `left`, `center`, `right`",
       "untagged and internally tagged enums do not support enum input"},
  };
  // Uses message(), which leaves out the path and position, so that both columns compare only the
  // reason for the failure.
  auto show = [](const y::Result<Style>& r) -> std::string {
    if (!r) return r.error().message();
    return r->text_align ? std::to_string(static_cast<int>(*r->text_align)) : "absent";
  };
  for (const Case& c : cases) {
    const std::string text = std::string("textAlign: ") + c.value;
    EXPECT_EQ(show(stream(text, style_record)), c.on_stream) << c.value;
    EXPECT_EQ(show(buffered(text, style_record)), c.on_buffer) << c.value;
  }
  // Through an alias both paths read the anchored value.
  EXPECT_EQ(show(stream("a: &x right\ntextAlign: *x", style_record.ignoring_unknown_keys())), "2");
  // The anchor sits under `a`, which is no key of Style, so the record has to ignore unknown keys
  // or both reads would stop there. The number 2 is Align::right.
  EXPECT_EQ(show(buffered("a: &x right\ntextAlign: *x", style_record.ignoring_unknown_keys())), "2");
}

// Checks the completed text and the tracked path of keyword failures, which the table above leaves
// out. `textAlign: ` takes 11 characters, so its value starts at column 12.
TEST(YamlKeywords, PlacesOnTheStream) {
  auto unknown = stream("textAlign: Left", style_record);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().text(),
            "textAlign: unknown variant `Left`, expected one of `left`, `center`, `right` at line 1 column 12");
  // A failure in the node of a tagged keyword has the keyword as one more step.
  auto body = stream("textAlign: !center x", style_record);
  ASSERT_FALSE(body);
  // The position is that of the tag, column 12, and not of the refused `x`, which stands at column
  // 20.
  EXPECT_EQ(body.error().text(), "textAlign.center: invalid value: string \"x\", expected null at line 1 column 12");
  EXPECT_EQ(body.error().tracked_path(), "textAlign.center");
  auto tag = stream("textAlign: !justify", style_record);
  ASSERT_FALSE(tag);
  // No keyword was matched, so the path gains no step for `justify`.
  EXPECT_EQ(tag.error().tracked_path(), "textAlign");
}

// A tagged choice picks its record by the value of `type`, then reads the remaining entries with
// that record. The buffer allows the tag to stand after other keys, as the first two reads show.
TEST(YamlTagged, SelectsTheKind) {
  auto last = buffered("{text: a, type: text}", item_choice);
  auto first = buffered("{type: text, text: a}", item_choice);
  ASSERT_TRUE(last && first);
  EXPECT_EQ(std::get<TextItem>(last->kind).text, "a");
  EXPECT_EQ(std::get<TextItem>(first->kind).text, "a");
  // The sequence form: the tag, then the kind's sequence form.
  auto seq = buffered("[rect, r, true, [0, 0, 10, 20]]", item_choice);
  ASSERT_TRUE(seq);
  // After the tag, elements follow the key order of the RectItem record: id, visible, box. The box
  // is itself in sequence form, so its fourth element is h. The trailing span and style may be
  // left out.
  EXPECT_EQ(std::get<RectItem>(seq->kind).box.h, 20.0);
  EXPECT_EQ(std::get<RectItem>(seq->kind).id, "r");
  // Buffered content takes a whole-number tag as the kind's position.
  auto by_index = buffered("{type: 2, items: [{type: 0, text: a}]}", item_choice);
  // Positions count from 0 in the order the choice lists its variants: 2 is container and the
  // nested 0 is text.
  ASSERT_TRUE(by_index);
  EXPECT_EQ(std::get<TextItem>(std::get<ContainerItem>(by_index->kind).items[0].kind).text, "a");

  // One text with its expected result on each of the three reading paths, where "ok" means that
  // the read succeeds.
  struct Case {
    const char* text;
    const char* on_stream;
    const char* on_buffer;
    const char* on_tree;
  };
  const char* kinds = "expected one of `text`, `rect`, `container`";
  // The table stores only pointers from c_str(), so these strings must be named locals that
  // outlive it; temporaries would leave dangling pointers.
  const std::string unknown_0 = std::string("unknown variant `0`, ") + kinds;
  const std::string unknown_text = std::string("unknown variant `Text`, ") + kinds;
  // A whole-number tag separates the paths: the stream compares it as text, the buffer takes it as
  // a position from 0 to 2, and the tree refuses integers. For `[rect]` the reported length 2 is
  // the position of box, the first required element: id and visible before it may be missing. Rows
  // whose failure lies past the tag agree on the three paths, as the integer 2024 for text does,
  // because the stream buffers the entries of the selected record too.
  const Case cases[] = {
      {"{type: 0, text: a}", unknown_0.c_str(), "ok", "invalid type: integer `0`, expected variant identifier"},
      {"{type: 3}", "unknown variant `3`, expected one of `text`, `rect`, `container`",
       "invalid value: integer `3`, expected variant index 0 <= i < 3",
       "invalid type: integer `3`, expected variant identifier"},
      {"{type: -1}", "unknown variant `-1`, expected one of `text`, `rect`, `container`",
       "invalid type: integer `-1`, expected variant identifier",
       "invalid type: integer `-1`, expected variant identifier"},
      {"{type: Text}", unknown_text.c_str(), unknown_text.c_str(), unknown_text.c_str()},
      {"{type: [text]}", "invalid type: sequence, expected variant identifier",
       "invalid type: sequence, expected variant identifier", "invalid type: sequence, expected variant identifier"},
      {"{text: a}", "missing field `type`", "missing field `type`", "missing field `type`"},
      {"[]", "missing field `type`", "missing field `type`", "missing field `type`"},
      {"hello", "invalid type: string \"hello\", expected internally tagged enum Item",
       "invalid type: string \"hello\", expected internally tagged enum Item",
       "invalid type: string \"hello\", expected internally tagged enum Item"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Item",
       "invalid type: integer `5`, expected internally tagged enum Item",
       "invalid type: integer `5`, expected internally tagged enum Item"},
      {"~", "invalid type: unit value, expected internally tagged enum Item",
       "invalid type: unit value, expected internally tagged enum Item",
       "invalid type: unit value, expected internally tagged enum Item"},
      {"!x {type: text}", "invalid type: enum, expected internally tagged enum Item",
       "untagged and internally tagged enums do not support enum input",
       "untagged and internally tagged enums do not support enum input"},
      {"{type: text, style: {textAlign: !center ~}}", "untagged and internally tagged enums do not support enum input",
       "untagged and internally tagged enums do not support enum input",
       "untagged and internally tagged enums do not support enum input"},
      // The stream reads the tag where it stands and looks at no later entry;
      // the tree, like the buffer, has captured the whole node first.
      {"{type: Text, style: !x {}}", unknown_text.c_str(), "untagged and internally tagged enums do not support enum input",
       "untagged and internally tagged enums do not support enum input"},
      {"{type: rect}", "missing field `box`", "missing field `box`", "missing field `box`"},
      {"[rect]", "invalid length 2, expected struct RectItem with 5 elements",
       "invalid length 2, expected struct RectItem with 5 elements",
       "invalid length 2, expected struct RectItem with 5 elements"},
      {"{type: text, text: 2024}", "invalid type: integer `2024`, expected a string",
       "invalid type: integer `2024`, expected a string", "invalid type: integer `2024`, expected a string"},
      {"{type: text, text: '2024'}", "ok", "ok", "ok"},
      // The tag key is no key of the selected record.
      {"{type: rect, box: [0, 0, 1, 1], colour: red}",
       "unknown field `colour`, expected one of `id`, `visible`, `box`, `span`, `style`",
       "unknown field `colour`, expected one of `id`, `visible`, `box`, `span`, `style`",
       "unknown field `colour`, expected one of `id`, `visible`, `box`, `span`, `style`"},
  };
  // Success becomes "ok" and failure the bare reason. The completed text would add a position on
  // the stream and stop its column from matching the others.
  auto message = [](const auto& r) { return r ? std::string("ok") : r.error().message(); };
  for (const Case& c : cases) {
    EXPECT_EQ(message(stream(c.text, item_choice)), c.on_stream) << c.text;
    EXPECT_EQ(message(buffered(c.text, item_choice)), c.on_buffer) << c.text;
    EXPECT_EQ(message(tree(c.text, item_choice)), c.on_tree) << c.text;
  }
}

// Changing the tag key moves both the lookup and the name in the missing-field message. The
// renamed key is also kept from the selected record, or TextItem would refuse `kind` as an unknown
// field.
TEST(YamlTagged, OtherTagKey) {
  constexpr auto by_kind = item_choice.with_tag_key("kind");
  auto r = buffered("{kind: text, text: a}", by_kind);
  ASSERT_TRUE(r);
  EXPECT_EQ(outcome(buffered("{text: a}", by_kind)), "missing field `kind`");
}

// The forms are tried in the order of version_choice, number before text. A quoted '1.0' is no
// number and stays text; 1.2.3 does not parse as a number and falls through to text. The integer 3
// is accepted as the number 3.0.
TEST(YamlUntagged, FirstFormThatReads) {
  auto number = stream("1.0", version_choice);
  auto quoted = stream("'1.0'", version_choice);
  auto text = stream("1.2.3", version_choice);
  ASSERT_TRUE(number && quoted && text);
  EXPECT_EQ(std::get<double>(*number), 1.0);
  EXPECT_EQ(std::get<std::string>(*quoted), "1.0");
  EXPECT_EQ(std::get<std::string>(*text), "1.2.3");
  EXPECT_EQ(std::get<double>(*stream("3", version_choice)), 3.0);
  // None of these fits either form. The message names the choice as a whole and not the reason
  // each form gave.
  for (const char* bad : {"true", "[1]", "{a: 1}", "~"})
    EXPECT_EQ(outcome(buffered(bad, version_choice)), "data did not match any variant of untagged enum Version") << bad;
  // A tagged root has no enclosing node to place the refusal at.
  EXPECT_EQ(outcome(stream("!v 1", version_choice)), "untagged and internally tagged enums do not support enum input");
}
