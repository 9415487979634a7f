// The style readers on YAML text: named styles are read on the stream,
// inline styles from buffered content.
#include <gtest/gtest.h>

#include <string>

#include "style/line_style.hpp"
#include "style/style.hpp"
#include "support/yaml_read.hpp"
#include "style/readers.hpp"

namespace {

using namespace vornask;
using geometry::Length;
using style::Style;
using vornask::testing::message_of;
using vornask::testing::Path;
using vornask::testing::read_yaml;

// Tests whose outcome is the same on both paths loop over this array; where the paths differ, they
// name one path or give two texts in a Case.
constexpr Path kBoth[] = {Path::stream, Path::buffer};

// A failed read is recorded and an empty Style returned, so the caller's remaining checks still
// run. An ASSERT macro could not be used here, because it returns without a value.
Style read_ok(std::string_view text, Path path) {
  auto got = read_yaml(text, &style::read_style, path);
  EXPECT_TRUE(got.has_value()) << text << " on " << path_name(path) << ": " << message_of(got);
  return got.value_or(Style{});
}


// A case whose outcome may differ between the paths: an empty text means
// the value is read.
struct Case {
  std::string yaml;
  std::string stream;
  std::string buffer;
};

// Runs each case on both paths and compares the full message. Since an empty text stands for
// success, a case cannot ask for an error with an empty message.
void expect_cases(std::span<const Case> cases) {
  for (const auto& c : cases) {
    for (Path path : kBoth) {
      const std::string& want = path == Path::stream ? c.stream : c.buffer;
      auto got = read_yaml(c.yaml, &style::read_style, path);
      if (want.empty()) {
        EXPECT_TRUE(got.has_value()) << c.yaml << " on " << path_name(path) << ": " << message_of(got);
      } else {
        EXPECT_EQ(message_of(got), want) << c.yaml << " on " << path_name(path);
      }
    }
  }
}

// The unknown-field message lists the keys in this order and is compared as a whole, so adding or
// moving a key in the reader means changing this text too. It names 24 keys, the same number as
// the sequence length in the Refusals test.
const std::string kAllKeys =
    "one of `fontSize`, `fontFamily`, `lineHeight`, `color`, `textAlign`, `verticalAlign`, `lineBreak`, "
    "`textSpacingTrim`, `hangingPunctuation`, `backgroundColor`, `borderWidth`, `borderColor`, `borderStyle`, "
    "`borderRadius`, `textOverflow`, `fontWeight`, `fontStyle`, `letterSpacing`, `overflow`, `textDecoration`, "
    "`opacity`, `writingMode`, `textOrientation`, `textCombineUpright`";

TEST(ReadStyle, RecordOnBothPaths) {
  for (Path path : kBoth) {
    EXPECT_TRUE(read_ok("{}", path).is_empty());
    // A bare number is a length in pt. Numbers are taken as written with no range check, so
    // opacity 5 and line height -1 come through unchanged. The color is quoted because a plain `#`
    // after a space would start a YAML comment.
    const Style s = read_ok("{fontSize: 12, color: '#FFAA00', backgroundColor: red, opacity: 5, lineHeight: -1, "
                            "letterSpacing: 0.1em, fontFamily: 'Noto Serif', fontWeight: bold, textAlign: center}",
                            path);
    EXPECT_EQ(s.font_size, Length::pt(12));
    EXPECT_EQ(s.color, "#FFAA00");
    EXPECT_EQ(s.background_color, "red");
    EXPECT_EQ(s.opacity, 5.0);
    EXPECT_EQ(s.line_height, -1.0);
    EXPECT_EQ(s.letter_spacing, Length::em(0.1));
    EXPECT_EQ(s.font_family, "Noto Serif");
    EXPECT_EQ(s.font_weight, style::FontWeight::bold);
    EXPECT_EQ(s.text_align, style::TextAlign::center);
    EXPECT_EQ(read_ok("{letterSpacing: -0.5}", path).letter_spacing, Length::pt(-0.5));
    // A null, whether written as `~`, as `null` or as a missing value, leaves the field unset
    // instead of failing.
    EXPECT_TRUE(read_ok("{fontSize: ~, color: null, textAlign: }", path).is_empty());
    // An integer and a float of equal value give equal styles, but lengths keep their unit: 10mm
    // and 1cm are the same distance and still compare unequal.
    EXPECT_TRUE(read_ok("{fontSize: 10}", path).eq(read_ok("{fontSize: 10.0}", path)));
    EXPECT_FALSE(read_ok("{fontSize: 10mm}", path).eq(read_ok("{fontSize: 1cm}", path)));
  }
  // Text keys: any scalar's text on the stream, strings only in buffered content.
  EXPECT_EQ(read_ok("{fontFamily: 123}", Path::stream).font_family, "123");
  EXPECT_EQ(read_ok("{color: true}", Path::stream).color, "true");
  // An empty document reads as an empty style on the stream, whereas buffered content sees a null
  // there and refuses it, as the Refusals test shows.
  EXPECT_TRUE(read_ok("", Path::stream).is_empty());
  // Buffered content also accepts a sequence, whose elements fill the fields in the order of
  // kAllKeys: 12 is fontSize and Mincho is fontFamily. Fields past the end of the sequence stay
  // unset.
  const Style positional = read_ok("[12, Mincho]", Path::buffer);
  EXPECT_EQ(positional.font_size, Length::pt(12));
  EXPECT_EQ(positional.font_family, "Mincho");
  EXPECT_FALSE(positional.line_height.has_value());
}

TEST(ReadStyle, Refusals) {
  // Two leading values and 23 nulls make 25 elements, one more than the style has fields. The
  // nulls themselves would be accepted, so the length is what fails.
  std::string seq25 = "[12, Mincho";
  for (int i = 2; i < 25; ++i) seq25 += ", ~";
  seq25 += "]";
  // A percentage is recognised as a length and then refused for this key by its own message, while
  // a boolean matches no form of length at all.
  const std::string letter = "letterSpacing does not take `%`; use pt, mm/cm/in, or em/rem";
  // Key names are case-sensitive, so `FontSize` is unknown. An explicit `~` for the whole style
  // fails on both paths, unlike null for a single key. A quoted number such as '1.4' remains a
  // string and is not converted for lineHeight.
  const Case cases[] = {
      {"{FontSize: 1}", "unknown field `FontSize`, expected " + kAllKeys, "unknown field `FontSize`, expected " + kAllKeys},
      {"~", "invalid type: unit value, expected struct Style", "invalid type: unit value, expected struct Style"},
      {"", "", "invalid type: unit value, expected struct Style"},
      {"bold", "invalid type: string \"bold\", expected struct Style",
       "invalid type: string \"bold\", expected struct Style"},
      {"[12, Mincho]", "invalid type: sequence, expected struct Style", ""},
      {seq25, "invalid type: sequence, expected struct Style", "invalid length 25, expected 24 elements in sequence"},
      {"{fontFamily: 123}", "", "invalid type: integer `123`, expected a string"},
      {"{color: true}", "", "invalid type: boolean `true`, expected a string"},
      {"{color: [red]}", "invalid type: sequence, expected a string", "invalid type: sequence, expected a string"},
      {"{letterSpacing: 10%}", letter, letter},
      {"{letterSpacing: true}", "data did not match any variant of untagged enum LengthRepr",
       "data did not match any variant of untagged enum LengthRepr"},
      {"{lineHeight: '1.4'}", "invalid type: string \"1.4\", expected f64", "invalid type: string \"1.4\", expected f64"},
      {"{opacity: []}", "invalid type: sequence, expected f64", "invalid type: sequence, expected f64"},
  };
  expect_cases(cases);
}

TEST(ReadStyle, KeywordPaths) {
  // Each keyword error repeats the list of accepted words, so this tail follows the variants of
  // textAlign and their order.
  const std::string align = "`, expected one of `left`, `center`, `right`";
  // On the stream a map cannot name a keyword; that path expects either a plain scalar or a YAML
  // tag.
  const std::string map_tag = "invalid type: map, expected a YAML tag starting with '!'";
  // YAML drops the spaces around a plain scalar but keeps them inside quotes, so ` left` fails
  // while the unquoted form passes. The stream matches the scalar's source text, which is why
  // `TRUE` keeps its capitals there; buffered content has already turned it into a boolean.
  // Buffered content also takes a map with exactly one key, the keyword, and a null value. In rows
  // with a tag the empty buffer text is not compared and does not mean success.
  const Case cases[] = {
      {"{textAlign: Left}", "unknown variant `Left" + align, "unknown variant `Left" + align},
      {"{textAlign: \" left\"}", "unknown variant ` left" + align, "unknown variant ` left" + align},
      {"{textAlign:   left   }", "", ""},
      {"{textAlign: 'left'}", "", ""},
      {"{textAlign: 1}", "unknown variant `1" + align, "invalid type: integer `1`, expected string or map"},
      {"{textAlign: true}", "unknown variant `true" + align, "invalid type: boolean `true`, expected string or map"},
      {"{textAlign: TRUE}", "unknown variant `TRUE" + align, "invalid type: boolean `true`, expected string or map"},
      {"{textAlign: 'null'}", "unknown variant `null" + align, "unknown variant `null" + align},
      {"{textAlign: {center: null}}", map_tag, ""},
      {"{textAlign: {center: 5}}", map_tag, "invalid type: integer `5`, expected unit"},
      {"{textAlign: {Center: ~}}", map_tag, "unknown variant `Center" + align},
      {"{textAlign: {}}", map_tag, "invalid value: map, expected map with a single key"},
      {"{textAlign: [left]}", "invalid type: sequence, expected a YAML tag starting with '!'",
       "invalid type: sequence, expected string or map"},
      {"{textAlign: !center }", "", ""},
      {"{textAlign: !center x}", "invalid value: string \"x\", expected null", ""},
      {"{textAlign: !justify }", "unknown variant `justify" + align, ""},
      {"{lineBreak: auto}", "unknown variant `auto`, expected one of `normal`, `strict`, `loose`, `anywhere`",
       "unknown variant `auto`, expected one of `normal`, `strict`, `loose`, `anywhere`"},
      {"{fontWeight: 700}", "unknown variant `700`, expected `normal` or `bold`",
       "invalid type: integer `700`, expected string or map"},
      {"{fontWeight: Bold}", "unknown variant `Bold`, expected `normal` or `bold`",
       "unknown variant `Bold`, expected `normal` or `bold`"},
      {"{fontStyle: oblique}", "unknown variant `oblique`, expected `normal` or `italic`",
       "unknown variant `oblique`, expected `normal` or `italic`"},
      {"{textOverflow: hidden}", "unknown variant `hidden`, expected one of `visible`, `shrink`, `ellipsis`, `clip`",
       "unknown variant `hidden`, expected one of `visible`, `shrink`, `ellipsis`, `clip`"},
      {"{overflow: clip}", "unknown variant `clip`, expected `visible` or `hidden`",
       "unknown variant `clip`, expected `visible` or `hidden`"},
      {"{overflow: ''}", "unknown variant ``, expected `visible` or `hidden`",
       "unknown variant ``, expected `visible` or `hidden`"},
      {"{writingMode: Vertical_rl}", "unknown variant `Vertical_rl`, expected `horizontal_tb` or `vertical_rl`",
       "unknown variant `Vertical_rl`, expected `horizontal_tb` or `vertical_rl`"},
      {"{textOrientation: sideways}", "unknown variant `sideways`, expected `mixed` or `upright`",
       "unknown variant `sideways`, expected `mixed` or `upright`"},
  };
  // Tags never reach buffered content; those rows are checked on the stream only.
  for (const auto& c : cases) {
    // The search covers the whole YAML text, so a `!` inside a quoted value would also keep a row
    // off the buffered path.
    if (c.yaml.find('!') != std::string::npos) {
      auto got = read_yaml(c.yaml, &style::read_style, Path::stream);
      // EXPECT_TRUE expands to a complete if/else of its own, so the `else` below pairs with this
      // `if` even without braces.
      if (c.stream.empty()) EXPECT_TRUE(got.has_value()) << c.yaml << ": " << message_of(got);
      else EXPECT_EQ(message_of(got), c.stream) << c.yaml;
    } else {
      // Wraps the single case in a span of length one to reuse the check on both paths.
      expect_cases(std::span(&c, 1));
    }
  }
  // Here `none` is a real value of the enum, so the field is set, which differs from leaving the
  // key out.
  EXPECT_EQ(read_ok("{hangingPunctuation: none}", Path::buffer).hanging_punctuation,
            style::HangingPunctuation::none);
  // The word `normal` is accepted by both keys, and each maps it to its own enum.
  EXPECT_EQ(read_ok("{textSpacingTrim: normal, lineBreak: normal}", Path::stream).text_spacing_trim,
            style::TextSpacingTrim::normal);
  EXPECT_EQ(read_ok("{textAlign: !center }", Path::stream).text_align, style::TextAlign::center);
  EXPECT_EQ(read_ok("{fontWeight: {bold: null}}", Path::buffer).font_weight, style::FontWeight::bold);
  // An alias is resolved before the keyword is matched, so `*c` reads as the anchored text
  // `center`, the same text that the color takes.
  EXPECT_EQ(read_ok("{color: &c center, textAlign: *c}", Path::stream).text_align, style::TextAlign::center);
}

TEST(ReadStyle, TextDecoration) {
  using style::TextDecoration;
  // The first flag is underline and the second line_through. The words may come in either order,
  // and they are split and trimmed at whitespace, including a tab and the ideographic space
  // U+3000. `none` gives a set value with both flags false.
  const std::pair<std::string, TextDecoration> accepted[] = {
      {"{textDecoration: none}", {}},
      {"{textDecoration: ' none '}", {}},
      {"{textDecoration: line_through underline}", {true, true}},
      {"{textDecoration: \"underline\\tline_through\"}", {true, true}},
      {"{textDecoration: \"\u3000underline\u3000\"}", {true, false}},
  };
  for (Path path : kBoth) {
    for (const auto& [text, want] : accepted) EXPECT_EQ(read_ok(text, path).text_decoration, want) << text;
    // A missing value leaves the field unset, in contrast to `none`, which sets it.
    EXPECT_FALSE(read_ok("{textDecoration: }", path).text_decoration.has_value());
  }
  const std::string tail = ", expected `none`, `underline`, `line_through`, or `underline line_through`";
  // `none` cannot be combined with another word, a repeated word is refused, and a value that is
  // empty or just spaces is not taken as `none`. The message quotes the text as written, before
  // trimming. For the plain 5, the stream reports the string "5" and buffered content the integer.
  const Case cases[] = {
      {"{textDecoration: none underline}", "invalid value: string \"none underline\"" + tail,
       "invalid value: string \"none underline\"" + tail},
      {"{textDecoration: underline underline}", "invalid value: string \"underline underline\"" + tail,
       "invalid value: string \"underline underline\"" + tail},
      {"{textDecoration: NONE}", "invalid value: string \"NONE\"" + tail, "invalid value: string \"NONE\"" + tail},
      {"{textDecoration: ''}", "invalid value: string \"\"" + tail, "invalid value: string \"\"" + tail},
      {"{textDecoration: '   '}", "invalid value: string \"   \"" + tail, "invalid value: string \"   \"" + tail},
      {"{textDecoration: 5}", "invalid value: string \"5\"" + tail, "invalid type: integer `5`" + tail},
      {"{textDecoration: [underline, line_through]}", "invalid type: sequence" + tail, "invalid type: sequence" + tail},
  };
  expect_cases(cases);
}

TEST(ReadStyle, Borders) {
  using namespace vornask::style;
  for (Path path : kBoth) {
    EXPECT_EQ(read_ok("{borderWidth: 2}", path).border_width, BorderWidth{BorderWidth::uniform(2)});
    EXPECT_EQ(read_ok("{borderWidth: 2.0}", path).border_width->sides(), (std::array<double, 4>{2, 2, 2, 2}));
    // Negative zero passes the check for negative widths and compares equal to a uniform width of
    // 0.
    EXPECT_EQ(read_ok("{borderWidth: -0.0}", path).border_width, BorderWidth{BorderWidth::uniform(0)});
    // Sides are returned in the order top, right, bottom, left, and a side that is not given has
    // width 0. An empty map is accepted too and yields four zeros.
    EXPECT_EQ(read_ok("{borderWidth: {top: 1, left: 0.5}}", path).border_width->sides(),
              (std::array<double, 4>{1, 0, 0, 0.5}));
    EXPECT_EQ(read_ok("{borderWidth: {}}", path).border_width->sides(), (std::array<double, 4>{0, 0, 0, 0}));
    // Equality looks at how the width was given, not just at the four resulting sides: a uniform 1
    // and a map with 1 on each side are different values.
    EXPECT_NE(read_ok("{borderWidth: 1}", path).border_width,
              read_ok("{borderWidth: {top: 1, right: 1, bottom: 1, left: 1}}", path).border_width);
    EXPECT_FALSE(read_ok("{borderWidth: null, borderColor: , borderStyle: ~}", path).border_width.has_value());
    // The color text is not checked by the reader, so even an empty string is stored. Quotes
    // matter for digits: '12' is a string and is accepted, while a bare 12 is refused in the cases
    // below.
    EXPECT_EQ(read_ok("{borderColor: ''}", path).border_color, BorderColor{BorderColor::uniform("")});
    EXPECT_EQ(read_ok("{borderColor: '12'}", path).border_color, BorderColor{BorderColor::uniform("12")});
    // A side without a color stays empty, so it can be told apart from a side whose color is an
    // empty string.
    EXPECT_EQ(read_ok("{borderColor: {left: '#00ff00'}}", path).border_color->sides(),
              (std::array<std::optional<std::string>, 4>{std::nullopt, std::nullopt, std::nullopt, "#00ff00"}));
    EXPECT_EQ(read_ok("{borderStyle: dashed}", path).border_style, BorderStyle{BorderStyle::uniform(BorderStyleKind::dashed)});
    // Sides that are not given fall back to solid, not to an empty value as colors do.
    EXPECT_EQ(read_ok("{borderStyle: {top: dotted}}", path).border_style->sides(),
              (std::array<BorderStyleKind, 4>{BorderStyleKind::dotted, BorderStyleKind::solid, BorderStyleKind::solid,
                                              BorderStyleKind::solid}));
  }
  // Within a side, null is not treated as unset on the stream. The scalar's source text is taken:
  // `null` becomes the string "null" and a missing value becomes "", while bottom, which is not
  // mentioned, stays empty.
  EXPECT_EQ(read_ok("{borderColor: {top: 5, left: null, right: }}", Path::stream).border_color->sides(),
            (std::array<std::optional<std::string>, 4>{"5", "", std::nullopt, "null"}));
  // The map form of a keyword, seen above for textAlign, works for a single side in buffered
  // content as well.
  EXPECT_EQ(read_ok("{borderStyle: {top: {dashed: null}}}", Path::buffer).border_style->sides()[0], BorderStyleKind::dashed);

  // A negative width has its own message, shared by the uniform form and the map form.
  const std::string negative = "border width must not be negative";
  // These three tails describe the forms accepted by the whole key. Errors inside a side use the
  // plainer message of the side's own type, for example "expected f64".
  const std::string width_kind = ", expected a border width in pt or a { top/right/bottom/left } map";
  const std::string color_kind = ", expected a #rrggbb color or a { top/right/bottom/left } map";
  const std::string style_kind = ", expected solid | double | dashed | dotted, or a { top/right/bottom/left } map";
  const std::string variants = "`, expected one of `solid`, `double`, `dashed`, `dotted`";
  // An unknown side is reported before a negative width, even if the negative one comes first in
  // the map, so the sign is checked after the whole map has been read. Side names are
  // case-sensitive. A null side is an error for width, although a null for the whole key is
  // accepted. An unknown style word gives "unknown border style" for the whole key but "unknown
  // variant" within a side.
  const Case cases[] = {
      {"{borderWidth: -1}", negative, negative},
      {"{borderWidth: -0.5}", negative, negative},
      {"{borderWidth: 2pt}", "invalid type: string \"2pt\"" + width_kind, "invalid type: string \"2pt\"" + width_kind},
      {"{borderWidth: '2'}", "invalid type: string \"2\"" + width_kind, "invalid type: string \"2\"" + width_kind},
      {"{borderWidth: [1]}", "invalid type: sequence" + width_kind, "invalid type: sequence" + width_kind},
      {"{borderWidth: {top: -1, left: 2}}", negative, negative},
      {"{borderWidth: {top: -1, middle: 2}}", "unknown border side `middle` (expected top/right/bottom/left)",
       "unknown border side `middle` (expected top/right/bottom/left)"},
      {"{borderWidth: {Top: 1}}", "unknown border side `Top` (expected top/right/bottom/left)",
       "unknown border side `Top` (expected top/right/bottom/left)"},
      {"{borderWidth: {top: '1'}}", "invalid type: string \"1\", expected f64", "invalid type: string \"1\", expected f64"},
      {"{borderWidth: {top: null}}", "invalid type: unit value, expected f64", "invalid type: unit value, expected f64"},
      {"{borderColor: 12}", "invalid type: integer `12`" + color_kind, "invalid type: integer `12`" + color_kind},
      {"{borderColor: true}", "invalid type: boolean `true`" + color_kind, "invalid type: boolean `true`" + color_kind},
      {"{borderColor: {top: 5}}", "", "invalid type: integer `5`, expected a string"},
      {"{borderColor: {top: [red]}}", "invalid type: sequence, expected a string",
       "invalid type: sequence, expected a string"},
      {"{borderStyle: Dashed}", "unknown border style `Dashed` (expected solid, double, dashed or dotted)",
       "unknown border style `Dashed` (expected solid, double, dashed or dotted)"},
      {"{borderStyle: 1}", "invalid type: integer `1`" + style_kind, "invalid type: integer `1`" + style_kind},
      {"{borderStyle: {top: Dotted}}", "unknown variant `Dotted" + variants, "unknown variant `Dotted" + variants},
      {"{borderStyle: {top: 1}}", "unknown variant `1" + variants, "invalid type: integer `1`, expected string or map"},
      {"{borderStyle: {top: }}", "unknown variant `" + variants, "invalid type: unit value, expected string or map"},
      {"{borderStyle: {top: {dashed: null}}}", "invalid type: map, expected a YAML tag starting with '!'", ""},
      {"{borderStyle: {top: {}}}", "invalid type: map, expected a YAML tag starting with '!'",
       "invalid value: map, expected map with a single key"},
  };
  expect_cases(cases);
  // Tags exist on the stream only, so this check stays outside the table, which runs both paths.
  // The tag makes the value an enum, and the number 2 behind it is not looked at as a width.
  auto tagged = read_yaml("{borderWidth: !x 2}", &style::read_style, Path::stream);
  EXPECT_EQ(message_of(tagged), "invalid type: enum" + width_kind);
}

TEST(ReadStyle, TextCombineUpright) {
  using style::TextCombineUpright;
  using Kind = TextCombineUpright::Kind;
  for (Path path : kBoth) {
    // The number in the second field has a meaning for the digits form alone; `none` and `all`
    // carry 0.
    EXPECT_EQ(read_ok("{textCombineUpright: none}", path).text_combine_upright, (TextCombineUpright{Kind::none, 0}));
    EXPECT_EQ(read_ok("{textCombineUpright: 'all'}", path).text_combine_upright, (TextCombineUpright{Kind::all, 0}));
    // These are the accepted digit counts, both ends included; the refusals below cover 1 and 5 on
    // either side.
    for (int n : {2, 3, 4}) {
      // The cast is needed because brace initialization does not allow narrowing a non-constant
      // int to uint8_t.
      EXPECT_EQ(read_ok("{textCombineUpright: {digits: " + std::to_string(n) + "}}", path).text_combine_upright,
                (TextCombineUpright{Kind::digits, static_cast<std::uint8_t>(n)}));
    }
    EXPECT_FALSE(read_ok("{textCombineUpright: null}", path).text_combine_upright.has_value());
  }
  const std::string kind = ", expected `none`, `all`, or a map `{ digits: 2..=4 }`";
  // Builds the message for an unknown word, with the word quoted exactly as read, including a
  // leading space.
  auto keyword = [](std::string text) {
    return "unknown textCombineUpright keyword `" + text + "`; use `none`, `all`, or `{ digits: N }`";
  };
  // Words are matched without trimming, unlike those of textDecoration. A digit count must first
  // fit in a u8, so 300 and -1 fail with the integer message, while 0, 1 and 5 fit and fail the 2
  // to 4 range instead. The range is checked after the whole map: with `digits: 9` and an extra
  // key, the extra key is what gets reported. 3.0 is refused although its value is whole.
  const Case cases[] = {
      {"{textCombineUpright: None}", keyword("None"), keyword("None")},
      {"{textCombineUpright: ' all'}", keyword(" all"), keyword(" all")},
      {"{textCombineUpright: digits}", keyword("digits"), keyword("digits")},
      {"{textCombineUpright: {digits: 1}}", "textCombineUpright digits must be 2..=4, got 1",
       "textCombineUpright digits must be 2..=4, got 1"},
      {"{textCombineUpright: {digits: 5}}", "textCombineUpright digits must be 2..=4, got 5",
       "textCombineUpright digits must be 2..=4, got 5"},
      {"{textCombineUpright: {digits: 0}}", "textCombineUpright digits must be 2..=4, got 0",
       "textCombineUpright digits must be 2..=4, got 0"},
      {"{textCombineUpright: {digits: 300}}", "invalid value: integer `300`, expected u8",
       "invalid value: integer `300`, expected u8"},
      {"{textCombineUpright: {digits: -1}}", "invalid value: integer `-1`, expected u8",
       "invalid value: integer `-1`, expected u8"},
      {"{textCombineUpright: {digits: '3'}}", "invalid type: string \"3\", expected u8",
       "invalid type: string \"3\", expected u8"},
      {"{textCombineUpright: {digits: 3.0}}", "invalid type: floating point `3.0`, expected u8",
       "invalid type: floating point `3.0`, expected u8"},
      {"{textCombineUpright: {}}", "missing field `digits`", "missing field `digits`"},
      {"{textCombineUpright: {digits: 3, extra: 1}}", "unknown field `extra`, expected `digits`",
       "unknown field `extra`, expected `digits`"},
      {"{textCombineUpright: {digits: 9, extra: 1}}", "unknown field `extra`, expected `digits`",
       "unknown field `extra`, expected `digits`"},
      {"{textCombineUpright: 2}", "invalid type: integer `2`" + kind, "invalid type: integer `2`" + kind},
      {"{textCombineUpright: true}", "invalid type: boolean `true`" + kind, "invalid type: boolean `true`" + kind},
      {"{textCombineUpright: [2]}", "invalid type: sequence" + kind, "invalid type: sequence" + kind},
  };
  expect_cases(cases);
  // A tag is refused even when it names a valid keyword, which differs from textAlign, where
  // `!center` is accepted on the stream.
  EXPECT_EQ(message_of(read_yaml("{textCombineUpright: !all }", &style::read_style, Path::stream)), "invalid type: enum" + kind);
}

TEST(ReadStyle, InertKeysOfAFullStyle) {
  // Sets each of the 24 keys, so what is missing from a list below is a key that takes effect
  // there. Values are irrelevant to the lists; a key counts once it is set, and even
  // `textDecoration: none` appears among the shape keys.
  const Style all = read_ok(
      "{fontSize: 1, fontFamily: a, lineHeight: 1, color: a, textAlign: left, verticalAlign: top, lineBreak: normal, "
      "textSpacingTrim: normal, hangingPunctuation: none, backgroundColor: a, borderWidth: 1, borderColor: a, "
      "borderStyle: solid, borderRadius: 1, textOverflow: clip, fontWeight: bold, fontStyle: italic, "
      "letterSpacing: 1, overflow: hidden, textDecoration: none, opacity: 1, writingMode: vertical_rl, "
      "textOrientation: upright, textCombineUpright: all}",
      Path::buffer);
  // Sixteen keys are inert on a span. The eight left out are fontSize, fontFamily, color,
  // fontWeight, fontStyle, letterSpacing, textDecoration and textCombineUpright. The comparison
  // includes order, which here follows kAllKeys.
  EXPECT_EQ(all.ignored_span_keys(),
            (std::vector<std::string_view>{"lineHeight", "textAlign", "verticalAlign", "lineBreak", "textSpacingTrim",
                                           "hangingPunctuation", "backgroundColor", "borderWidth", "borderColor",
                                           "borderStyle", "borderRadius", "textOverflow", "overflow", "opacity",
                                           "writingMode", "textOrientation"}));
  // Eighteen keys are inert on a shape; the background, the four border keys and opacity are the
  // six that are not. This list has an order of its own, with fontWeight, fontStyle and
  // letterSpacing ahead of lineHeight.
  EXPECT_EQ(all.ignored_shape_keys(),
            (std::vector<std::string_view>{"fontSize", "fontFamily", "fontWeight", "fontStyle", "letterSpacing",
                                           "lineHeight", "color", "textAlign", "verticalAlign", "lineBreak",
                                           "textSpacingTrim", "hangingPunctuation", "textOverflow", "overflow",
                                           "textDecoration", "writingMode", "textOrientation", "textCombineUpright"}));
  // Template order does not matter.
  EXPECT_EQ(read_ok("{borderWidth: 1, fontSize: 2, color: x}", Path::buffer).ignored_shape_keys(),
            (std::vector<std::string_view>{"fontSize", "color"}));
}

TEST(ReadStyleMap, NamedStylesOnTheStream) {
  namespace yaml = vornask::platform::yaml;
  // Reads the document as a map whose values are style maps, so `styles` is an ordinary key of the
  // outer map and becomes the first part of error paths. The parsed document is local to the
  // lambda, and the result is used after it is gone.
  auto styles = [](std::string_view text) {
    auto doc = yaml::parse(text);
    EXPECT_TRUE(doc.has_value());
    return yaml::read_stream(*doc, yaml::map(&style::read_style_map));
  };
  // `plain:` has no value at all and gives an empty style, while the explicit `~` further down is
  // refused. The number 123 is kept as the text of the font family, as on the stream in general.
  auto ok = styles("styles:\n  title: {fontSize: 12, fontFamily: 123}\n  plain:\n");
  ASSERT_TRUE(ok.has_value()) << message_of(ok);
  const auto& registry = ok->at("styles");
  EXPECT_EQ(registry.at("title").font_family, "123");
  EXPECT_TRUE(registry.at("plain").is_empty());
  // The same distinction holds one level up: `styles:` with nothing after it is an empty map, but
  // `styles: ~` is an error.
  EXPECT_TRUE(styles("styles:\n")->at("styles").empty());

  auto tilde = styles("styles:\n  title: ~\n");
  EXPECT_EQ(message_of(tilde), "invalid type: unit value, expected struct Style");
  auto nested = styles("styles:\n  title:\n    fontSize: 12\n    color: [red]\n");
  ASSERT_FALSE(nested.has_value());
  // The path joins the keys from the document root with dots and ends at the field that failed.
  EXPECT_EQ(nested.error().path(), "styles.title.color");
  // Border failures: inside a side at the side, the others at the border key.
  const std::pair<std::string, std::string> border_paths[] = {
      {"styles: {s: {borderWidth: {top: '1'}}}", "styles.s.borderWidth.top"},
      {"styles: {s: {borderWidth: {middle: 1}}}", "styles.s.borderWidth"},
      {"styles: {s: {borderWidth: {top: -1}}}", "styles.s.borderWidth"},
      {"styles: {s: {borderStyle: Dashed}}", "styles.s.borderStyle"},
  };
  // Only the path is compared here; the messages of these failures are covered by the Borders
  // test.
  for (const auto& [text, path] : border_paths) {
    auto got = styles(text);
    ASSERT_FALSE(got.has_value()) << text;
    EXPECT_EQ(got.error().path(), path) << text;
  }
  EXPECT_EQ(message_of(styles("styles: ~\n")), "invalid type: unit value, expected a map");
  EXPECT_EQ(message_of(styles("styles: [a]\n")), "invalid type: sequence, expected a map");

  // Even an empty sequence is refused on the stream, although the positional form works in
  // buffered content.
  EXPECT_EQ(message_of(read_yaml("[]", &style::read_style, Path::stream)),
            "invalid type: sequence, expected struct Style");
}

TEST(ReadLineStyle, RecordForms) {
  using style::LineStyle;
  // Line styles are read here from buffered content, so the rules of that path apply: positional
  // sequences are accepted and a number does not pass as text.
  auto read = [](std::string_view text) { return read_yaml(text, &style::read_line_style, Path::buffer); };
  EXPECT_TRUE(read("{}")->is_default());
  // Null fields stay unset, which leaves the style equal to the default, as do an empty map and an
  // empty sequence.
  EXPECT_TRUE(read("{width: ~, color: ~, opacity: ~, style: ~}")->is_default());
  EXPECT_TRUE(read("[]")->is_default());
  // Being default means that no field is set; giving opacity the value 1 already makes the style
  // differ.
  EXPECT_FALSE(read("{opacity: 1}")->is_default());
  EXPECT_EQ(read("{width: 2}")->width, 2.0);
  EXPECT_EQ(read("{width: 2.0}")->width, 2.0);
  // As with the main style, numbers are not range-checked: a negative width and an opacity above 1
  // are kept.
  EXPECT_EQ(read("{width: -3, opacity: 5}").value(), (LineStyle{-3.0, std::nullopt, 5.0, std::nullopt}));
  // Elements fill width, color, opacity and style in that order, and fields past the end of the
  // sequence stay unset.
  EXPECT_EQ(read("[2, '#ff0000']").value(), (LineStyle{2.0, "#ff0000", std::nullopt, std::nullopt}));
  EXPECT_EQ(read("{style: dashed}")->style, style::BorderStyleKind::dashed);
  const std::string keys = "`, expected one of `width`, `color`, `opacity`, `style`";
  // Width is a plain number here, so a value with a unit such as 2mm is refused. The key is
  // `width`, and `borderWidth` from the main style is unknown. The sequence row has four valid
  // elements and a fifth, which makes its length the error.
  const std::pair<std::string, std::string> cases[] = {
      {"{width: 2mm}", "invalid type: string \"2mm\", expected f64"},
      {"{borderWidth: 1}", "unknown field `borderWidth" + keys},
      {"{lineHeight: 1}", "unknown field `lineHeight" + keys},
      {"{Width: 1}", "unknown field `Width" + keys},
      {"{color: 0}", "invalid type: integer `0`, expected a string"},
      {"{style: Dashed}", "unknown variant `Dashed`, expected one of `solid`, `double`, `dashed`, `dotted`"},
      {"{style: 1}", "invalid type: integer `1`, expected string or map"},
      {"[1, a, 1, solid, 5]", "invalid length 5, expected 4 elements in sequence"},
      {"~", "invalid type: unit value, expected struct LineStyle"},
      {"solid", "invalid type: string \"solid\", expected struct LineStyle"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(message_of(read(text)), message) << text;
}

}  // namespace vornask::core
