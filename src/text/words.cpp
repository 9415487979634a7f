#include "text/words.hpp"

#include <hb-ot.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/hb/hb.hpp"

namespace vornask::text::detail {

namespace {

constexpr unsigned ignore_base_glyphs = 0x0002;

// Big-endian reads from a layout table; a read past its end makes the whole
// table suspect, and a suspect table refuses reuse.
class TableReader {
 public:
  explicit TableReader(hb_blob_t* blob) {
    unsigned len = 0;
    data_ = hb_blob_get_data(blob, &len);
    len_ = data_ != nullptr ? len : 0;
  }

  bool ok() const { return ok_; }

  std::uint16_t u16(std::size_t at) {
    if (at + 2 > len_) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint16_t>((static_cast<unsigned char>(data_[at]) << 8) |
                                      static_cast<unsigned char>(data_[at + 1]));
  }

  std::uint32_t u32(std::size_t at) { return (static_cast<std::uint32_t>(u16(at)) << 16) | u16(at + 2); }

  // The class of a glyph in the class definition at `at` (0 when absent).
  std::uint16_t class_of(std::size_t at, std::uint32_t gid) {
    const std::uint16_t format = u16(at);
    if (format == 1) {
      const std::uint16_t start = u16(at + 2);
      const std::uint16_t count = u16(at + 4);
      return gid >= start && gid - start < count ? u16(at + 6 + 2 * (gid - start)) : 0;
    }
    if (format == 2) {
      const std::uint16_t ranges = u16(at + 2);
      for (std::size_t r = 0; r < ranges && ok_; ++r) {
        const std::size_t rec = at + 4 + 6 * r;
        if (gid >= u16(rec) && gid <= u16(rec + 2)) return u16(rec + 4);
      }
    }
    return 0;
  }

 private:
  const char* data_ = nullptr;
  std::size_t len_ = 0;
  bool ok_ = true;
};

// Whether a class sequence of `count` entries at `at` names class 0, the
// class of every glyph its definition leaves out.
bool names_class_zero(TableReader& t, std::size_t at, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (t.u16(at + 2 * k) == 0) return true;
  }
  return false;
}

// Whether any rule of the class rule sets whose count is at `count_at`
// (offsets after it, from `base`) satisfies `hit(rule offset)`.
template <typename Hit>
bool any_class_rule(TableReader& t, std::size_t base, std::size_t count_at, Hit&& hit) {
  const std::uint16_t sets = t.u16(count_at);
  for (std::size_t s = 0; s < sets && t.ok(); ++s) {
    const std::uint16_t set_off = t.u16(count_at + 2 + 2 * s);
    if (set_off == 0) continue;
    const std::size_t set = base + set_off;
    const std::uint16_t rules = t.u16(set);
    for (std::size_t r = 0; r < rules && t.ok(); ++r) {
      if (hit(set + t.u16(set + 2 + 2 * r))) return true;
    }
  }
  return false;
}

// Class-based rules match their class 0 against any glyph left out of the
// class definition, which HarfBuzz's glyph collection does not report: does
// this subtable match the space (class 0 in its definitions) that way?
bool class_zero_reaches(TableReader& t, bool gpos, unsigned type, std::size_t sub, std::uint32_t space) {
  const std::uint16_t format = t.u16(sub);
  if (format != 2) return false;
  const bool context = gpos ? type == 7 : type == 5;
  const bool chain = gpos ? type == 8 : type == 6;
  if (gpos && type == 2) {
    // Pair adjustment by class: the second glyph's class 0 column must
    // change nothing for any first glyph.
    const std::uint16_t f1 = t.u16(sub + 4);
    const std::uint16_t f2 = t.u16(sub + 6);
    if (t.class_of(sub + t.u16(sub + 10), space) != 0) return false;  // then it is collected
    const std::uint16_t class1 = t.u16(sub + 12);
    const std::uint16_t class2 = t.u16(sub + 14);
    if (class2 == 0) return false;
    const std::size_t words = static_cast<std::size_t>(std::popcount(f1) + std::popcount(f2));
    for (std::size_t r = 0; r < class1 && t.ok(); ++r) {
      const std::size_t rec = sub + 16 + 2 * words * (r * class2);
      for (std::size_t w = 0; w < words; ++w) {
        if (t.u16(rec + 2 * w) != 0) return true;
      }
    }
    return false;
  }
  if (context) {
    if (t.class_of(sub + t.u16(sub + 4), space) != 0) return false;
    return any_class_rule(t, sub, sub + 6, [&](std::size_t rule) {
      const std::uint16_t glyphs = t.u16(rule);
      return glyphs > 1 && names_class_zero(t, rule + 4, glyphs - 1u);
    });
  }
  if (chain) {
    const std::array<bool, 3> zero = {t.class_of(sub + t.u16(sub + 4), space) == 0,
                                      t.class_of(sub + t.u16(sub + 6), space) == 0,
                                      t.class_of(sub + t.u16(sub + 8), space) == 0};
    if (!zero[0] && !zero[1] && !zero[2]) return false;
    return any_class_rule(t, sub, sub + 10, [&](std::size_t at) {
      const std::uint16_t backtrack = t.u16(at);
      if (zero[0] && names_class_zero(t, at + 2, backtrack)) return true;
      at += 2 + 2 * static_cast<std::size_t>(backtrack);
      const std::uint16_t input = t.u16(at);
      if (zero[1] && input > 1 && names_class_zero(t, at + 2, input - 1u)) return true;
      at += 2 + 2 * static_cast<std::size_t>(input > 0 ? input - 1 : 0);
      return zero[2] && names_class_zero(t, at + 2, t.u16(at));
    });
  }
  return false;
}

// Whether a lookup could reach the space where HarfBuzz's glyph collection
// does not say so: by skipping it as a base glyph, or through class 0.
bool lookup_reaches_space(TableReader& t, bool gpos, unsigned index, std::uint32_t space, bool base_like) {
  const std::size_t list = t.u16(8);
  const std::size_t lookup = list + t.u16(list + 2 + 2 * static_cast<std::size_t>(index));
  const unsigned type = t.u16(lookup);
  const unsigned flags = t.u16(lookup + 2);
  if (base_like && (flags & ignore_base_glyphs) != 0) return true;
  const std::uint16_t subtables = t.u16(lookup + 4);
  for (std::size_t k = 0; k < subtables && t.ok(); ++k) {
    std::size_t sub = lookup + t.u16(lookup + 6 + 2 * k);
    unsigned sub_type = type;
    if (type == (gpos ? 9u : 7u)) {
      sub_type = t.u16(sub + 2);
      sub += t.u32(sub + 4);
    }
    if (class_zero_reaches(t, gpos, sub_type, sub, space)) return true;
  }
  return !t.ok();
}

bool has_table(hb_face_t* face, hb_tag_t tag) { return hb_blob_get_length(platform::hb::table(face, tag).get()) > 0; }

}  // namespace

