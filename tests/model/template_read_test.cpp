// The root, sections, bands, bodies, document metadata, defaults and named
// formats, read from whole template texts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/reading.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

using model::testing::Failure;
using model::testing::read_fails;
using model::testing::read_ok;

// Holds the one required root key. Tests put other root keys in front of it, and whatever they
// prepend must end in a newline, or `sections:` would run into the line before.
constexpr std::string_view minimal = "sections:\n  body:\n    type: flow\n";

// One refused text with the exact message and node path expected for it; `.` is the document root.
struct FailCase {
  std::string_view yaml;
  std::string_view message;
  std::string_view path;
};

// Compares message and path together, so a right message at the wrong node still fails. A mismatch
// doesn't stop the loop. Some callers join messages with `+`; those temporary strings live only
// until the end of the call expression, so the list has to be written inside the call, not stored
// first.
void expect_failures(std::initializer_list<FailCase> cases) {
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.yaml);
    EXPECT_EQ(read_fails(c.yaml), (Failure{std::string(c.message), std::string(c.path)}));
  }
}

TEST(TemplateRead, OnlySectionsGivesEveryDefault) {
  Template t = read_ok(minimal);
  EXPECT_FALSE(t.version);
  EXPECT_FALSE(t.name);
  EXPECT_EQ(t.document, DocumentMeta{});
  EXPECT_TRUE(t.page.is_default());
  EXPECT_TRUE(t.styles.empty());
  EXPECT_EQ(t.defaults, TemplateDefaults{});
  EXPECT_TRUE(t.formats.empty());
  EXPECT_FALSE(t.sections.header);
  EXPECT_FALSE(t.sections.footer);
  ASSERT_EQ(t.sections.body.kind(), BodyKind::flow);
  EXPECT_EQ(std::get<FlowBody>(t.sections.body.value), FlowBody{});
}

TEST(TemplateRead, RootAndSectionsFailures) {
  const std::string root_keys =
      "expected one of `version`, `name`, `document`, `page`, `styles`, `defaults`, `formats`, `sections`";
  // `sections:` with nothing after it reads as an empty struct and fails on the missing `body`,
  // while `sections: ~` is null and fails on its type. For the misspelt `Sections`, the unknown
  // key is reported and not the absence of `sections`.
  expect_failures({
      {"name: x\n", "missing field `sections`", "."},
      {"---\n", "missing field `sections`", "."},
      {"- a\n", "invalid type: sequence, expected struct Template", "."},
      {"sections:\n", "missing field `body`", "sections"},
      {"sections: ~\n", "invalid type: unit value, expected struct Sections", "sections"},
      {"sections: [a]\n", "invalid type: sequence, expected struct Sections", "sections"},
      {"Sections: {}\n", "unknown field `Sections`, " + root_keys, "Sections"},
      {"sections:\n  headr: {}\n", "unknown field `headr`, expected one of `header`, `body`, `footer`",
       "sections.headr"},
  });
}

// Having a default lets a key be left out, not be null. The message follows the field: `a map` for
// `styles` and `formats`, a struct name for the others.
TEST(TemplateRead, DefaultedRootKeysRefuseNull) {
  expect_failures({
      {"styles: ~\nsections: {body: {type: flow}}\n", "invalid type: unit value, expected a map", "styles"},
      {"formats: ~\nsections: {body: {type: flow}}\n", "invalid type: unit value, expected a map", "formats"},
      {"document: ~\nsections: {body: {type: flow}}\n", "invalid type: unit value, expected struct DocumentMeta",
       "document"},
      {"page: ~\nsections: {body: {type: flow}}\n", "invalid type: unit value, expected struct PageSpec", "page"},
      {"defaults: ~\nsections: {body: {type: flow}}\n",
       "invalid type: unit value, expected struct TemplateDefaults", "defaults"},
  });
  // A key followed by nothing is an empty value, not null.
  Template t = read_ok("styles:\nformats:\ndocument:\ndefaults:\nsections: {body: {type: flow}}\n");
  EXPECT_TRUE(t.styles.empty());
  EXPECT_TRUE(t.formats.empty());
}

