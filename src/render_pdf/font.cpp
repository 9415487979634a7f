/*
 * Turns one text face into the objects of an embedded PDF font. The face's tables decide which of
 * three kinds it becomes, and the kind fixes how glyphs get their two-byte codes. Drawing records
 * a glyph on first use in parallel lists of glyph ids and slots; writing later subsets the face to
 * those glyphs and derives the widths, glyph map and text map from the same slots. The object
 * number must be taken with object_id before write, which stores the top font object under it.
 */
#include "render_pdf/font.hpp"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "platform/hb/hb.hpp"
#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {

namespace {

constexpr hb_tag_t tag_cff = HB_TAG('C', 'F', 'F', ' ');
constexpr hb_tag_t tag_cff2 = HB_TAG('C', 'F', 'F', '2');
constexpr hb_tag_t tag_glyf = HB_TAG('g', 'l', 'y', 'f');
constexpr hb_tag_t tag_head = HB_TAG('h', 'e', 'a', 'd');

// The view points into the blob's memory, so the blob must stay alive for as long as the view is
// read.
std::string_view table_bytes(const platform::hb::Blob& blob) {
  unsigned int len = 0;
  const char* data = hb_blob_get_data(blob.get(), &len);
  return {data, len};
}

// A big-endian reader that stops at the end instead of reading past it.
struct Reader {
  std::string_view d;
  std::size_t pos = 0;
  bool ok = true;
  // Past the end this returns 0 and clears ok, which later reads never set again, so a caller can
  // read several values and test ok once.
  std::uint32_t byte() {
    if (pos >= d.size()) {
      ok = false;
      return 0;
    }
    return static_cast<unsigned char>(d[pos++]);
  }
  std::uint32_t u16() {
    const std::uint32_t hi = byte();  // two statements: operands are unsequenced
    return hi << 8 | byte();
  }
  std::uint32_t offset(std::uint32_t size) {
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < size; ++i) v = v << 8 | byte();
    return v;
  }
};

// The entries of a CFF INDEX at the reader's position; the reader ends
// after it.
std::vector<std::string_view> cff_index(Reader& r) {
  std::vector<std::string_view> entries;
  const std::uint32_t count = r.u16();
  if (count == 0 || !r.ok) return entries;
  const std::uint32_t size = r.byte();
  if (size < 1 || size > 4) {
    r.ok = false;
    return entries;
  }
  std::vector<std::uint32_t> offsets(count + 1);
  for (auto& o : offsets) o = r.offset(size);
  // Offsets count from the byte before the data, so the first is 1. For a reader starting at 0
  // with count 2, size 1 and offsets 1, 4, 6, pos is 6 and base 5: the entries are bytes 6 to 8
  // and 9 to 10, and the reader ends at 11.
  const std::size_t base = r.pos - 1;
  for (std::uint32_t i = 0; i < count && r.ok; ++i) {
    if (offsets[i] < 1 || offsets[i + 1] < offsets[i] || base + offsets[i + 1] > r.d.size()) {
      r.ok = false;
      break;
    }
    entries.push_back(r.d.substr(base + offsets[i], offsets[i + 1] - offsets[i]));
  }
  r.pos = base + offsets[count];
  return entries;
}

struct TopDict {
  bool cid_keyed = false;
  std::int64_t charset = 0;
};

// Operands come before their operator, so numbers pile up until an operator byte uses or drops
// them.
TopDict read_top_dict(std::string_view dict) {
  TopDict top;
  Reader r{dict};
  std::vector<std::int64_t> operands;
  while (r.ok && r.pos < dict.size()) {
    const std::uint32_t b0 = r.byte();
    if (b0 >= 32 && b0 <= 246) {
      operands.push_back(static_cast<std::int64_t>(b0) - 139);
    } else if (b0 >= 247 && b0 <= 250) {
      // Carries on where the one-byte form stops at 107: 247 with 0 gives 108, and 250 with 255
      // gives 3 * 256 + 255 + 108 = 1131.
      operands.push_back((static_cast<std::int64_t>(b0) - 247) * 256 + r.byte() + 108);
    } else if (b0 >= 251 && b0 <= 254) {
      operands.push_back(-(static_cast<std::int64_t>(b0) - 251) * 256 - r.byte() - 108);
    } else if (b0 == 28) {
      operands.push_back(static_cast<std::int16_t>(r.u16()));
    } else if (b0 == 29) {
      const std::uint32_t hi = r.u16();
      operands.push_back(static_cast<std::int32_t>(hi << 16 | r.u16()));
    } else if (b0 == 30) {
      while (r.ok) {  // a real: nibbles up to an 0xf
        const std::uint32_t b = r.byte();
        if ((b & 0x0F) == 0x0F || (b >> 4) == 0x0F) break;
      }
      // The value of a real is not needed, but a placeholder keeps its position among the
      // operands.
      operands.push_back(0);
    } else if (b0 == 12) {
      if (r.byte() == 30) top.cid_keyed = true;
      operands.clear();
    } else if (b0 <= 21) {
      if (b0 == 15 && !operands.empty()) top.charset = operands.back();
      operands.clear();
    }
  }
  return top;
}