bool spaces_stand_apart(const FontFace& face, hb_script_t script, bool spaced) {
  if (script != HB_SCRIPT_LATIN && script != HB_SCRIPT_COMMON) return false;
  if (!face.covers(U' ')) return false;
  hb_face_t* hf = face.hb_face();
  for (const hb_tag_t tag : {HB_TAG('k', 'e', 'r', 'n'), HB_TAG('k', 'e', 'r', 'x'), HB_TAG('m', 'o', 'r', 'x'),
                             HB_TAG('m', 'o', 'r', 't'), HB_TAG('t', 'r', 'a', 'k')}) {
    if (has_table(hf, tag)) return false;
  }
  const std::uint32_t space = face.nominal_glyph(U' ');
  // Without glyph classes HarfBuzz takes the space for a base glyph; an
  // unclassified glyph is skipped by no lookup.
  bool base_like = true;
  if (hb_ot_layout_has_glyph_classes(hf)) {
    const hb_ot_layout_glyph_class_t c = hb_ot_layout_get_glyph_class(hf, space);
    if (c == HB_OT_LAYOUT_GLYPH_CLASS_UNCLASSIFIED) {
      base_like = false;
    } else if (c != HB_OT_LAYOUT_GLYPH_CLASS_BASE_GLYPH) {
      return false;
    }
  }

  // The plan HarfBuzz makes for such a run, and the lookups it applies.
  hb_segment_properties_t props = HB_SEGMENT_PROPERTIES_DEFAULT;
  props.direction = HB_DIRECTION_LTR;
  props.script = script;
  props.language = hb_language_from_string("ja", 2);
  hb_shape_plan_t* plan = hb_shape_plan_create_cached(hf, &props, spaced ? no_ligatures : nullptr, spaced ? 3 : 0,
                                                      nullptr);
  const auto set_of = [] { return std::unique_ptr<hb_set_t, decltype(&hb_set_destroy)>(hb_set_create(), hb_set_destroy); };
  auto gsub = set_of();
  auto gpos = set_of();
  hb_ot_shape_plan_collect_lookups(plan, HB_OT_TAG_GSUB, gsub.get());
  hb_ot_shape_plan_collect_lookups(plan, HB_OT_TAG_GPOS, gpos.get());
  hb_shape_plan_destroy(plan);

  // Random alternates follow a state that runs through the whole buffer.
  auto random = set_of();
  const hb_tag_t rand_feature[] = {HB_TAG('r', 'a', 'n', 'd'), HB_TAG_NONE};
  hb_ot_layout_collect_lookups(hf, HB_OT_TAG_GSUB, nullptr, nullptr, rand_feature, random.get());
  hb_set_intersect(random.get(), gsub.get());
  if (!hb_set_is_empty(random.get())) return false;

  auto touched = set_of();
  for (const auto& [tag, lookups] : {std::pair{HB_OT_TAG_GSUB, gsub.get()}, std::pair{HB_OT_TAG_GPOS, gpos.get()}}) {
    const platform::hb::Blob blob = platform::hb::table(hf, tag);
    TableReader reader(blob.get());
    for (hb_codepoint_t index = HB_SET_VALUE_INVALID; hb_set_next(lookups, &index);) {
      hb_ot_layout_lookup_collect_glyphs(hf, tag, index, touched.get(), touched.get(), touched.get(), touched.get());
      if (hb_set_has(touched.get(), space)) return false;
      if (lookup_reaches_space(reader, tag == HB_OT_TAG_GPOS, index, space, base_like)) return false;
    }
  }
  return true;
}