TEST(TemplateRead, VersionIsNumberOrText) {
  struct Case {
    std::string_view written;
    Version expected;
  };
  // The way the scalar is written decides the alternative. A bare `3` becomes a number, quotes
  // force text, so `'3'` stays a string, and a bare scalar that is no number, such as `1.2.3`,
  // falls back to text.
  for (const Case& c : {Case{"3", 3.0}, Case{"1.5", 1.5}, Case{"'3'", std::string("3")},
                        Case{"beta", std::string("beta")}, Case{"1.2.3", std::string("1.2.3")},
                        Case{"\"1.0\"", std::string("1.0")}}) {
    SCOPED_TRACE(c.written);
    Template t = read_ok("version: " + std::string(c.written) + "\n" + std::string(minimal));
    EXPECT_EQ(t.version, c.expected);
  }
  // Null equals leaving the key out, unlike the defaulted root keys, which refuse it. A boolean or
  // a list fits neither alternative.
  EXPECT_FALSE(read_ok("version: ~\n" + std::string(minimal)).version);
  expect_failures({
      {"version: true\nsections: {body: {type: flow}}\n", "data did not match any variant of untagged enum Version",
       "version"},
      {"version: [1]\nsections: {body: {type: flow}}\n", "data did not match any variant of untagged enum Version",
       "version"},
  });
}

TEST(TemplateRead, NameTakesAnyScalarAsText) {
  EXPECT_EQ(read_ok("name: 2024\n" + std::string(minimal)).name, "2024");
  EXPECT_FALSE(read_ok("name:\n" + std::string(minimal)).name);
}

TEST(TemplateRead, Bands) {
  // A band is optional, so null and an empty value both leave it absent. `header: {}` below
  // differs: it gives a band that is present with default fields.
  for (std::string_view absent : {"  header: ~\n", "  header:\n"}) {
    Template t = read_ok("sections:\n" + std::string(absent) + "  body: {type: flow}\n");
    EXPECT_FALSE(t.sections.header) << absent;
  }
  Template t = read_ok(
      "sections:\n  header: {}\n  body: {type: flow}\n"
      "  footer:\n    repeat: last_page\n    height: 12\n    items:\n");
  ASSERT_TRUE(t.sections.header);
  EXPECT_EQ(*t.sections.header, Band{});
  ASSERT_TRUE(t.sections.footer);
  EXPECT_EQ(t.sections.footer->repeat, Repeat::last_page);
  EXPECT_EQ(t.sections.footer->height, 12.0);
  EXPECT_TRUE(t.sections.footer->items.empty());

  // Variant names match by exact case, and the scalar `1` is also tried as a name, so it fails as
  // an unknown variant and not as a wrong type. `height` takes a bare number, without a unit.
  expect_failures({
      {"sections:\n  header: {repeat: Every_Page}\n  body: {type: flow}\n",
       "unknown variant `Every_Page`, expected one of `every_page`, `first_page`, `except_first_page`, `last_page`",
       "sections.header.repeat"},
      {"sections:\n  footer: {repeat: 1}\n  body: {type: flow}\n",
       "unknown variant `1`, expected one of `every_page`, `first_page`, `except_first_page`, `last_page`",
       "sections.footer.repeat"},
      {"sections:\n  footer: {height: 20mm}\n  body: {type: flow}\n",
       "invalid type: string \"20mm\", expected f64", "sections.footer.height"},
      {"sections:\n  header: {items: ~}\n  body: {type: flow}\n", "invalid type: unit value, expected a sequence",
       "sections.header.items"},
      {"sections:\n  header: {items: {}}\n  body: {type: flow}\n", "invalid type: map, expected a sequence",
       "sections.header.items"},
      {"sections:\n  header: [a]\n  body: {type: flow}\n", "invalid type: sequence, expected struct Band",
       "sections.header"},
      {"sections:\n  header: {repeat: every_page, rows: 1}\n  body: {type: flow}\n",
       "unknown field `rows`, expected one of `repeat`, `height`, `items`", "sections.header.rows"},
  });
}