// Six capital letters from the face and the glyphs its subset keeps.
std::string subset_tag(std::string_view face_id, std::vector<std::uint32_t> gids) {
  // Sorted in a private copy: the tag depends on which glyphs are kept, not on the order they were
  // drawn in, and the caller's order stays as it is.
  std::sort(gids.begin(), gids.end());
  std::uint64_t h = 1469598103934665603ULL;
  const auto mix = [&](std::uint8_t b) { h = (h ^ b) * 1099511628211ULL; };
  for (const char c : face_id) mix(static_cast<std::uint8_t>(c));
  mix(0);
  for (const std::uint32_t g : gids) {
    for (int s = 0; s < 32; s += 8) mix(static_cast<std::uint8_t>(g >> s));
  }
  std::string tag(6, 'A');
  for (char& c : tag) {
    c = static_cast<char>('A' + h % 26);
    h /= 26;
  }
  return tag;
}

// The PostScript name, or the face id, reduced to the characters a font
// name may hold.
std::string base_name(const text::FontFace& face) {
  char buf[128];
  unsigned int len = sizeof buf;
  // On return len is the number of bytes put in the buffer, while the result is the full length of
  // the name. A longer name is cut, and a result of 0 falls back to the face id.
  unsigned int got = hb_ot_name_get_utf8(face.hb_face(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &len, buf);
  std::string_view src = got > 0 ? std::string_view(buf, len) : std::string_view(face.id());
  std::string out;
  for (const char c : src) {
    const auto u = static_cast<unsigned char>(c);
    // Drops spaces, control and non-ASCII bytes, PDF delimiters and #, so "A B(1)" becomes AB1.
    if (u > 0x20 && u < 0x7F && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos) out.push_back(c);
  }
  return out.empty() ? std::string("Font") : out;
}

void put_hex16(std::string& out, std::uint32_t v) {
  constexpr char digits[] = "0123456789ABCDEF";
  out.push_back('<');
  for (int s = 12; s >= 0; s -= 4) out.push_back(digits[(v >> s) & 15]);
  out.push_back('>');
}

struct Subset {
  std::string program;
  std::vector<std::uint32_t> new_gid;  // by slot
};

std::expected<Subset, std::string> make_subset(hb_face_t* face, const std::vector<std::uint32_t>& gids, bool retain,
                                               bool cff) {
  struct InputRelease {
    void operator()(hb_subset_input_t* p) const { hb_subset_input_destroy(p); }
  };
  struct PlanRelease {
    void operator()(hb_subset_plan_t* p) const { hb_subset_plan_destroy(p); }
  };
  std::unique_ptr<hb_subset_input_t, InputRelease> input(hb_subset_input_create_or_fail());
  if (!input) return std::unexpected("the subsetter could not start");
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  // Glyph 0 is kept even if nothing drew it, since codes without an entry in the glyph map point
  // at it.
  hb_set_add(glyphs, 0);
  for (const std::uint32_t g : gids) hb_set_add(glyphs, g);
  hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  // Only the outlines and their metrics are drawn from; layout tables
  // would pull in glyphs nothing draws.
  for (const char* t : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "morx", "mort", "kerx", "kern", "vhea", "vmtx",
                        "VORG", "DSIG", "hdmx", "LTSH", "VDMX", "PCLT", "COLR", "CPAL", "SVG ", "sbix", "CBDT", "CBLC",
                        "EBDT", "EBLC", "EBSC", "STAT", "meta", "feat", "trak", "opbd", "prop", "just"}) {
    hb_set_add(drop, HB_TAG(t[0], t[1], t[2], t[3]));
  }
  // Name-keyed CFF uses the original glyph ids as codes with no map to translate them, so its
  // glyphs must keep their numbers. The other kinds may be renumbered, say 36 and 72 to 1 and 2:
  // TrueType goes through CIDToGIDMap, and CID-keyed CFF is looked up by the CIDs in its charset.
  hb_subset_input_set_flags(input.get(), retain ? HB_SUBSET_FLAGS_RETAIN_GIDS : HB_SUBSET_FLAGS_DEFAULT);
  std::unique_ptr<hb_subset_plan_t, PlanRelease> plan(hb_subset_plan_create_or_fail(face, input.get()));
  if (!plan) return std::unexpected("the subsetter refused the face");
  const hb_map_t* map = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
  Subset subset;
  subset.new_gid.reserve(gids.size());
  for (const std::uint32_t g : gids) {
    const hb_codepoint_t n = hb_map_get(map, g);
    if (n == HB_MAP_VALUE_INVALID) return std::unexpected("the subset lost a glyph");
    subset.new_gid.push_back(n);
  }
  const platform::hb::Face out(hb_subset_plan_execute_or_fail(plan.get()));
  if (!out) return std::unexpected("the subsetter failed");
  if (cff) {
    const platform::hb::Blob table = platform::hb::table(out.get(), tag_cff);
    // Copied out because the blob, and the view into it, end with this block.
    subset.program = std::string(table_bytes(table));
  } else {
    const platform::hb::Blob blob(hb_face_reference_blob(out.get()));
    subset.program = std::string(table_bytes(blob));
  }
  if (subset.program.empty()) return std::unexpected("the subset holds no font program");
  return subset;
}

}  // namespace