bool plain_words(std::string_view text, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t i = begin; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) continue;
    if (i + 1 >= end) return false;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    // U+00A0..U+00BF but the soft hyphen, and U+00C0..U+00FF.
    if (!((c == 0xC2 && next >= 0xA0 && next <= 0xBF && next != 0xAD) || (c == 0xC3 && next >= 0x80 && next <= 0xBF))) {
      return false;
    }
    ++i;
  }
  return true;
}

Words::Store* Words::store(const FontFace& face, hb_script_t script, bool spaced) {
  for (const Verdict& v : verdicts_) {
    if (v.script == script && v.spaced == spaced) return v.store.get();
  }
  auto store = spaces_stand_apart(face, script, spaced) ? std::make_unique<Store>(script, spaced) : nullptr;
  verdicts_.push_back(Verdict{script, spaced, std::move(store)});
  return verdicts_.back().store.get();
}

std::span<const Words::Glyph> Words::Store::shape(const FontFace& face, std::string_view piece, Shaper& shaper,
                                                  bool keep) {
  shaper.shape_alone(face, piece, script_, spaced_);
  const auto in = shaper.infos();
  const auto pos = shaper.positions();
  const auto len = static_cast<std::uint32_t>(piece.size());
  if (in.empty() || in[0].cluster != 0 || len > UINT8_MAX) return {};
  const auto fits16 = [](hb_position_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
  for (std::size_t k = 0; k < in.size(); ++k) {
    if (in[k].codepoint > UINT16_MAX || !fits16(pos[k].x_offset) || !fits16(pos[k].y_offset)) return {};
  }
  if (keep && (shapes_.size() >= max_words || glyphs_.size() + in.size() > max_glyphs)) {
    shapes_.clear();
    glyphs_.clear();
  }
  std::vector<Glyph>& into = keep ? glyphs_ : loose_;
  if (!keep) loose_.clear();
  const auto first = static_cast<std::uint32_t>(into.size());
  for (std::size_t k = 0; k < in.size(); ++k) {
    into.push_back(Glyph{pos[k].x_advance, static_cast<std::int16_t>(pos[k].x_offset),
                         static_cast<std::int16_t>(pos[k].y_offset), static_cast<std::uint16_t>(in[k].codepoint),
                         static_cast<std::uint8_t>(in[k].cluster), static_cast<std::uint8_t>(cluster_end(in, k, len))});
  }
  if (keep) shapes_.emplace(std::string(piece), Entry{first, static_cast<std::uint32_t>(in.size())});
  return std::span<const Glyph>(into).subspan(first);
}

}  // namespace vornask::text::detail
