// Where stream failures are placed: the completed text (path prefix and
// position of the node whose read from the text was under way) and the
// tracked path (the deepest node entered).
#include <gtest/gtest.h>

#include "mini_template.hpp"

using namespace mini;

// Reads broken templates on the stream and checks two separate answers: the text shown to a user
// and the tracked path. They differ wherever a reader works on a buffered copy, since the text
// then names the node that was being read from the stream, while the tracked path goes on to the
// node that was entered last.
TEST(YamlPaths, StreamFailures) {
  struct Case {
    const char* text;
    // The path prefix is left out at the root, and the position is left out when there is no node
    // at all, as for an empty document.
    const char* completed;
    // A single dot stands for the root.
    const char* tracked;
  };
  // An unknown key shows the split well: `headr` is reported with the prefix `sections`, the
  // mapping that holds it, but tracked as `sections.headr`. Positions count from 1, so in `
  // type: Flow` the value is at column 11. In sequence form the tag is not counted: `[flow, ~, ~,
  // [], extra]` has length 4 against the three keys of FlowBody. A body tag of 3 is an unknown
  // variant and not a position, because the stream compares it as text.
  const Case cases[] = {
      {"colour: red\nsections: {body: {type: flow}}\n",
       "unknown field `colour`, expected one of `version`, `name`, `styles`, `sections` at line 1 column 1", "colour"},
      {"name: x\n", "missing field `sections` at line 1 column 1", "."},
      {"", "missing field `sections`", "."},
      {"- a\n", "invalid type: sequence, expected struct Template at line 1 column 1", "."},
      {"styles:\n  title:\n    colour: red\n",
       "styles.title: unknown field `colour`, expected one of `fontSize`, `textAlign`, `opacity` at line 3 column 5",
       "styles.title.colour"},
      // A custom reader that reads a buffered copy: placed at the enclosing node.
      {"styles:\n  title:\n    fontSize: true\n",
       "styles.title: data did not match any variant of untagged enum PointsRepr at line 3 column 5",
       "styles.title.fontSize"},
      {"styles:\n  title: ~\n", "styles.title: invalid type: unit value, expected struct Style at line 2 column 10",
       "styles.title"},
      {"sections:\n  header:\n    repeat: Every\n  body: {type: flow}\n",
       "sections.header.repeat: unknown variant `Every`, expected one of `every_page`, `first_page`, "
       "`except_first_page`, `last_page` at line 3 column 13",
       "sections.header.repeat"},
      {"sections:\n  headr: {}\n",
       "sections: unknown field `headr`, expected one of `header`, `body`, `footer` at line 2 column 3",
       "sections.headr"},
      {"sections:\n  header: {}\n", "sections: missing field `body` at line 2 column 3", "sections"},
      {"sections: [a]\n", "sections: invalid type: sequence, expected struct Sections at line 1 column 11", "sections"},
      // Inside the body everything is buffered: placed at `sections`.
      {"sections:\n  body:\n    type: flow\n    gapp: 1\n",
       "sections: unknown field `gapp`, expected one of `box`, `gap`, `items` at line 2 column 3", "sections.body"},
      {"sections:\n  body:\n    type: flow\n    box: {x: 0, y: 0, w: 100}\n",
       "sections: missing field `h` at line 2 column 3", "sections.body"},
      {"sections:\n  body:\n    type: flow\n    items:\n      - {type: container, items: [{type: text, text: 5}]}\n",
       "sections: invalid type: integer `5`, expected a string at line 2 column 3", "sections.body"},
      {"sections:\n  body:\n    type: flow\n    items:\n",
       "sections: invalid type: unit value, expected a sequence at line 2 column 3", "sections.body"},
      {"sections:\n  body:\n    type: absolute\n    gap: 1\n",
       "sections: unknown field `gap`, expected `items` at line 2 column 3", "sections.body"},
      // The tag itself is read from the text.
      {"sections:\n  body:\n    type: Flow\n",
       "sections.body.type: unknown variant `Flow`, expected `flow` or `absolute` at line 3 column 11",
       "sections.body.type"},
      {"sections:\n  body: [flow, ~, ~, [], extra]\n",
       "sections: invalid length 4, expected 3 elements in sequence at line 2 column 3", "sections.body"},
      {"sections:\n  body: [3]\n",
       "sections.body[0]: unknown variant `3`, expected `flow` or `absolute` at line 2 column 10", "sections.body[0]"},
      {"sections:\n  body:\n    items: []\n", "sections.body: missing field `type` at line 3 column 5",
       "sections.body"},
      {"sections:\n  body: flow\n",
       "sections.body: invalid type: string \"flow\", expected internally tagged enum Body at line 2 column 9",
       "sections.body"},
      {"sections:\n  body: !flow {}\n",
       "sections.body: invalid type: enum, expected internally tagged enum Body at line 2 column 9", "sections.body"},
      // Band items: the tag on the stream, the rest buffered and placed at the list.
      {"sections:\n  header:\n    items:\n      - {type: text, text: a}\n      - {type: text, text: 5}\n"
       "  body: {type: flow}\n",
       "sections.header.items: invalid type: integer `5`, expected a string at line 4 column 7",
       "sections.header.items[1]"},
      {"sections:\n  header:\n    items:\n      - {type: 0, text: a}\n  body: {type: flow}\n",
       "sections.header.items[0].type: unknown variant `0`, expected one of `text`, `rect`, `container` at line 4 "
       "column 16",
       "sections.header.items[0].type"},
      {"sections:\n  header:\n    items: ~\n  body: {type: flow}\n",
       "sections.header.items: invalid type: unit value, expected a sequence at line 3 column 12",
       "sections.header.items"},
      // A local tag inside captured content is a failure inside the buffer,
      // placed as the others: keys, values and sequence-form elements alike.
      {"sections:\n  body:\n    type: flow\n    items:\n      - {type: text, style: {textAlign: !center ~}}\n",
       "sections: untagged and internally tagged enums do not support enum input at line 2 column 3", "sections.body"},
      {"sections:\n  body:\n    gap: !pt 5\n    type: flow\n",
       "sections: untagged and internally tagged enums do not support enum input at line 2 column 3", "sections.body"},
      {"sections:\n  body:\n    !k gap: 5\n    type: flow\n",
       "sections: untagged and internally tagged enums do not support enum input at line 2 column 3", "sections.body"},
      {"sections:\n  body: [flow, ~, !pt 5]\n",
       "sections: untagged and internally tagged enums do not support enum input at line 2 column 3", "sections.body"},
      {"sections:\n  header:\n    items:\n      - {type: text, style: {textAlign: !center ~}}\n"
       "  body: {type: flow}\n",
       "sections.header.items: untagged and internally tagged enums do not support enum input at line 4 column 7",
       "sections.header.items[0]"},
      {"version: !v 1\nsections: {body: {type: flow}}\n",
       "untagged and internally tagged enums do not support enum input at line 1 column 1", "version"},
      {"version: true\nsections: {body: {type: flow}}\n",
       "data did not match any variant of untagged enum Version at line 1 column 1", "version"},
  };
  for (const Case& c : cases) {
    auto r = stream(c.text, template_record);
    // Ends the test at the first row that reads successfully, since there would be no error to
    // inspect below.
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().text(), c.completed) << c.text;
    EXPECT_EQ(r.error().tracked_path(), c.tracked) << c.text;
  }
}