// Walks the header, the Name INDEX and the Top DICT INDEX to reach the charset. A result of
// nothing makes open treat the font as name-keyed.
std::optional<std::vector<std::uint16_t>> cff_cids(std::string_view cff, std::uint32_t glyph_count) {
  Reader r{cff};
  r.byte();
  r.byte();
  const std::uint32_t header = r.byte();
  r.pos = header;
  cff_index(r);  // names
  const auto top = cff_index(r);
  if (!r.ok || top.empty()) return std::nullopt;
  const TopDict dict = read_top_dict(top[0]);
  if (!dict.cid_keyed) return std::nullopt;
  std::vector<std::uint16_t> cids(glyph_count, 0);
  if (dict.charset <= 2) {  // a predefined charset: codes are glyph ids
    for (std::uint32_t g = 0; g < glyph_count; ++g) cids[g] = static_cast<std::uint16_t>(g);
    return cids;
  }
  Reader c{cff, static_cast<std::size_t>(dict.charset)};
  const std::uint32_t format = c.byte();
  // The charset leaves out glyph 0, whose CID stays at the 0 it was filled with.
  std::uint32_t gid = 1;
  while (gid < glyph_count && c.ok) {
    if (format == 0) {
      cids[gid++] = static_cast<std::uint16_t>(c.u16());
    } else if (format == 1 || format == 2) {
      // A range covers left + 1 glyphs: first 100 with left 3 gives CIDs 100 to 103 to four glyphs
      // in a row. A range reaching past glyph_count is cut off.
      const std::uint32_t first = c.u16();
      const std::uint32_t left = format == 1 ? c.byte() : c.u16();
      for (std::uint32_t k = 0; k <= left && gid < glyph_count; ++k) cids[gid++] = static_cast<std::uint16_t>(first + k);
    } else {
      return std::nullopt;
    }
  }
  if (!c.ok) return std::nullopt;
  return cids;
}

// Holds the face by reference, so the face must outlive the font.
PdfFont::PdfFont(const text::FontFace& face, std::string name, Kind kind)
    : face_(face), name_(std::move(name)), kind_(kind) {}
PdfFont::~PdfFont() = default;