TEST(TemplateRead, Bodies) {
  struct Case {
    std::string_view body;
    Body expected;
  };
  // A body is a mapping, where `type` can stand anywhere, or a sequence, where the type comes
  // first and fields follow by position. FlowBody lists box, gap, items, so `{gap: 4, type: flow}`
  // expects no box, a gap of 4 pt and no items.
  const Case cases[] = {
      {"{type: flow}", Body{FlowBody{}}},
      {"{type: absolute}", Body{AbsoluteBody{}}},
      {"[flow]", Body{FlowBody{}}},
      {"[absolute, []]", Body{AbsoluteBody{}}},
      {"{type: flow, gap: ~, box: ~}", Body{FlowBody{}}},
      {"{gap: 4, type: flow}", Body{FlowBody{std::nullopt, geometry::Length::pt(4), {}}}},
      {"{type: flow, box: {x: 1, y: 2, w: 3, h: 4}}",
       Body{FlowBody{geometry::BoxSpec{geometry::Length::pt(1), geometry::Length::pt(2),
                                                  geometry::Length::pt(3), geometry::Length::pt(4)},
                     std::nullopt,
                     {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read_ok("sections:\n  body: " + std::string(c.body) + "\n").sections.body, c.expected);
  }
}

// Failures in `type` have the path `sections.body.type`; the others here stop at `sections.body`,
// even for a bad text inside an item. In the sequence form the length leaves out the type: `[flow,
// ~, ~, [], 4]` has four values after it for three fields, hence `invalid length 4`. An item text
// of `2024` isn't converted to a string, although a document title is.
TEST(TemplateRead, BodyFailuresAreRecordedAtTheBody) {
  const auto body = [](std::string_view b) { return "sections:\n  body: " + std::string(b) + "\n"; };
  struct Case {
    std::string_view body;
    std::string_view message;
    std::string_view path;
  };
  const Case cases[] = {
      {"{type: flow, gapp: 1}", "unknown field `gapp`, expected one of `box`, `gap`, `items`", "sections.body"},
      {"{type: absolute, gap: 1}", "unknown field `gap`, expected `items`", "sections.body"},
      {"{type: absolute, x: 1}", "unknown field `x`, expected `items`", "sections.body"},
      {"{type: Flow}", "unknown variant `Flow`, expected `flow` or `absolute`", "sections.body.type"},
      {"{type: 0}", "unknown variant `0`, expected `flow` or `absolute`", "sections.body.type"},
      {"{type: [flow]}", "invalid type: sequence, expected variant identifier", "sections.body.type"},
      {"{items: []}", "missing field `type`", "sections.body"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Body", "sections.body"},
      {"~", "invalid type: unit value, expected internally tagged enum Body", "sections.body"},
      {"{type: flow, items: ~}", "invalid type: unit value, expected a sequence", "sections.body"},
      {"{type: absolute, items: ~}", "invalid type: unit value, expected a sequence", "sections.body"},
      {"{type: flow, items: }", "invalid type: unit value, expected a sequence", "sections.body"},
      {"{type: flow, box: {x: 0, y: 0, w: 10}}", "missing field `h`", "sections.body"},
      {"[flow, ~, ~, [], 4]", "invalid length 4, expected 3 elements in sequence", "sections.body"},
      {"[absolute, [], x]", "invalid length 2, expected 1 element in sequence", "sections.body"},
      {"{type: flow, items: [{type: text, text: 2024}]}", "invalid type: integer `2024`, expected a string",
       "sections.body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read_fails(body(c.body)), (Failure{std::string(c.message), std::string(c.path)}));
  }
}

TEST(TemplateRead, BufferedFailuresArePlacedAtTheEnclosingNode) {
  // Inside the body: the sections mapping; inside a band item: the band's list.
  auto body = platform::yaml::from_text("sections:\n  body:\n    type: flow\n    gapp: 1\n", read_template);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().text(),
            "sections: unknown field `gapp`, expected one of `box`, `gap`, `items` at line 2 column 3");
  auto band = platform::yaml::from_text("sections:\n  header:\n    items:\n      - {type: rect}\n  body: {type: flow}\n", read_template);
  ASSERT_FALSE(band);
  EXPECT_EQ(band.error().tracked_path(), "sections.header.items[0]");
  EXPECT_EQ(band.error().text(), "sections.header.items: missing field `box` at line 4 column 7");
}

TEST(TemplateRead, ItemLists) {
  Template body_only = read_ok("sections:\n  body: {type: absolute, items: [{type: page_break}]}\n");
  std::vector<SectionItems> lists = body_only.sections.item_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].path, "sections.body.items");
  EXPECT_EQ(lists[0].items.size(), 1u);

  // The footer is written first, yet the lists come out as header, body, footer. A band that is
  // present without items still gives an entry, with an empty list, so the count is three.
  Template all = read_ok(
      "sections:\n  footer: {items: [{type: page_number}, {type: page_number}]}\n  header: {}\n"
      "  body: {type: flow}\n");
  lists = all.sections.item_lists();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].path, "sections.header.items");
  EXPECT_TRUE(lists[0].items.empty());
  EXPECT_EQ(lists[1].path, "sections.body.items");
  EXPECT_EQ(lists[2].path, "sections.footer.items");
  EXPECT_EQ(lists[2].items.size(), 2u);
}

