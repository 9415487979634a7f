/*
 * Lays out small YAML text items with test fonts and compares the resulting atoms: lines, runs,
 * ruby readings, overflow, vertical columns, marks and page fragments. TextDoc turns item strings
 * into a template and lays them one at a time, while blocks_of, lines_of and columns_of pick the
 * drawn text and its metrics out of an atom. The expected numbers mostly follow from 10 pt type on
 * 14 pt lines, where a kanji is 10 pt wide. Items of one TextDoc share a context, so diagnostics
 * collect in the order of the lay calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "layout/text/chain.hpp"
#include "support.hpp"

namespace vornask::layout::text_checks {
namespace {

using layout_tree::ClipShape;
using layout_tree::ColumnMetric;
using layout_tree::LineMetric;
using layout_tree::PathShape;
using layout_tree::TextBlock;
using testing::Fixture;
using testing::texts;

// An A4 page in points. Items laid without a region of their own get this one, at x 0, so box
// coordinates can be read directly as offsets.
constexpr Region text_region{.height = 841.89, .x = 0, .width = 595.28};

// A flow body holding the given items (one YAML flow mapping each), laid out
// one by one as text atoms with the test fonts.
class TextDoc {
 public:
  // Each item goes in at the indent of the `items:` list, so it has to be a one-line flow mapping.
  // The extra text is appended as it stands after the last item and must bring its own
  // indentation.
  explicit TextDoc(std::vector<std::string> items, std::string params = "{}", std::string extra = "") {
    std::string yaml = "sections:\n  body:\n    type: flow\n    items:\n";
    for (const auto& i : items) yaml += "      - " + i + "\n";
    yaml += extra;
    f_ = std::make_unique<Fixture>(
        testing::Inputs{.template_yaml = yaml, .params_json = std::move(params), .fonts = testing::test_fonts()});
  }

  Ctx& ctx() { return f_->ctx; }

  // Entering the item first gives its diagnostics and boxes the path `items[i]`, and the mark
  // undoes that afterwards. The item must be a text item, since the get_if result is dereferenced
  // unchecked. The result is empty when the item has no content to set. Laying the same index
  // again is allowed and adds to the same diagnostics.
  std::optional<Atom> lay(std::size_t i, const Region& region = text_region) {
    const auto& item = f_->template_.sections.body.items().at(i);
    const auto mark = ctx().enter_item("items[" + std::to_string(i) + "]");
    auto atom = ctx().text_atom(*item.get_if<model::TextItem>(), region);
    ctx().leave_item(mark);
    return atom;
  }

  std::vector<std::string> diagnostics() const { return texts(f_->ctx.diagnostics); }

 private:
  std::unique_ptr<Fixture> f_;
};

// Looks at the top level of the atom and not inside a ClipShape, so clipped text has to be
// unwrapped by hand. The pointers lead into the atom, which must outlive them.
std::vector<const TextBlock*> blocks_of(const Atom& atom) {
  std::vector<const TextBlock*> out;
  for (const auto& item : atom.items) {
    if (const auto* b = std::get_if<TextBlock>(&item.v)) out.push_back(b);
  }
  return out;
}

// Reads the first box, which must carry horizontal text: std::get throws if the metrics are
// columns. The reference is good as long as the atom is.
const std::vector<LineMetric>& lines_of(const Atom& atom) {
  return std::get<std::vector<LineMetric>>(*atom.boxes.at(0).text);
}

TEST(TextBlock, LinesAlignInTheirBoxWithTheHungStopLeftOut) {
  const struct {
    const char* align;
    double offset;  // of the line within the content box, in units of its free width
  } cases[] = {{"left", 0}, {"center", 0.5}, {"right", 1}};
  for (const auto& c : cases) {
    TextDoc doc({std::string("{type: text, text: 'Hello world, this wraps', box: {x: 10, w: 70, padding: 5},"
                             " style: {textAlign: ") +
                 c.align + "}}"});
    // The content box starts at 45, from region x 30, box x 10 and padding 5, and is 60 wide, from
    // 70 less twice the padding.
    const auto atom = doc.lay(0, Region{.height = 800, .x = 30, .width = 500});
    ASSERT_TRUE(atom);
    const TextBlock& b = *blocks_of(*atom).at(0);
    ASSERT_EQ(b.lines.size(), 2u) << c.align;
    EXPECT_EQ(b.lines[0].text, "Hello world,");
    EXPECT_EQ(b.lines[1].text, "this wraps");
    EXPECT_EQ(b.style->baseline, 10.8);  // half of the 4 pt leading plus the em box ascent
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& line = b.lines[i];
      // The free width is what the line leaves of those 60 pt: a 40 pt line would start at 45, 55
      // or 65 for left, center and right.
      EXPECT_NEAR(line.x, 45 + (60 - line.width) * c.offset, 1e-9) << c.align << " line " << i;
      EXPECT_EQ(line.y, 5 + 14.0 * static_cast<double>(i));
      const LineMetric& m = lines_of(*atom)[i];
      EXPECT_EQ(m.x, line.x);
      EXPECT_EQ(m.width, line.width);
      EXPECT_EQ(m.baseline, line.y + 10.8);
      // The em box is 10 pt high, 8.8 above the baseline and 1.2 below, so it sits 2 pt inside the
      // 14 pt line at both ends.
      EXPECT_NEAR(m.em_top, m.baseline - 8.8, 1e-9);
      EXPECT_NEAR(m.em_bottom, m.baseline + 1.2, 1e-9);
    }
    EXPECT_EQ(atom->height, 38);  // two lines and the padding
    EXPECT_EQ(atom->boxes[0].border, (layout_tree::BoxRect{40, 0, 70, 38}));
  }

  // A stop that hangs is drawn past the edge and left out of the alignment.
  TextDoc hung(
      {"{type: text, text: '日本語。', box: {w: 30},"
       " style: {textAlign: right, hangingPunctuation: force_end}}"});
  const auto atom = hung.lay(0);
  const auto& line = blocks_of(*atom).at(0)->lines.at(0);
  // Four glyphs make 40 pt, but alignment counts the three kanji, which fill the 30 pt box and
  // start at 0. Counting the stop as well would have put the line at -10.
  EXPECT_EQ(line.width, 40);
  EXPECT_EQ(line.x, 0);
}

TEST(TextBlock, SpansBecomeRunsThatKnowTheirSpan) {
  TextDoc doc({"{type: text, box: {w: 200}, spans: [{text: 'Total '},"
               " {text: '{n}', style: {fontFamily: Sans, fontWeight: bold, textDecoration: underline}},"
               " {text: ' yen', link: {url: 'https://example.com/a'}}]}"},
              R"({"n": 1234})");
  const auto atom = doc.lay(0);
  ASSERT_TRUE(atom);
  // Run positions add up along the line: 25.36 for the first, plus 25.56 puts the third at 50.92,
  // and its 19.05 ends the line at 69.97. The link stays on its own run but marks the whole box as
  // linked. The comparison is on the full text, so key order and number formatting count too.
  EXPECT_EQ(testing::page_json(*atom), R"({
  "document": {
    "page_width": 595.28,
    "page_height": 841.89,
    "pages": [
      {
        "items": [
          {
            "kind": "text",
            "font_id": "gothic",
            "font_size": 10.0,
            "line_height": 14.0,
            "letter_spacing": 0.0,
            "color": [
              0.0,
              0.0,
              0.0
            ],
            "synthetic_bold": false,
            "synthetic_italic": false,
            "opacity": 1.0,
            "baseline": 10.8,
            "lines": [
              {
                "text": "Total 1,234 yen",
                "x": 0.0,
                "y": 0.0,
                "width": 69.97,
                "runs": [
                  {
                    "text": "Total ",
                    "span": 0,
                    "x": 0.0,
                    "width": 25.36,
                    "font_id": "gothic",
                    "font_size": 10.0,
                    "letter_spacing": 0.0,
                    "color": [
                      0.0,
                      0.0,
                      0.0
                    ],
                    "synthetic_bold": false,
                    "synthetic_italic": false
                  },
                  {
                    "text": "1,234",
                    "span": 1,
                    "x": 25.36,
                    "width": 25.56,
                    "font_id": "sans",
                    "fallback_ids": [
                      "gothic"
                    ],
                    "font_size": 10.0,
                    "letter_spacing": 0.0,
                    "color": [
                      0.0,
                      0.0,
                      0.0
                    ],
                    "synthetic_bold": true,
                    "synthetic_italic": false,
                    "decorations": [
                      {
                        "offset": 11.8,
                        "thickness": 0.5
                      }
                    ]
                  },
                  {
                    "text": " yen",
                    "span": 2,
                    "x": 50.92,
                    "width": 19.05,
                    "font_id": "gothic",
                    "font_size": 10.0,
                    "letter_spacing": 0.0,
                    "color": [
                      0.0,
                      0.0,
                      0.0
                    ],
                    "synthetic_bold": false,
                    "synthetic_italic": false,
                    "link": "https://example.com/a"
                  }
                ]
              }
            ]
          }
        ]
      }
    ],
    "metadata": {
      "title": ""
    }
  },
  "boxes": {
    "pages": [
      [
        {
          "path": "items[0]",
          "border": {
            "x": 0.0,
            "y": 0.0,
            "w": 200.0,
            "h": 14.0
          },
          "content": {
            "x": 0.0,
            "y": 0.0,
            "w": 200.0,
            "h": 14.0
          },
          "text": {
            "lines": [
              {
                "x": 0.0,
                "width": 69.97,
                "baseline": 10.8,
                "capTop": 3.4700000000000006,
                "emTop": 2.0,
                "emBottom": 12.0
              }
            ]
          },
          "linked": true
        }
      ]
    ]
  },
  "margin": [
    0.0,
    0.0,
    0.0,
    0.0
  ]
})");
  EXPECT_EQ(doc.diagnostics(), std::vector<std::string>{});
}

TEST(TextRuby, ReadingsSitOnTheBaseEmBoxAndNameTheirLine) {
  // The third reading of the first item names a base that does not occur in the text. It is
  // reported and adds no block, while the other two are still set.
  TextDoc doc(
      {"{type: text, text: '東京と大阪', box: {w: 200},"
       " ruby: [{base: 東京, text: とうきょう}, {base: 大阪, text: おおさか}, {base: 名古屋, text: なごや}]}",
       "{type: text, text: '{absent}', ruby: [{base: 東京, text: とうきょう}]}"});
  const auto atom = doc.lay(0);
  ASSERT_TRUE(atom);
  const auto blocks = blocks_of(*atom);
  ASSERT_EQ(blocks.size(), 3u);  // the text, then one block per reading
  const LineMetric& base = lines_of(*atom).at(0);
  // Readings start at 5 pt here. Five kana need 25 pt over a 20 pt base and are scaled by 20/25 to
  // 4 pt; four kana need just 20 and stay at 5. The second base starts at 30, after three
  // kanji-wide characters.
  const struct {
    const char* reading;
    double base_x;  // where the base starts
    double size;    // five kana over two kanji are scaled to fit
  } readings[] = {{"とうきょう", 0, 4}, {"おおさか", 30, 5}};
  for (std::size_t i = 0; i < 2; ++i) {
    const TextBlock& r = *blocks[i + 1];
    EXPECT_EQ(r.style->font_size, readings[i].size);
    EXPECT_EQ(r.style->line_height, readings[i].size);
    ASSERT_EQ(r.lines.size(), 1u);
    const auto& line = r.lines[0];
    EXPECT_EQ(line.text, readings[i].reading);
    EXPECT_EQ(line.y + r.style->font_size, base.em_top);                         // directly on top of the base's em box
    EXPECT_NEAR(line.x + line.width / 2, readings[i].base_x + 10, 1e-9);  // centred on the base
  }
  // One entry per reading block, in block order, giving the index of the base's line. The skipped
  // reading has no entry, which keeps the two lists in step.
  EXPECT_EQ(doc.ctx().ruby_lines, (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(atom->height, 14);  // the line box does not grow
  // A base is looked for in the drawn text, even when nothing is drawn.
  EXPECT_EQ(blocks_of(*doc.lay(1)).size(), 1u);
  EXPECT_EQ(doc.diagnostics(),
            (std::vector<std::string>{"ruby_base_not_found: ruby base `名古屋` was not found in the drawn text; "
                                      "reading skipped (at items[0])",
                                      "missing_data: params do not contain `absent` (at items[1])",
                                      "ruby_base_not_found: ruby base `東京` was not found in the drawn text; "
                                      "reading skipped (at items[1])"}));
}

TEST(TextRuby, ABaseThatWrapsSplitsItsReadingByLine) {
  TextDoc doc({"{type: text, text: '東京都', box: {w: 20}, ruby: [{base: 東京都, text: とうきょうと}]}"});
  const auto atom = doc.lay(0);
  const auto blocks = blocks_of(*atom);
  ASSERT_EQ(blocks.at(0)->lines.size(), 2u);
  // One ruby entry gives two reading blocks here, because each line that holds part of the base
  // gets a piece of its own.
  ASSERT_EQ(blocks.size(), 3u);
  // Two thirds of the base on the first line take two thirds of the reading.
  EXPECT_EQ(blocks[1]->lines.at(0).text, "とうきょ");
  // The base breaks into 東京 and 都, so of six kana four go to the first line and two to the second.
  EXPECT_EQ(blocks[2]->lines.at(0).text, "うと");
  EXPECT_EQ(blocks[2]->lines[0].y, blocks[1]->lines[0].y + 14);
  // The pieces carry different line indices, which lets each follow its own line when the text is
  // split into fragments.
  EXPECT_EQ(doc.ctx().ruby_lines, (std::vector<std::size_t>{0, 1}));
}

TEST(TextRuby, AWideReadingShrinksToTheFloorAndWarnsOnce) {
  TextDoc doc(
      {"{type: text, text: '字と字', ruby: [{base: 字, text: ながいながいよみ}, {base: 字, text: もうひとつのよみ}]}",
       "{type: text, text: '東京', rubySize: 8, ruby: [{base: 東京, text: とうきょう}]}"});
  const auto wide = doc.lay(0);
  const auto blocks = blocks_of(*wide);
  ASSERT_EQ(blocks.size(), 3u);
  // Eight kana at 5 pt need 40 pt over a 10 pt base, which would mean 1.25 pt type. The floor of 4
  // pt holds instead and leaves the reading 32 pt wide.
  EXPECT_EQ(blocks[1]->style->font_size, 4);
  const auto& over = blocks[1]->lines.at(0);
  EXPECT_GT(over.width, 30);  // still wider than its 10 pt base, centred on it
  EXPECT_NEAR(over.x + over.width / 2, 5, 1e-9);
  // A reading that fits its base once scaled down takes the scaled size.
  const auto scaled = doc.lay(1);
  const TextBlock& r = *blocks_of(*scaled).at(1);
  // Five kana at the requested 8 pt are 40 pt long over a 20 pt base, so the size halves to 4.
  // That equals the floor and fits exactly, hence no warning for this item.
  EXPECT_EQ(r.style->font_size, 8 * 20.0 / 40);
  EXPECT_EQ(r.lines.at(0).width, 20);
  // Both readings of the first item are too long, yet the overflow is reported once.
  EXPECT_EQ(doc.diagnostics(),
            std::vector<std::string>{"ruby_overflow: a ruby reading is longer than its base run even at the 4pt "
                                     "floor and overflows it (at items[0])"});
}

// Thirteen kanji, three to a line at 10 pt in a 30 pt column: five lines,
// in a box with room for three.
std::string overflowing(const char* mode, const char* text = "一二三四五六七八九十一二三") {
  // The text goes inside single quotes in the YAML, so it must not contain one itself.
  return std::string("{type: text, text: '") + text + "', box: {w: 30, h: 42}, style: {textOverflow: " + mode + "}}";
}

TEST(TextOverflow, EachModeOfADefiniteHeight) {
  TextDoc doc({overflowing("visible"), overflowing("shrink"), overflowing("ellipsis"), overflowing("clip")});
  const auto visible = doc.lay(0);
  // Visible keeps the lines that do not fit, but the atom still takes the 42 pt of its box and not
  // the 70 pt of its content. What follows in the flow is therefore placed by the box.
  EXPECT_EQ(blocks_of(*visible).at(0)->lines.size(), 5u);
  EXPECT_EQ(visible->height, 42);

  const auto shrink = doc.lay(1);
  const TextBlock& small = *blocks_of(*shrink).at(0);
  // The largest size that fits: 7.5 pt sets four to a line in four lines.
  EXPECT_GT(small.style->font_size, 7.49);
  EXPECT_LE(small.style->font_size, 7.5);
  EXPECT_EQ(small.lines.size(), 4u);
  EXPECT_LE(4 * small.style->line_height, 42.01);
  // The line height shrinks along with the type, keeping the 14 to 10 ratio.
  EXPECT_EQ(small.style->line_height, small.style->font_size * 1.4);

  const auto ellipsis = doc.lay(2);
  const TextBlock& cut = *blocks_of(*ellipsis).at(0);
  ASSERT_EQ(cut.lines.size(), 3u);
  // The third line would read 七八九; the last kanji gives way so that the ellipsis fits within the
  // 30 pt.
  EXPECT_EQ(cut.lines[2].text, "七八…");
  EXPECT_LE(cut.lines[2].width, 30);
  // The metrics are cut together with the lines, so indices into the two stay matched.
  EXPECT_EQ(lines_of(*ellipsis).size(), 3u);

  const auto clip = doc.lay(3);
  // The text is wrapped in the clip shape and is not an item beside it, so blocks_of would find
  // nothing here.
  ASSERT_EQ(clip->items.size(), 1u);
  const auto& c = std::get<ClipShape>(clip->items[0].v);
  EXPECT_EQ((std::array{c.x, c.y, c.w, c.h}), (std::array{0.0, 0.0, 30.0, 42.0}));
  // The lines start at 0, 14 and 28; the fourth would start at 42, right on the lower edge.
  EXPECT_EQ(std::get<TextBlock>(c.items.at(0).v).lines.size(), 3u);  // the lines below the box are left out

  // Only visible reports the overflow. Shrink made the text fit, and ellipsis and clip deal with
  // the excess by cutting it.
  EXPECT_EQ(doc.diagnostics(),
            std::vector<std::string>{"text_overflow: text overflows the box height (70pt content vs 42pt available) "
                                     "(at items[0])"});
}

TEST(TextOverflow, ShrinkStopsAtTheFloorAndSpansOverflowLikeVisible) {
  TextDoc doc({overflowing("shrink",
                           "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五"
                           "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"),
               "{type: text, box: {w: 30, h: 42}, style: {textOverflow: ellipsis},"
               " spans: [{text: 一二三四五六}, {text: 七八九十一二三}]}"});
  const auto floor = doc.lay(0);
  // At 4 pt seven kanji fit in 30 pt, so the 75 kanji take eleven lines of 5.6 pt. That is the
  // 61.6 pt in the report: at the floor, shrink gives up and overflows with the same warning as
  // visible.
  EXPECT_EQ(blocks_of(*floor).at(0)->style->font_size, 4);
  const auto spans = doc.lay(1);
  // The spans run on as one text of thirteen kanji, so lines break as they would without spans and
  // none is cut off.
  EXPECT_EQ(blocks_of(*spans).at(0)->lines.size(), 5u);
  EXPECT_EQ(doc.diagnostics(),
            (std::vector<std::string>{
                "text_overflow: text overflows the box height (61.6pt content vs 42pt available) (at items[0])",
                "span_overflow_unsupported: textOverflow: shrink|ellipsis is not yet supported on span text; "
                "overflowing like visible (at items[1])",
                "text_overflow: text overflows the box height (70pt content vs 42pt available) (at items[1])"}));
}

// The vertical counterpart of lines_of, with the same demands: the first box must hold columns, or
// std::get throws.
const std::vector<ColumnMetric>& columns_of(const Atom& atom) {
  return std::get<std::vector<ColumnMetric>>(*atom.boxes.at(0).text);
}

TEST(TextVertical, ColumnsRunRightToLeft) {
  TextDoc doc({"{type: text, text: '一二三四五六七', box: {w: 100, h: 30}, style: {writingMode: vertical_rl}}",
               "{type: text, text: '一二三四五六七', box: {w: 20, h: 30},"
               " style: {writingMode: vertical_rl, textOverflow: ellipsis}}",
               "{type: text, text: '一二三四五六七', box: {w: 20, h: 30},"
               " style: {writingMode: vertical_rl, textOverflow: clip}}"});
  const auto atom = doc.lay(0);
  ASSERT_TRUE(atom);
  const TextBlock& b = *blocks_of(*atom).at(0);
  EXPECT_EQ(b.style->vertical, style::TextOrientation::mixed);
  // Columns are placed by their centre line and not by a baseline, so the style leaves it unset.
  EXPECT_FALSE(b.style->baseline);
  EXPECT_EQ(b.style->line_height, 14);
  // Columns are 14 pt wide and start from the right edge: 100 - 14 = 86, then 72 and 58. Three
  // kanji fill the 30 pt height, which leaves one for the last column.
  const struct {
    const char* text;
    double x, length;
  } columns[] = {{"一二三", 86, 30}, {"四五六", 72, 30}, {"七", 58, 10}};
  ASSERT_EQ(b.lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b.lines[i].text, columns[i].text);
    EXPECT_EQ(b.lines[i].x, columns[i].x);
    EXPECT_EQ(b.lines[i].y, 0);
    EXPECT_EQ(b.lines[i].width, columns[i].length);
    // The column centre lies 7 pt in from its left edge, and the 10 pt em box spans from 2 to 12
    // within the 14 pt.
    EXPECT_EQ(columns_of(*atom)[i],
              (ColumnMetric{0, columns[i].length, columns[i].x + 7, columns[i].x + 2, columns[i].x + 12}));
  }
  EXPECT_EQ(atom->height, 30);

  // Too narrow: the columns run out of the box to the left, and an ellipsis
  // is not set vertically.
  const auto narrow = doc.lay(1);
  EXPECT_EQ(blocks_of(*narrow).at(0)->lines.size(), 3u);
  // Three columns of 14 pt need 42 pt. The rejected ellipsis is reported first, then the overflow
  // of the text set without it.
  EXPECT_EQ(
      doc.diagnostics(),
      (std::vector<std::string>{
          "vertical_text_unsupported: textOverflow: ellipsis does not support vertical writing "
          "(writingMode: vertical_rl) in v1 (at items[1])",
          "vertical_text_overflow: vertical text needs 3 columns (42pt) but the box is 20pt wide (at items[1])"}));

  // Clipped to the box: the columns wholly left of it are left out.
  const auto clipped = doc.lay(2);
  ASSERT_EQ(clipped->items.size(), 1u);
  const auto& clip = std::get<ClipShape>(clipped->items[0].v);
  EXPECT_EQ((std::array{clip.x, clip.y, clip.w, clip.h}), (std::array{0.0, 0.0, 20.0, 30.0}));
  const auto& kept = std::get<TextBlock>(clip.items.at(0).v).lines;
  // The second column covers -8 to 6 and still shows in part, so it is kept whole and the clip
  // trims it. The third ends at -8, outside the box.
  ASSERT_EQ(kept.size(), 2u);  // at x 6 and -8; the third starts at -22
  EXPECT_EQ(kept[1].x, -8);

  // In a flow body the columns go on on later pages: nothing to report.
  doc.ctx().diagnostics.items.clear();
  doc.ctx().in_flow = true;
  doc.lay(1);
  EXPECT_EQ(doc.diagnostics().size(), 1u);  // the ellipsis only
}

TEST(TextVertical, WithoutAHeightTheColumnsTakeTheRegionAndTheBoxShrinksToThem) {
  // The YAML string is in double quotes so that its \n becomes a real line break, which starts a
  // new column. Single quotes would leave the two characters in the text.
  TextDoc doc(
      {"{type: text, text: \"一二\\n三四五\", box: {w: 50, padding: 2},"
       " style: {writingMode: vertical_rl, textAlign: center}, ruby: [{base: 四五, text: しご}]}"});
  const auto atom = doc.lay(0, Region{.height = 100, .x = 0, .width = 300});
  const auto blocks = blocks_of(*atom);
  const TextBlock& b = *blocks.at(0);
  ASSERT_EQ(b.lines.size(), 2u);
  // The region offers 100 pt, but the box closes around the longest column: three kanji make 30,
  // plus 4 of padding.
  EXPECT_EQ(atom->height, 34);  // the longest column and the padding
  // The content box runs from 2 to 48, so the first column starts at 48 - 14 = 34 and the second
  // at 20.
  EXPECT_EQ(b.lines[0].x, 34);
  // The first column is 20 pt long against 30 for the second, and half of the difference is the 5.
  EXPECT_EQ(b.lines[0].y, 2 + 5);  // centred along the longest column
  EXPECT_EQ(b.lines[1].y, 2);
  // The reading stands to the right of its base's em box, centred on it.
  ASSERT_EQ(blocks.size(), 2u);
  const TextBlock& r = *blocks[1];
  EXPECT_EQ(r.style->vertical, style::TextOrientation::mixed);
  // The base is in the column at 20, whose centre is at 27; half an em further right is the edge
  // of its em box.
  EXPECT_EQ(r.lines.at(0).x, 20 + 7 + 5);
  // 四五 starts one kanji below the 2 pt padding and is 20 pt long, so its middle is at 22.
  EXPECT_EQ(r.lines[0].y + r.lines[0].width / 2, 2 + 10 + 10);
  EXPECT_EQ(doc.ctx().ruby_lines, std::vector<std::size_t>{1});
}

TEST(TextFonts, FamiliesFacesAndMissingGlyphs) {
  TextDoc doc({"{type: text, text: A, style: {fontFamily: Mincho}}",
               "{type: text, text: B, style: {fontFamily: Mincho}}",
               "{type: text, text: C, style: {fontFamily: Sans, fontWeight: bold, fontStyle: italic}}",
               "{type: text, text: '鬱★A鬱 ★'}"});
  // Items 0 and 2 are laid again below, which also shows that a repeated problem does not repeat
  // its diagnostic.
  for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(doc.lay(i));
  const auto unknown = doc.lay(0);
  EXPECT_EQ(blocks_of(*unknown).at(0)->style->font_id, "gothic");
  const auto synthetic = doc.lay(2);
  const TextBlock& b = *blocks_of(*synthetic).at(0);
  EXPECT_EQ(b.style->font_id, "sans");
  EXPECT_EQ(b.style->fallback_ids, std::vector<std::string>{"gothic"});
  // The family is found but has no bold italic face here, so both traits are synthesized on the
  // face it does have.
  EXPECT_TRUE(b.style->synthetic_bold && b.style->synthetic_italic);
  const auto diagnostics = doc.diagnostics();
  // The unknown family occurs in two items and is reported for the first one. The missing glyphs
  // are listed once each, in order of first appearance, although 鬱 occurs twice.
  EXPECT_EQ(diagnostics,
            (std::vector<std::string>{
                "unknown_font_family: fontFamily `Mincho` matches no loaded family or face id; using the default face "
                "(at items[0])",
                "missing_glyph: font `gothic` has no glyph for these characters, which render as blank boxes: 鬱★ "
                "(at items[3])"}));
}

TEST(TextItem, ContentChoiceAndTheValuesAStyleChecks) {
  std::vector<std::string> spans;
  // One span more than the cap of 256, to show that the excess is dropped and the rest still
  // render.
  for (int i = 0; i < 257; ++i) spans.push_back("{text: x}");
  std::string many = "{type: text, spans: [";
  for (std::size_t i = 0; i < spans.size(); ++i) many += (i ? ", " : "") + spans[i];
  many += "]}";
  TextDoc doc(
      {"{type: text, id: nothing}", many, "{type: text, text: a, data: {key: name}, style: {letterSpacing: 2000}}",
       "{type: text, data: {key: missing}, box: {h: 20}}"},
      R"({"name": "from data"})");
  // With neither text nor data there is no atom at all, unlike the last item, whose data key is
  // merely absent.
  EXPECT_FALSE(doc.lay(0));
  const auto capped = doc.lay(1);
  std::size_t runs = 0;
  // Runs are summed over the lines because the text may wrap. A span of one character cannot be
  // split by a break, so the sum equals the number of spans kept.
  for (const auto& line : blocks_of(*capped).at(0)->lines) runs += line.runs.size();
  EXPECT_EQ(runs, 256u);
  const auto data = doc.lay(2);
  const TextBlock& b = *blocks_of(*data).at(0);
  // When an item has both text and data, the data value is the one drawn.
  EXPECT_EQ(b.lines.at(0).text, "from data");
  EXPECT_EQ(b.style->letter_spacing, 0);
  const auto missing = doc.lay(3);
  // Missing data leaves a block without lines, so the box still takes its height and the layout
  // around it does not move.
  EXPECT_TRUE(blocks_of(*missing).at(0)->lines.empty());
  EXPECT_EQ(missing->height, 20);  // the box is kept
  EXPECT_EQ(
      doc.diagnostics(),
      (std::vector<std::string>{
          "empty_text_item: text item has neither `text` nor `data` (at items[0])",
          "too_many_spans: item lists 257 spans (over the 256 cap); only the first 256 render (at items[1])",
          "invalid_letter_spacing: letterSpacing 2000 is not a finite value within ±1000pt; using 0 (at items[2])",
          "missing_data: params do not contain `missing` (at items[3])"}));
}

TEST(TextMark, AnOvalAroundTheGlyphsOfEveryLine) {
  TextDoc doc({"{type: text, text: 'Hello world, this wraps', box: {w: 60, margin: {top: 6}}, mark: {}}",
               "{type: text, text: 'Yes', mark: {padding: 2, data: {key: chosen},"
               " style: {borderWidth: 3, borderColor: '#ff0000', backgroundColor: '#00ff00'}}}",
               "{type: text, text: 'No', mark: {data: {key: other}}}"},
              R"({"chosen": true, "other": false})");
  const auto atom = doc.lay(0);
  // A mark without data is drawn unconditionally; the two marks below depend on a param.
  ASSERT_EQ(atom->items.size(), 2u);  // the text, then the outline over it
  const auto& outline = std::get<PathShape>(atom->items[1].v);
  EXPECT_EQ(outline.stroke_width, 1);
  EXPECT_EQ(outline.stroke, (layout_tree::Color{0, 0, 0}));
  EXPECT_FALSE(outline.fill);
  // The band of both lines (moved down by the margin with everything else),
  // with 4 pt of room on every side.
  const auto& lines = lines_of(*atom);
  const double left = lines[0].x - 4, right = std::max(lines[0].width, lines[1].width) + 4;
  // The path starts at the right end of the oval, halfway up the band. The band runs from 8, the
  // top of the first em box, to 32, the bottom of the second, so the start is at y 20; equal room
  // above and below does not change that.
  const auto& start = std::get<image::MoveTo>(outline.cmds.at(0));
  EXPECT_NEAR(start.x, right, 1e-9);  // the rightmost point of the oval
  EXPECT_NEAR(start.y, (lines[0].em_top + lines[1].em_bottom) / 2, 1e-9);
  EXPECT_NEAR(left, -4, 1e-9);
  EXPECT_EQ(lines[0].em_top, 6 + 2);

  const auto filled = doc.lay(1);
  // Setting a background colour adds a separate fill shape before the text. Filling the outline
  // itself would paint over the words, as it comes last.
  ASSERT_EQ(filled->items.size(), 3u);  // fill under the text, outline over it
  EXPECT_EQ(std::get<PathShape>(filled->items[0].v).fill, (layout_tree::Color{0, 1, 0}));
  EXPECT_EQ(std::get<PathShape>(filled->items[2].v).stroke_width, 3);
  // The param is false, so neither outline nor fill is added, and nothing is reported.
  EXPECT_EQ(doc.lay(2)->items.size(), 1u);
  EXPECT_EQ(doc.diagnostics(), std::vector<std::string>{});
}

TEST(TextFragments, AFragmentKeepsItsLinesTheirReadingsAndTheirMetrics) {
  // Five lines of three kanji; line 2 holds the only reading.
  TextDoc doc(
      {"{type: text, text: '一二三四五六七八九十一二三', box: {w: 36, padding: 3},"
       " ruby: [{base: 八, text: はち}]}",
       "{type: text, text: '一二三四五六七', box: {w: 100, h: 30}, style: {writingMode: vertical_rl}}"});
  const auto atom = doc.lay(0);
  const auto blocks = blocks_of(*atom);
  const TextBlock& base = *blocks.at(0);
  ASSERT_EQ(base.lines.size(), 5u);
  const std::vector<TextBlock> ruby{*blocks.at(1)};
  // The indices live in the shared context, so they are copied here and stay paired with the ruby
  // blocks taken from this atom.
  const std::vector<std::size_t> base_lines = doc.ctx().ruby_lines;
  ASSERT_EQ(base_lines, std::vector<std::size_t>{2});

  const double shift = fragment_shift(base, 2, 100);
  EXPECT_EQ(shift, 100 - (3 + 28));
  const TextBlock part = lines_for_fragment(base, 2, 4, 100);
  ASSERT_EQ(part.lines.size(), 2u);
  EXPECT_EQ(part.lines[0].text, "七八九");
  EXPECT_EQ(part.lines[0].y, 100);
  EXPECT_EQ(part.lines[1].y, 114);
  // The baseline is an offset within a line, so moving the lines leaves it alone.
  EXPECT_EQ(part.style->baseline, base.style->baseline);

  const auto carried = RubyCarry::for_lines(ruby, base_lines, 2, 4, shift);
  ASSERT_EQ(carried.size(), 1u);
  EXPECT_EQ(carried[0].lines.at(0).y, ruby[0].lines.at(0).y + shift);
  EXPECT_TRUE(RubyCarry::for_lines(ruby, base_lines, 0, 2, shift).empty());

  // The border goes at 97 so that, after 3 pt of padding, the content starts at 100 where the
  // lines do. Its height is two lines of 14 plus both paddings, 34.
  const PlacedBox fitted = fit_box_to_fragment(atom->boxes.at(0), 2, 4, 97, 34, shift);
  EXPECT_EQ(fitted.border, (layout_tree::BoxRect{0, 97, 36, 34}));
  EXPECT_EQ(fitted.content, (layout_tree::BoxRect{3, 100, 30, 28}));
  const auto& metrics = std::get<std::vector<LineMetric>>(*fitted.text);
  ASSERT_EQ(metrics.size(), 2u);
  EXPECT_EQ(metrics[0].baseline, lines_of(*atom)[2].baseline + shift);

  // Columns move sideways: the third takes the first one's place.
  const auto vertical = doc.lay(1);
  const TextBlock& columns = *blocks_of(*vertical).at(0);
  // For vertical text the position is an x: the column at 58 moves to 86 and keeps its y.
  const TextBlock last = lines_for_fragment(columns, 2, 3, columns.lines[0].x);
  ASSERT_EQ(last.lines.size(), 1u);
  EXPECT_EQ(last.lines[0].x, 86);
  EXPECT_EQ(last.lines[0].y, 0);
}

TEST(TextBlockOp, ACellBlockAlignsInItsHeightAndRecordsItsChrome) {
  Fixture f({.fonts = testing::test_fonts()});
  Ctx& ctx = f.ctx;
  ComputedStyle s;
  s.vertical_align = style::VerticalAlign::middle;
  s.background_color = "#ffffff";
  // This path is what ends up on the box checked below, as text_block is called here without
  // TextDoc.
  ctx.enter_item("items[0]");
  const BlockOut out = ctx.text_block("表", s, 10, 50, 40, Edges{4, 4, 4, 4}, "https://example.com");
  ASSERT_EQ(out.items.size(), 2u);  // the background, then the text
  const auto& bg = std::get<layout_tree::RectShape>(out.items[0].v);
  EXPECT_EQ((std::array{bg.x, bg.y, bg.w, bg.h}), (std::array{10.0, 0.0, 50.0, 40.0}));
  const auto& b = std::get<TextBlock>(out.items[1].v);
  EXPECT_EQ(b.style->link, "https://example.com");
  // The cell is 40 high; less 8 of padding and the 14 pt line, 18 are left, and middle puts 9
  // above the text. The same 9 and 9 are recorded in block_chrome.
  EXPECT_EQ(b.lines.at(0).y, 4 + 9);
  EXPECT_EQ(b.lines[0].x, 14);
  EXPECT_EQ(out.height, 40);
  ASSERT_TRUE(ctx.block_chrome);
  EXPECT_EQ(ctx.block_chrome->above, 9);
  EXPECT_EQ(ctx.block_chrome->below, 9);
  EXPECT_TRUE(ctx.block_chrome->paint);
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_EQ(out.boxes[0].path, "items[0]");
  EXPECT_TRUE(out.boxes[0].linked);

  // The cell is 30 wide and 50 high. The three characters fit in one column at the right edge, 30
  // - 14 = 16, and the block keeps the full 50 of the cell.
  const BlockOut column = ctx.vertical_text_block("表です", ComputedStyle{}, 0, 30, 50, Edges{});
  EXPECT_EQ(column.height, 50);
  EXPECT_EQ(std::get<TextBlock>(column.items.at(0).v).lines.at(0).x, 16);
}

}  // namespace
}  // namespace vornask::layout::text_checks
