#include <gtest/gtest.h>
#include <hb-ot.h>
#include <unicode/uchar.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures.hpp"
#include "platform/utf8/utf8.hpp"
#include "text/shape.hpp"
#include "text/shaping.hpp"
#include "text/words.hpp"

namespace vornask::text {
namespace {

constexpr std::string_view space_kern_file = "NotoSans-ascii-space-kern.ttf";
constexpr std::string_view class_kern_file = "NotoSans-ascii-class-kern.ttf";

// Texts from a vocabulary of kerning pairs, ligatures, digits, Latin-1
// letters, CJK and characters that keep a run from being split into words,
// joined by single, double, leading and trailing spaces or by nothing.
std::vector<std::string> random_texts(std::size_t count) {
  static constexpr std::string_view vocabulary[] = {
      "AV",       "To",     "Ta",      "office", "fifty",  "ffl",     "Widget", "Invoice", "1,234.50", "12.00",
      "2026-12-28", "(VAT)", "\"Yes.\"", "café",  "naïve",  "Æsop",    "ß",      "×",       "½",        "¥500",
      "東京",     "請求書", "「あ」",  "〜",     "—",      "e\u0301", "a\u00AD", "x\ty",   "ไทย",      "W.",
  };
  static constexpr std::string_view joins[] = {" ", " ", " ", "  ", ""};
  std::mt19937 rng(20261228);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string t;
    if (rng() % 6 == 0) t += " ";
    const std::size_t words = 1 + rng() % 7;
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) t += joins[rng() % std::size(joins)];
      t += vocabulary[rng() % std::size(vocabulary)];
    }
    if (rng() % 6 == 0) t += rng() % 2 ? " " : "  ";
    out.push_back(std::move(t));
  }
  return out;
}

TEST(WordReuse, RunsBuiltFromWordsEqualRunsShapedWhole) {
  // Faces reused across every run, and faces that only ever shape whole.
  const auto latin = testing::load_face(testing::latin_file, "latin");
  const auto cjk = testing::load_face(testing::cjk_file, "cjk");
  const auto thai = testing::load_face(testing::thai_file, "thai");
  const auto ref_latin = testing::load_face(testing::latin_file, "latin");
  const auto ref_cjk = testing::load_face(testing::cjk_file, "cjk");
  const auto ref_thai = testing::load_face(testing::thai_file, "thai");
  ASSERT_TRUE(detail::spaces_stand_apart(*latin, HB_SCRIPT_LATIN, false));
  ASSERT_TRUE(detail::spaces_stand_apart(*latin, HB_SCRIPT_COMMON, true));

  struct Chains {
    std::vector<const FontFace*> reused;
    std::vector<const FontFace*> whole;
  };
  const Chains chains[] = {
      {{latin.get(), cjk.get(), thai.get()}, {ref_latin.get(), ref_cjk.get(), ref_thai.get()}},
      {{latin.get()}, {ref_latin.get()}},
      {{cjk.get(), latin.get()}, {ref_cjk.get(), ref_latin.get()}},
      {{thai.get(), latin.get()}, {ref_thai.get(), ref_latin.get()}},
  };
  const ShapeOptions options[] = {
      {},
      {.letter_spacing = 0.75},
      {.spacing_trim = TextSpacingTrim::trim_start, .line_start = true},
      {.letter_spacing = -0.5, .spacing_trim = TextSpacingTrim::normal},
  };
  const double sizes[] = {7, 9.5, 12.25};
  const auto texts = random_texts(400);
  std::size_t n = 0;
  for (const std::string& text : texts) {
    const Chains& c = chains[n % std::size(chains)];
    const ShapeOptions& o = options[(n / 3) % std::size(options)];
    for (const double size : sizes) {
      const auto expected = detail::shape_whole(c.whole, text, size, o);
      ASSERT_EQ(shape_run(c.reused, text, size, o), expected) << "'" << text << "' at " << size << " in chain " << n % 4;
      ASSERT_EQ(run_width(c.reused, text, size, o), run_width(c.whole, text, size, o)) << text;
    }
    ++n;
  }
  // Past what a store keeps: it starts afresh and the answers stay.
  const std::vector<const FontFace*> alone{latin.get()};
  const std::vector<const FontFace*> alone_whole{ref_latin.get()};
  for (int i = 0; i < 6000; ++i) shape_run(alone, "n" + std::to_string(i * 7919), 9, {});
  for (std::size_t i = 0; i < 40; ++i) {
    ASSERT_EQ(shape_run(alone, texts[i], 11, {}), detail::shape_whole(alone_whole, texts[i], 11, {})) << texts[i];
  }
}

// Pieces past what a store keeps, or past what its compact records hold,
// are shaped alone or the run whole; asked again, the answer stays.
TEST(WordReuse, LongPiecesEqualRunsShapedWhole) {
  const auto latin = testing::load_face(testing::latin_file, "latin");
  const auto ref = testing::load_face(testing::latin_file, "latin");
  const std::vector<const FontFace*> chain{latin.get()};
  const std::vector<const FontFace*> whole{ref.get()};
  std::string kept_limit;
  for (int i = 0; i < 9; ++i) kept_limit += "Tofflé.";  // 63 bytes
  const std::string texts[] = {
      kept_limit + "x",
      "AV " + kept_limit + "xy To",
      "Ta " + std::string(300, 'W') + " fifty " + std::string(256, 'o'),
      std::string(255, 'i') + "  " + kept_limit + kept_limit,
  };
  for (const std::string& text : texts) {
    for (const double spacing : {0.0, 0.5}) {
      const ShapeOptions o{.letter_spacing = spacing};
      const auto expected = detail::shape_whole(whole, text, 10, o);
      ASSERT_EQ(shape_run(chain, text, 10, o), expected) << text.size();
      ASSERT_EQ(shape_run(chain, text, 10, o), expected) << text.size();
    }
  }
}