TEST(TemplateRead, DocumentMeta) {
  // Scalars become text in single fields and in lists alike, with `2024`, `1` and `true` keeping
  // their spelling. `authors:` with nothing after it is an empty list, although `authors: ~` is
  // refused below.
  Template t = read_ok(
      "document:\n  title: 2024\n  description: ~\n  keywords: [a, 1, true]\n  language: en-US\n  authors:\n" +
      std::string(minimal));
  EXPECT_EQ(t.document, (DocumentMeta{"2024", std::nullopt, {"a", "1", "true"}, "en-US", {}}));

  const std::string with = std::string(minimal);
  // List elements get an index in the path: in `[a, [b]]` the nested list is the second element,
  // so it fails at `document.keywords[1]`.
  expect_failures({
      {"document: [a]\nsections: {body: {type: flow}}\n", "invalid type: sequence, expected struct DocumentMeta",
       "document"},
      {"document: {subject: x}\nsections: {body: {type: flow}}\n",
       "unknown field `subject`, expected one of `title`, `description`, `keywords`, `language`, `authors`",
       "document.subject"},
      {"document: {keywords: x}\nsections: {body: {type: flow}}\n", "invalid type: string \"x\", expected a sequence",
       "document.keywords"},
      {"document: {authors: ~}\nsections: {body: {type: flow}}\n", "invalid type: unit value, expected a sequence",
       "document.authors"},
      {"document: {keywords: [a, [b]]}\nsections: {body: {type: flow}}\n",
       "invalid type: sequence, expected a string", "document.keywords[1]"},
      {"document: {title: {a: 1}}\nsections: {body: {type: flow}}\n", "invalid type: map, expected a string",
       "document.title"},
  });
}

