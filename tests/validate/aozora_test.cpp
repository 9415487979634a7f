// The Aozora reader: segments and warnings of notation texts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "validate/aozora/ruby.hpp"

namespace vornask::validate {

// GoogleTest finds this by argument-dependent lookup, so it sits in the namespace of Placement and
// not in the unnamed one below. The table is indexed by the numeric value of the kind, so its
// order has to follow the enumerators; a bottom placement with n of 10 prints as Bottom(10).
void PrintTo(const Placement& p, std::ostream* os) {
  static constexpr const char* names[] = {"Indent", "Bottom", "Center"};
  *os << names[static_cast<int>(p.kind)] << "(" << p.n << ")";
}
// Optional parts are printed only when set, so a failed comparison shows exactly which fields
// differ: the base 漢字 with its reading and factor 3 prints as {"漢字" reading "かんじ" large 3}.
void PrintTo(const RubySegment& s, std::ostream* os) {
  *os << "{\"" << s.text << "\"";
  if (s.reading) *os << " reading \"" << *s.reading << "\"";
  if (s.large) *os << " large " << *s.large;
  if (s.placement) {
    *os << " ";
    // The overload for Placement has to be declared above this call.
    PrintTo(*s.placement, os);
  }
  if (s.break_before) *os << " break";
  *os << "}";
}
void PrintTo(const RubyWarning& w, std::ostream* os) {
  // The value is a variant, and whatever is not a fixed kind is taken to be an IgnoredNote. A
  // third alternative would make std::get throw here.
  if (const auto* k = std::get_if<RubyWarningKind>(&w.value)) {
    *os << detail(*k);
  } else {
    *os << "ignored note \"" << std::get<IgnoredNote>(w.value).note << "\"";
  }
}

namespace {

using K = RubyWarningKind;

// The builders below take and return segments by value, so expectations nest: large(ruby("漢字",
// "かんじ"), 3) starts here and gains one field per call.
RubySegment run(std::string text) {
  RubySegment s;
  s.text = std::move(text);
  return s;
}
RubySegment ruby(std::string base, std::string reading) {
  RubySegment s = run(std::move(base));
  s.reading = std::move(reading);
  return s;
}
RubySegment large(RubySegment s, std::uint32_t m) {
  s.large = m;
  return s;
}
RubySegment placed(RubySegment s, Placement p) {
  s.placement = p;
  return s;
}
// A page break has no segment of its own; it is a flag on the segment that follows. A break note
// at the very end of the text therefore leaves no trace in the expected segments.
RubySegment after_break(RubySegment s) {
  s.break_before = true;
  return s;
}
RubyWarning fixed(K kind) { return RubyWarning{kind}; }
// The note is the text between ［＃ and ］ without those marks, so an empty note is expected as an
// empty string.
RubyWarning ignored(std::string note) { return RubyWarning{IgnoredNote{std::move(note)}}; }

// The unit is a string because one kana takes three bytes in UTF-8. The count is of characters,
// not bytes: 65 copies of よ are 195 bytes. A count of zero or less gives an empty string.
std::string repeat(const std::string& unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

struct Case {
  // Becomes part of the GoogleTest test name, so it must be unique within the suite and use only
  // ASCII letters, digits and underscores.
  std::string name;
  std::string text;
  std::vector<RubySegment> segments;
  std::vector<RubyWarning> warnings;
};

// Keeps parameter listings down to the name instead of a dump of the whole struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AozoraReader : public ::testing::TestWithParam<Case> {};

TEST_P(AozoraReader, SegmentsAndWarnings) {
  const Case& c = GetParam();
  // Segments and warnings are both checked with EXPECT, so one failing run reports both lists.
  const RubyParse got = parse_aozora_ruby(c.text);
  EXPECT_EQ(got.segments, c.segments) << c.text;
  EXPECT_EQ(got.warnings, c.warnings) << c.text;
}

// One character over the longest accepted reading; the case with 64 marks the other side of the
// limit.
const std::string long_reading = repeat("よ", 65);
const std::string seventy = repeat("あ", 70);

// Notation that is refused stays in the text as written, merges with the plain run around it and
// adds a warning: 漢字《》です comes back as one run with EmptyReading. A bar that finds no reading is
// the exception, as it is dropped from the text. It warns only if text followed it, so a bar
// directly before a line feed vanishes silently. A second placement on a line is kept as literal
// text while the first one holds. A placement covers its whole line, line feed included, so the
// indented line yields two placed segments, and the next line has none.
INSTANTIATE_TEST_SUITE_P(
    Notation, AozoraReader,
    ::testing::Values(
        Case{"plain", "本文です", {run("本文です")}, {}},
        Case{"empty", "", {}, {}},
        Case{"kanji_base", "漢字《かんじ》", {ruby("漢字", "かんじ")}, {}},
        Case{"base_stops_at_kana", "東京の空《そら》", {run("東京の"), ruby("空", "そら")}, {}},
        Case{"base_marks_and_ke", "一ヶ月々《いっかげつ》", {ruby("一ヶ月々", "いっかげつ")}, {}},
        Case{"kana_base_is_last_char", "ひらがな《よみ》", {run("ひらが"), ruby("な", "よみ")}, {}},
        Case{"supplementary_ideograph_is_last_char", "𠀋𠀋《よみ》", {run("𠀋"), ruby("𠀋", "よみ")}, {}},
        Case{"explicit_base", "｜東京《とうきょう》タワー", {ruby("東京", "とうきょう"), run("タワー")}, {}},
        Case{"ascii_bar_base", "前|abc《えー》", {run("前"), ruby("abc", "えー")}, {}},
        Case{"missing_base_explicit", "｜《よみ》", {run("《よみ》")}, {fixed(K::MissingBase)}},
        Case{"unclosed_reading", "《よみ", {run("《よみ")}, {fixed(K::UnclosedReading)}},
        Case{"unclosed_reading_keeps_base", "漢字《よみ", {run("漢字《よみ")}, {fixed(K::UnclosedReading)}},
        Case{"empty_reading", "漢字《》です", {run("漢字《》です")}, {fixed(K::EmptyReading)}},
        Case{"reading_too_long", "字《" + long_reading + "》", {run("字《" + long_reading + "》")},
             {fixed(K::ReadingTooLong)}},
        Case{"reading_of_64_accepted", "字《" + repeat("よ", 64) + "》", {ruby("字", repeat("よ", 64))}, {}},
        Case{"page_break", "一行目\n［＃改ページ］二行目",
             {run("一行目\n"), after_break(run("二行目"))}, {}},
        Case{"page_break_mid_line_and_at_end", "前［＃改ページ］後［＃改ページ］",
             {run("前"), after_break(run("後"))}, {}},
        Case{"indent_line", "［＃２字下げ］本文《ほんぶん》\n次",
             {placed(ruby("本文", "ほんぶん"), Placement::indent(2)), placed(run("\n"), Placement::indent(2)),
              run("次")},
             {}},
        Case{"placement_not_at_line_start", "本文［＃２字下げ］", {run("本文［＃２字下げ］")},
             {fixed(K::PlacementNotAtLineStart)}},
        Case{"second_placement", "［＃中央］［＃地付き］文",
             {placed(run("［＃地付き］文"), Placement::center())}, {fixed(K::SecondPlacement)}},
        Case{"bottom_raise_mixed_digits", "［＃地から1０字上げ］署名", {placed(run("署名"), Placement::bottom(10))}, {}},
        Case{"plain_bottom", "［＃地付き］署名", {placed(run("署名"), Placement::bottom(0))}, {}},
        Case{"zero_placements", "［＃0字下げ］［＃地から０字上げ］",
             {run("［＃0字下げ］［＃地から０字上げ］")}, {fixed(K::ZeroPlacement), fixed(K::ZeroPlacement)}},
        Case{"three_digits_unknown", "［＃123字下げ］", {run("［＃123字下げ］")}, {ignored("123字下げ")}},
        Case{"large_default", "大きな文字［＃「文字」は大書き］", {run("大きな"), large(run("文字"), 2)}, {}},
        Case{"large_factor", "大きな文字［＃「文字」は３倍の大書き］", {run("大きな"), large(run("文字"), 3)}, {}},
        Case{"large_factor_too_small", "文字［＃「文字」は1倍の大書き］", {run("文字［＃「文字」は1倍の大書き］")},
             {fixed(K::LargeFactorTooSmall)}},
        Case{"large_on_last_ruby_run", "｜漢字《かんじ》［＃「漢字」は3倍の大書き］",
             {large(ruby("漢字", "かんじ"), 3)}, {}},
        Case{"large_target_missing", "文字［＃「別」は大書き］", {run("文字［＃「別」は大書き］")},
             {fixed(K::LargeTargetMissing)}},
        Case{"large_empty_target", "文字［＃「」は大書き］", {run("文字［＃「」は大書き］")},
             {fixed(K::LargeTargetMissing)}},
        Case{"large_with_space_unknown", "文字［＃「文字」は 大書き］", {run("文字［＃「文字」は 大書き］")},
             {ignored("「文字」は 大書き")}},
        Case{"unterminated_note_long", "［＃" + seventy, {run("［＃" + seventy)}, {fixed(K::UnterminatedNote)}},
        Case{"unterminated_note_resumes", "［＃" + repeat("あ", 65) + "漢字《かんじ》",
             {run("［＃" + repeat("あ", 65)), ruby("漢字", "かんじ")}, {fixed(K::UnterminatedNote)}},
        Case{"unterminated_at_end", "文［＃", {run("文［＃")}, {fixed(K::UnterminatedNote)}},
        Case{"note_of_64_chars", "［＃" + repeat("あ", 64) + "］", {run("［＃" + repeat("あ", 64) + "］")},
             {ignored(repeat("あ", 64))}},
        Case{"empty_note", "［＃］", {run("［＃］")}, {ignored("")}},
        Case{"bracket_without_sharp", "［注］", {run("［注］")}, {}},
        Case{"bar_then_line_feed", "｜\n漢字《かんじ》", {run("\n"), ruby("漢字", "かんじ")}, {}},
        Case{"base_with_text_ends_at_line_feed", "前｜東\n京《きょう》", {run("前東\n"), ruby("京", "きょう")},
             {fixed(K::DanglingBar)}},
        Case{"dangling_bar_at_end", "前｜途中", {run("前途中")}, {fixed(K::DanglingBar)}},
        Case{"second_bar_dangles", "｜前｜漢字《かんじ》", {run("前"), ruby("漢字", "かんじ")}, {fixed(K::DanglingBar)}},
        Case{"bracket_inside_explicit_base", "｜［＃x］《よみ》", {ruby("［＃x］", "よみ")}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace vornask::validate