TEST(WordReuse, IsRefusedWhenTheSpaceTakesPartInKerning) {
  struct Case {
    std::string_view file;
    std::string_view text;
    std::size_t kerned;  // the glyph a whole-run shaping kerns against the space
  };
  const Case cases[] = {
      {space_kern_file, "AV A AV", 2},  // the space of the pair space, A
      {class_kern_file, "Ta T x", 3},   // T before any glyph the pair's classes leave out
  };
  const auto plain = testing::load_face(testing::restricted_file, "plain");
  for (const Case& k : cases) {
    const auto face = testing::load_face(k.file, "kerned");
    for (const bool spaced : {false, true}) {
      EXPECT_FALSE(detail::spaces_stand_apart(*face, HB_SCRIPT_LATIN, spaced)) << k.file;
      EXPECT_FALSE(detail::spaces_stand_apart(*face, HB_SCRIPT_COMMON, spaced)) << k.file;
    }
    const std::vector<const FontFace*> chain{face.get()};
    const std::vector<const FontFace*> plain_chain{plain.get()};
    const auto glyphs = shape_run(chain, k.text, 10, {});
    EXPECT_EQ(glyphs, detail::shape_whole(chain, k.text, 10, {})) << k.file;
    // The kerning shows: the same glyph is narrower than in the face without it.
    const auto unkerned = shape_run(plain_chain, k.text, 10, {});
    ASSERT_EQ(glyphs.size(), unkerned.size());
    EXPECT_LT(glyphs[k.kerned].advance, unkerned[k.kerned].advance) << k.file;
  }
}

// The short cuts for characters below U+0100 (and ASCII scripts) give what
// the full lookups give.
TEST(WordReuse, ShortCutsBelowU0100AgreeWithTheFullLookups) {
  const auto latin = testing::load_face(testing::latin_file, "latin");
  const auto cjk = testing::load_face(testing::cjk_file, "cjk");
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
  for (char32_t c = 0; c < 0x300; ++c) {
    const auto u = static_cast<UChar32>(c);
    EXPECT_EQ(detail::is_ignorable(c),
              u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_charType(u) == U_CONTROL_CHAR)
        << static_cast<unsigned>(c);
    for (const FontFace* f : {latin.get(), cjk.get()}) {
      hb_codepoint_t gid = 0;
      EXPECT_EQ(f->covers(c), hb_font_get_nominal_glyph(f->hb_font(), c, &gid) != 0) << static_cast<unsigned>(c);
    }
    if (c >= 0x100) continue;
    // One run for any text of these characters: none has a script of its own
    // but Latin.
    const hb_script_t s = hb_unicode_script(ufuncs, c);
    EXPECT_TRUE(s == HB_SCRIPT_LATIN || s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED) << static_cast<unsigned>(c);
    if (c < 0x80) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      EXPECT_EQ(s, letter ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON) << static_cast<unsigned>(c);
    }
  }
}

// Latin-1 text takes, character by character, the first face that covers
// it, and a run said to be plain words is.
TEST(WordReuse, Latin1RunsTakeTheFirstFaceCoveringEachCharacter) {
  const auto ascii = testing::load_face(testing::restricted_file, "ascii");
  const auto latin = testing::load_face(testing::latin_file, "latin");
  const auto thai = testing::load_face(testing::thai_file, "thai");  // a few ASCII characters only
  const std::vector<const FontFace*> chains[] = {
      {ascii.get(), latin.get()}, {thai.get(), latin.get()}, {thai.get(), ascii.get()}, {ascii.get()}, {thai.get()}};
  std::vector<detail::Segment> segments;
  for (const auto& chain : chains) {
    for (char32_t c = 0; c < 0x100; ++c) {
      std::string ch;
      platform::utf8::append(ch, c);
      for (const std::string& text : {"x" + ch + "y", ch, ch + " " + ch, "\xC3" + ch}) {
        detail::itemize(chain, text, segments);
        std::uint32_t at = 0;
        for (const detail::Segment& seg : segments) {
          ASSERT_EQ(seg.begin, at) << static_cast<unsigned>(c);
          if (seg.plain) {
            EXPECT_TRUE(detail::plain_words(text, seg.begin, seg.end)) << static_cast<unsigned>(c);
          }
          for (std::uint32_t i = seg.begin; i < seg.end;) {
            const auto d = platform::utf8::decode_at(text, i);
            i += static_cast<std::uint32_t>(d.len);
            if (detail::is_ignorable(d.cp)) continue;
            std::uint32_t first = 0;
            while (first < chain.size() && !chain[first]->covers(d.cp)) ++first;
            EXPECT_EQ(seg.face, first == chain.size() ? 0 : first) << static_cast<unsigned>(c) << " in " << chain.size();
          }
          at = seg.end;
        }
        ASSERT_EQ(at, text.size());
      }
    }
  }
}

}  // namespace
}  // namespace vornask::text