std::unique_ptr<PdfFont> PdfFont::open(const text::FontFace& face, std::string resource_name) {
  if (face.glyph_count() == 0 || face.glyph_count() > 65535) return nullptr;
  hb_face_t* hb = face.hb_face();
  if (hb_face_get_glyph_count(hb) == 0) return nullptr;
  const platform::hb::Blob glyf = platform::hb::table(hb, tag_glyf);
  const platform::hb::Blob cff = platform::hb::table(hb, tag_cff);
  const platform::hb::Blob cff2 = platform::hb::table(hb, tag_cff2);
  // TrueType outlines win when a face has both kinds. After that, a CFF2 table rules the face out
  // even if a CFF table is there as well.
  if (!table_bytes(glyf).empty()) {
    return std::unique_ptr<PdfFont>(new PdfFont(face, std::move(resource_name), Kind::truetype));
  }
  if (!table_bytes(cff2).empty() || table_bytes(cff).empty()) return nullptr;
  // Decides between the two CFF kinds: with a map the codes are CIDs, without one they are glyph
  // ids.
  auto cids = cff_cids(table_bytes(cff), face.glyph_count());
  std::unique_ptr<PdfFont> font(
      new PdfFont(face, std::move(resource_name), cids ? Kind::cff_cid : Kind::cff_names));
  if (cids) font->cids_ = std::move(*cids);
  return font;
}

// The returned reference points into slots_, so adding another slot may leave it dangling; finish
// with it before looking up the next glyph.
PdfFont::Slot& PdfFont::add_slot(std::uint32_t gid) {
  if (gid >= face_.glyph_count()) gid = 0;
  if (slot_.empty()) slot_.assign(face_.glyph_count(), -1);
  // Glyphs the face lacks come through here on each use, as slot finds no entry for them; this
  // test keeps glyph 0 from being added twice.
  if (slot_[gid] < 0) {
    slot_[gid] = static_cast<std::int32_t>(gids_.size());
    gids_.push_back(gid);
    const std::uint16_t code = kind_ == Kind::cff_cid ? cids_[gid] : static_cast<std::uint16_t>(gid);
    slots_.push_back(Slot{width_of(gid), code, false, {}});
  }
  return slots_[static_cast<std::size_t>(slot_[gid])];
}

// Called for a slot with no text yet. The first text sticks, and use_for compares later ones with
// it.
PdfFont::Lone PdfFont::map(Slot& s, std::string_view text) {
  s.mapped = true;
  s.text = text;
  return {{s.code, s.width}, true};
}

double PdfFont::width_of(std::uint32_t gid) const {
  if (gid >= face_.glyph_count()) gid = 0;
  // An advance of 1024 in a face of 2048 units per em gives 500.
  return face_.h_advance(gid) * 1000.0 / face_.units_per_em();
}

std::uint32_t PdfFont::object_id(ObjectWriter& writer) {
  if (id_ == 0) id_ = writer.reserve();
  return id_;
}