// Gathers in one template the forms that succeed close to those refused above. On the stream a key
// with nothing after it reads as an empty style or list, as for `a:` and the header's `items:`,
// although a written `~` is refused there. The tag `!right` works because named styles are read
// from the stream. The body's tag comes last, after its items.
TEST(YamlPaths, WholeTemplateReads) {
  auto r = stream(
      "version: '2'\nname: 2024\nstyles:\n  b: {textAlign: !right }\n  a:\nsections:\n  header:\n    items:\n"
      "  body:\n    items: [{type: 1, box: [0, 0, 10, 10]}, [text, ~, hi]]\n    type: flow\n  footer: ~\n",
      template_record);
  ASSERT_TRUE(r) << r.error().text();
  // The quotes keep the version as text, although 2 alone would read as a number.
  EXPECT_EQ(std::get<std::string>(*r->version), "2");
  // On the stream a plain 2024 is accepted as text; the same value for the text of a buffered item
  // is an error.
  EXPECT_EQ(r->name, "2024");
  ASSERT_EQ(r->styles.size(), 2u);
  // The map sorts by name, so `a` comes first although `b` is written before it.
  EXPECT_EQ(r->styles.begin()->first, "a");
  EXPECT_EQ(r->styles.at("b").text_align, Align::right);
  ASSERT_TRUE(r->sections.header);
  EXPECT_TRUE(r->sections.header->items.empty());
  // For an optional section, `~` means absent.
  EXPECT_FALSE(r->sections.footer);
  const auto& flow = std::get<FlowBody>(r->sections.body);
  ASSERT_EQ(flow.items.size(), 2u);
  // Items in the body are buffered, so `type: 1` selects rect by position. w is the third element
  // of the box.
  EXPECT_EQ(std::get<RectItem>(flow.items[0].kind).box.w, 10.0);
  // The sequence form gives the tag, then id as null, then text.
  EXPECT_EQ(std::get<TextItem>(flow.items[1].kind).text, "hi");
}

// Builds errors by hand to check how place() completes them. A new error has only its message;
// placing it adds the path as a prefix and the position as a suffix, and the tracked path falls
// back to the placed path when no other was recorded.
TEST(YamlPaths, ErrorCompletion) {
  y::Error e("missing field `x`");
  EXPECT_EQ(e.text(), "missing field `x`");
  EXPECT_FALSE(e.placed());
  // Line first, then column.
  e.place("page.margin", {3, 5});
  EXPECT_EQ(e.text(), "page.margin: missing field `x` at line 3 column 5");
  EXPECT_EQ(e.tracked_path(), "page.margin");
  y::Error root("boom");
  // An empty path means the root: the text gets no prefix and no colon, but the tracked path is
  // written as a dot.
  root.place("", {1, 1});
  EXPECT_EQ(root.text(), "boom at line 1 column 1");
  EXPECT_EQ(root.tracked_path(), ".");
}