TEST(TemplateRead, Defaults) {
  Template t = read_ok("defaults: {locale: en-US, currency: USD}\n" + std::string(minimal));
  EXPECT_EQ(t.defaults, (TemplateDefaults{"en-US", "USD", std::nullopt, std::nullopt}));

  t = read_ok(
      "defaults:\n  style: {}\n  formats:\n    date: long\n    datetime: {pattern: \"yyyy/MM/dd HH:mm\"}\n"
      "    number: {pattern: \"#,##0\"}\n    currency: ~\n" +
      std::string(minimal));
  // `style: {}` gives a style that is present with default values; an unset optional wouldn't
  // compare equal to Style{}.
  EXPECT_EQ(t.defaults.style, style::Style{});
  ASSERT_TRUE(t.defaults.formats);
  // A plain string is kept as a name. This template declares no format called `long` and is still
  // accepted, so reading doesn't look names up. A mapping with `pattern` becomes an InlineFormat.
  EXPECT_EQ(t.defaults.formats->date, FormatRef{std::string("long")});
  EXPECT_EQ(t.defaults.formats->datetime, FormatRef{InlineFormat{"yyyy/MM/dd HH:mm"}});
  EXPECT_EQ(t.defaults.formats->number, FormatRef{InlineFormat{"#,##0"}});
  EXPECT_FALSE(t.defaults.formats->currency);

  // The five misfits below share this one text, whatever the cause. The path ends at the format
  // key, so a number given as `pattern` is reported at `defaults.formats.date`, not one step
  // deeper.
  const std::string no_match = "data did not match any variant of untagged enum FormatRef";
  expect_failures({
      {"defaults: {formats: {number: 2}}\nsections: {body: {type: flow}}\n", no_match, "defaults.formats.number"},
      {"defaults: {formats: {date: [long]}}\nsections: {body: {type: flow}}\n", no_match, "defaults.formats.date"},
      {"defaults: {formats: {date: {}}}\nsections: {body: {type: flow}}\n", no_match, "defaults.formats.date"},
      {"defaults: {formats: {date: {pattern: x, label: y}}}\nsections: {body: {type: flow}}\n", no_match,
       "defaults.formats.date"},
      {"defaults: {formats: {date: {pattern: 5}}}\nsections: {body: {type: flow}}\n", no_match,
       "defaults.formats.date"},
      {"defaults: {formats: {text: long}}\nsections: {body: {type: flow}}\n",
       "unknown field `text`, expected one of `date`, `datetime`, `number`, `currency`, `percentage`, `quantity`",
       "defaults.formats.text"},
      {"defaults: {lang: ja}\nsections: {body: {type: flow}}\n",
       "unknown field `lang`, expected one of `locale`, `currency`, `style`, `formats`", "defaults.lang"},
  });
}

TEST(TemplateRead, NamedFormats) {
  Template t = read_ok(
      "formats:\n  z: {type: datetime, pattern: HH}\n  invoiceDate: {type: date, pattern: \"yyyy年M月d日\"}\n" +
      std::string(minimal));
  ASSERT_EQ(t.formats.size(), 2u);
  // `invoiceDate` comes first although it is written after `z`: the map is ordered by key, not by
  // position in the text.
  EXPECT_EQ(t.formats.begin()->first, "invoiceDate");
  EXPECT_EQ(t.formats.at("invoiceDate"), (NamedFormat{NamedFormatKind::date, "yyyy年M月d日"}));
  EXPECT_EQ(t.formats.at("z").type, NamedFormatKind::datetime);

  // Unlike the references under `defaults`, a named format is a struct with two required fields,
  // so its failures are specific: a bad `type` gets its own path, and a missing field is placed at
  // the format's name.
  expect_failures({
      {"formats: {invoiceDate: {type: number, pattern: x}}\nsections: {body: {type: flow}}\n",
       "unknown variant `number`, expected `date` or `datetime`", "formats.invoiceDate.type"},
      {"formats: {invoiceDate: {type: date}}\nsections: {body: {type: flow}}\n", "missing field `pattern`",
       "formats.invoiceDate"},
      {"formats: {invoiceDate: {pattern: x}}\nsections: {body: {type: flow}}\n", "missing field `type`",
       "formats.invoiceDate"},
      {"formats: {invoiceDate: x}\nsections: {body: {type: flow}}\n",
       "invalid type: string \"x\", expected struct NamedFormat", "formats.invoiceDate"},
  });
}

}  // namespace
}  // namespace vornask::model