std::expected<void, std::string> PdfFont::write(ObjectWriter& writer) const {
  const bool cff = kind_ != Kind::truetype;
  // Subsetting comes first, so a failure writes nothing. An id_ already reserved then stays open,
  // and ObjectWriter::finish would report it.
  auto subset = make_subset(face_.hb_face(), gids_, kind_ == Kind::cff_names, cff);
  if (!subset) return std::unexpected(subset.error());
  const std::string font_name = subset_tag(face_.id(), gids_) + "+" + base_name(face_);
  const double upem = face_.units_per_em();

  // Codes in order with their slots.
  std::vector<std::pair<std::uint32_t, std::size_t>> codes;
  codes.reserve(gids_.size() + 1);
  // Must give the same code as add_slot, because callers were already handed those codes.
  const auto code_of = [&](std::uint32_t gid) -> std::uint32_t {
    return kind_ == Kind::cff_cid ? cids_[gid] : gid;
  };
  for (std::size_t s = 0; s < gids_.size(); ++s) codes.emplace_back(code_of(gids_[s]), s);
  std::sort(codes.begin(), codes.end());

  // Numbers are taken before the bodies so that objects can refer to later ones. Each number
  // reserved here has to be written below, or finish fails.
  const std::uint32_t descendant = writer.reserve();
  const std::uint32_t descriptor = writer.reserve();
  const std::uint32_t program = writer.reserve();
  const std::uint32_t to_unicode = writer.reserve();
  const std::uint32_t cid_to_gid = cff ? 0 : writer.reserve();

  std::string body;
  body.append("<< /Type /Font /Subtype /Type0 /BaseFont ");
  put_name(body, font_name);
  body.append(" /Encoding /Identity-H /DescendantFonts [");
  put_ref(body, descendant);
  body.append("] /ToUnicode ");
  put_ref(body, to_unicode);
  body.append(" >>");
  writer.write(id_, body);

  body.clear();
  body.append("<< /Type /Font /Subtype ");
  body.append(cff ? "/CIDFontType0" : "/CIDFontType2");
  body.append(" /BaseFont ");
  put_name(body, font_name);
  body.append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ");
  put_ref(body, descriptor);
  body.append(" /DW 1000 /W [");
  for (std::size_t i = 0; i < codes.size();) {
    // Extends the run while codes follow each other: codes 3, 4 and 7 give one array at 3 with two
    // widths and one at 7 with a single width.
    std::size_t j = i + 1;
    while (j < codes.size() && codes[j].first == codes[j - 1].first + 1) ++j;
    put_int(body, codes[i].first);
    body.append(" [");
    for (std::size_t k = i; k < j; ++k) {
      if (k > i) body.push_back(' ');
      put_num(body, slots_[codes[k].second].width, 3);
    }
    body.append("] ");
    i = j;
  }
  body.append("]");
  if (!cff) {
    body.append(" /CIDToGIDMap ");
    put_ref(body, cid_to_gid);
  }
  body.append(" >>");
  writer.write(descendant, body);

  // The descriptor's box and metrics in thousandths of an em.
  const platform::hb::Blob head_blob = platform::hb::table(face_.hb_face(), tag_head);
  const std::string_view head = table_bytes(head_blob);
  double bbox[4] = {0, 0, 0, 0};
  // The four signed 16-bit box values sit at bytes 36 to 43 of head. A shorter table leaves the
  // box at zero.
  if (head.size() >= 44) {
    for (int k = 0; k < 4; ++k) {
      const auto hi = static_cast<unsigned char>(head[36 + 2 * k]);
      const auto lo = static_cast<unsigned char>(head[37 + 2 * k]);
      bbox[k] = static_cast<std::int16_t>(hi << 8 | lo) * 1000.0 / upem;
    }
  }
  const text::FaceMetrics& m = face_.metrics();
  body.clear();
  body.append("<< /Type /FontDescriptor /FontName ");
  put_name(body, font_name);
  body.append(" /Flags 4 /FontBBox [");
  for (int k = 0; k < 4; ++k) {
    if (k > 0) body.push_back(' ');
    put_num(body, bbox[k], 0);
  }
  body.append("] /ItalicAngle 0 /Ascent ");
  put_num(body, m.ascender * 1000.0 / upem, 0);
  body.append(" /Descent ");
  put_num(body, -m.descender * 1000.0 / upem, 0);
  body.append(" /CapHeight ");
  put_num(body, m.cap_height * 1000.0 / upem, 0);
  body.append(" /StemV 80 ");
  body.append(cff ? "/FontFile3 " : "/FontFile2 ");
  put_ref(body, program);
  body.append(" >>");
  writer.write(descriptor, body);

  writer.write_stream(program, cff ? "/Subtype /CIDFontType0C" : "", subset->program, font_level);

  if (!cff) {
    const std::uint32_t max_code = codes.empty() ? 0 : codes.back().first;
    // Two bytes, high first, for each code from 0 to the largest. If code 36 is now glyph 1, bytes
    // 72 and 73 are 00 01; codes not drawn keep 0 and so point at glyph 0.
    std::string map(2 * (static_cast<std::size_t>(max_code) + 1), '\0');
    for (const auto& [code, s] : codes) {
      map[2 * code] = static_cast<char>(subset->new_gid[s] >> 8);
      map[2 * code + 1] = static_cast<char>(subset->new_gid[s] & 0xFF);
    }
    writer.write_stream(cid_to_gid, "", map, font_level);
  }

  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<std::uint32_t, std::size_t>> mapped;
  for (const auto& c : codes) {
    // Glyphs recorded only through use have no text and are left out, as are those drawn for empty
    // text.
    if (slots_[c.second].mapped && !slots_[c.second].text.empty()) mapped.push_back(c);
  }
  // A bfchar block may hold at most 100 entries, so 250 codes become blocks of 100, 100 and 50.
  for (std::size_t i = 0; i < mapped.size(); i += 100) {
    const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
    put_int(cmap, static_cast<std::int64_t>(n));
    cmap.append(" beginbfchar\n");
    for (std::size_t k = i; k < i + n; ++k) {
      put_hex16(cmap, mapped[k].first);
      cmap.append(" <");
      put_utf16_hex(cmap, slots_[mapped[k].second].text);
      cmap.append(">\n");
    }
    cmap.append("endbfchar\n");
  }
  cmap.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
  writer.write_stream(to_unicode, "", cmap, font_level);
  return {};
}

}  // namespace vornask::render::pdf
