/*
 * Tests FontStore from loading to lookup. Faces come in as sources, as resolved specs or as
 * injected packs, and loading checks their hashes, embedding permissions and default face before a
 * store exists. After that, match picks a face for a family, weight and style, and the chain
 * functions list the faces to try in turn. The helpers build valid input with matching hashes, so
 * each failure test spoils one thing and can compare the exact message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "fixtures.hpp"
#include "text/store.hpp"

namespace vornask::text {
namespace {

using testing::font_file;
using testing::sha_of;

// The hash is computed from the same file, so the source passes the hash check. Without a family,
// the id serves as one.
FaceSource from_file(std::string id, std::string_view file, std::string family = "") {
  const auto path = font_file(file);
  return FaceSource{FaceInfo{id, family.empty() ? id : family}, path, sha_of(path), false};
}

FaceSource from_bytes(std::string id, Bytes bytes) {
  // Hashed before the move below, which gives the bytes away.
  const std::string sha = platform::crypto::sha256_hex(bytes);
  return FaceSource{FaceInfo{id, id}, std::move(bytes), sha, false};
}

fontpack::FaceSpec spec(std::string id, std::string_view file) {
  fontpack::FaceSpec f;
  f.face_id = id;
  f.family = id;
  f.path = font_file(file);
  // A missing file or a directory cannot be hashed, so it gets a filler of the right length. The
  // load then fails on reading the file, which is the error those cases expect.
  f.sha256 = std::filesystem::exists(f.path) && std::filesystem::is_regular_file(f.path) ? sha_of(f.path)
                                                                                        : std::string(64, '0');
  f.pack_id = "test";
  return f;
}

// The locale asks for the pack "test", the id that spec() and the injected packs use.
formatter::LangPack locale(std::string default_face, std::vector<std::string> fallback = {}) {
  formatter::LangPack lang;
  lang.id = "test";
  lang.fonts = fontpack::LocaleFonts{{"test"}, std::move(default_face), std::move(fallback)};
  return lang;
}

TEST(FontStore, LoadFailuresTellWhichFaceAndWhy) {
  struct Case {
    const char* name;
    std::vector<fontpack::FaceSpec> specs;
    std::string default_face;
    std::string message;
  };
  fontpack::FaceSpec wrong_sha = spec("sans", testing::latin_file);
  // Swapping the first digit for another hex digit guarantees a mismatch whatever the real hash
  // is.
  wrong_sha.sha256[0] = wrong_sha.sha256[0] == '0' ? '1' : '0';
  fontpack::FaceSpec upper_sha = spec("sans", testing::latin_file);
  // The hash comparison is case-sensitive. The cast to unsigned char is needed because toupper is
  // undefined for negative values.
  for (char& c : upper_sha.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::vector<Case> cases{
      {"sha mismatch", {wrong_sha}, "sans", "font `sans` does not match its sha256"},
      {"sha in upper case", {upper_sha}, "sans", "font `sans` does not match its sha256"},
      {"restrictive fsType",
       {spec("sans", testing::latin_file), spec("locked", testing::restricted_file)},
       "sans",
       "font `locked` forbids embedding (fsType 2)"},
      {"missing default", {spec("sans", testing::latin_file)}, "gothic",
       "the default font `gothic` is not among the loaded faces"},
      {"unreadable file", {spec("gone", "no-such-font.ttf")}, "gone",
       "font `gone` could not be read: No such file or directory"},
      {"a directory", {spec("dir", "")}, "dir", "font `dir` could not be read: not a regular file"},
      {"not a font", {spec("licence", "OFL.txt")}, "licence", "font `licence` is not a usable font"},
  };
  for (const Case& c : cases) {
    const auto store = FontStore::load_from_specs(c.specs, locale(c.default_face));
    // One bad face fails the whole load, even beside a good default: see `locked` next to `sans`.
    ASSERT_FALSE(store.has_value()) << c.name;
    EXPECT_EQ(store.error().message, c.message) << c.name;
  }
}

// Packs are handed over in memory: the manifest's `file: a.ttf` is looked up among the files
// supplied with it. Failures come back as a variant, holding a PackError from resolving or a
// FontError from loading.
TEST(FontStore, InjectedPacksResolveThenLoad) {
  const Bytes latin = testing::read_bytes(font_file(testing::latin_file));
  const std::string manifest = "version: 1\nlicense: OFL\nfaces:\n  - {id: sans, file: a.ttf, sha256: " +
                               platform::crypto::sha256_hex(latin) + ", family: Sans}\n";
  const auto pack = [&](std::string id, std::string text) {
    return fontpack::InjectedPack{std::move(id), std::move(text), {{"a.ttf", latin}}};
  };
  const auto store = FontStore::load_from_injected({pack("test", manifest)}, locale("sans"));
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->get("sans")->family(), "Sans");

  // Resolution fails with the pack error, loading with the font error.
  const auto unsupplied = FontStore::load_from_injected({pack("other", manifest)}, locale("sans"));
  ASSERT_FALSE(unsupplied.has_value());
  EXPECT_EQ(std::get<fontpack::PackError>(unsupplied.error()).text(), "font pack `test` not found in any font dir");
  std::string wrong = manifest;
  // "sha256: " is 8 characters long, so this is the first digit of the hash.
  wrong[wrong.find("sha256: ") + 8] = wrong[wrong.find("sha256: ") + 8] == '0' ? '1' : '0';
  formatter::LangPack lang = locale("sans");
  // The locale must name the pack that is supplied; otherwise resolving would fail first and the
  // hash would not be reached.
  lang.fonts->uses = {"p"};
  const auto mismatch = FontStore::load_from_injected({pack("p", wrong)}, lang);
  ASSERT_FALSE(mismatch.has_value());
  EXPECT_EQ(std::get<FontError>(mismatch.error()).message, "font `sans` does not match its sha256");

  // The subset form lists the packs it did not get; the default may be in one.
  lang.fonts->uses = {"p", "elsewhere"};
  // No supplied face has this id. A plain load refuses that, but the subset form accepts it
  // because the face may be in a pack still to come.
  lang.fonts->default_ = "gothic";
  const auto subset = FontStore::load_from_injected_subset({pack("p", manifest)}, lang);
  ASSERT_TRUE(subset.has_value());
  EXPECT_EQ(subset->missing, (std::vector<std::string>{"elsewhere"}));
  EXPECT_EQ(subset->store.faces().size(), 1u);
}

TEST(FontStore, FacesKeepRegistrationOrderAndTheFirstOfARepeatedId) {
  std::vector<FaceSource> sources;
  sources.push_back(from_file("cjk", testing::cjk_file));
  sources.push_back(from_file("latin", testing::latin_file));
  sources.push_back(from_file("cjk", testing::thai_file));  // dropped: its id is taken
  // A repeated id is not even read.
  sources.push_back(FaceSource{FaceInfo{"latin", "latin"}, font_file("no-such-font.ttf"), "", false});
  const auto store = FontStore::load(std::move(sources), "latin", {});
  ASSERT_TRUE(store.has_value()) << store.error().message;
  ASSERT_EQ(store->faces().size(), 2u);
  EXPECT_EQ(store->faces()[0]->id(), "cjk");
  EXPECT_EQ(store->faces()[1]->id(), "latin");
  // Covering あ shows that the CJK file kept the id and the later Thai file did not replace it.
  EXPECT_TRUE(store->get("cjk")->covers(U'あ'));
  // The Thai file was registered under the id cjk, so no face is called thai; an unknown id gives
  // null.
  EXPECT_EQ(store->get("thai"), nullptr);
  EXPECT_EQ(store->default_face()->id(), "latin");
}

// Two ids over one file stay two faces, though they share its data.
TEST(FontStore, AFileNamedByTwoFacesIsReadOnce) {
  std::vector<FaceSource> sources{from_file("a", testing::latin_file), from_file("b", testing::latin_file)};
  const auto store = FontStore::load(std::move(sources), std::nullopt, {});
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->get("a")->data(), store->get("b")->data());
  EXPECT_EQ(store->get("a")->bytes().size(), std::filesystem::file_size(font_file(testing::latin_file)));
  EXPECT_EQ(store->default_face()->id(), "a");  // no default named: the first face
}

// The lowest bits name the permission, and the most generous one set wins: 0x0006 has both
// restricted (2) and preview-and-print (4) and passes, while 0x0102 has only 2 from that group and
// fails. 0x0200, bitmaps only, refuses the face even together with 4.
TEST(FontStore, EmbeddingPermissions) {
  struct Case {
    std::uint16_t fs_type;
    bool allowed;
  };
  for (const Case c : {Case{0x0000, true}, Case{0x0002, false}, Case{0x0004, true}, Case{0x0008, true},
                       Case{0x0006, true}, Case{0x000A, true}, Case{0x0100, true}, Case{0x0102, false},
                       Case{0x0200, false}, Case{0x0204, false}}) {
    EXPECT_EQ(embedding_allowed(c.fs_type), c.allowed) << c.fs_type;
  }
  // An attested pack embeds a restricted face; preview-and-print is fine as is.
  FaceSource locked = from_file("locked", testing::restricted_file);
  locked.embedding_attested = true;
  const Bytes latin = testing::read_bytes(font_file(testing::latin_file));
  const std::size_t os2 = testing::table_offset(*testing::faces().latin, HB_TAG('O', 'S', '/', '2'));
  // fsType sits at offset 8 of OS/2. from_bytes hashes the patched copy, so the change does not
  // trip the hash check.
  std::vector<FaceSource> sources{std::move(locked), from_bytes("print", testing::with_u16(latin, os2 + 8, 4))};
  const auto store = FontStore::load(std::move(sources), std::nullopt, {});
  ASSERT_TRUE(store.has_value()) << store.error().message;
  // Attestation lets the face in but leaves its reported fsType as it was.
  EXPECT_EQ(store->get("locked")->fs_type(), 2);
  EXPECT_EQ(store->get("print")->fs_type(), 4);
}

// Faces of two families: "Sans" in four styles and "Serif" in bold only.
FontStore family_store(const std::string& default_id) {
  // Each face reads the same font file; only the declared family, weight and style differ, so
  // matching must go by those and not by the font's own tables.
  const auto face = [](std::string id, std::string family, FontWeight w, FontStyle s) {
    FaceSource src = from_file(std::move(id), testing::latin_file, std::move(family));
    src.info.weight = w;
    src.info.style = s;
    return src;
  };
  std::vector<FaceSource> sources{
      face("sans", "Sans", FontWeight::normal, FontStyle::normal),
      face("sans-bold", "Sans", FontWeight::bold, FontStyle::normal),
      face("sans-italic", "Sans", FontWeight::normal, FontStyle::italic),
      face("serif-bold", "Serif", FontWeight::bold, FontStyle::normal),
      face("mono", "Mono", FontWeight::normal, FontStyle::normal),
  };
  // The fallback "not-loaded" has no face. That does not fail the load; the chains leave it out.
  return *FontStore::load(std::move(sources), default_id, {"mono", "not-loaded"});
}

// Style is settled before weight: bold italic Sans has no face of its own and takes sans-italic
// with synthetic bold, not a slanted sans-bold. Synthesis only adds: Serif at normal weight gets
// its bold face with no flag set.
TEST(FontStore, MatchingFamiliesWeightsAndStyles) {
  const FontStore store = family_store("sans");
  struct Case {
    const char* family;
    FontWeight weight;
    FontStyle style;
    const char* face;
    // Expected synthetic flags, not the style asked for.
    bool bold, italic;
  };
  const auto B = FontWeight::bold;
  const auto N = FontWeight::normal;
  const auto I = FontStyle::italic;
  const auto U = FontStyle::normal;
  for (const Case& c : {
           Case{"Sans", N, U, "sans", false, false},
           Case{"Sans", B, U, "sans-bold", false, false},
           Case{"Sans", N, I, "sans-italic", false, false},
           Case{"Sans", B, I, "sans-italic", true, false},  // regular weight of the same style
           Case{"Serif", N, U, "serif-bold", false, false},  // the family's only face, never un-bolded
           Case{"Serif", B, I, "serif-bold", false, true},
           Case{"", B, U, "sans-bold", false, false},      // unset: the default face's family
           Case{"sans-bold", B, U, "sans-bold", false, false},  // a face id stands for its family
           Case{"sans-bold", N, U, "sans", false, false},
           Case{"mono", B, I, "mono", true, true},
       }) {
    const auto m = store.match(c.family, c.weight, c.style);
    ASSERT_TRUE(m.has_value()) << c.family;
    EXPECT_EQ(m->face->id(), c.face) << c.family;
    EXPECT_EQ(m->synthetic_bold, c.bold) << c.family;
    EXPECT_EQ(m->synthetic_italic, c.italic) << c.family;
  }
  EXPECT_FALSE(store.match("Fantasy", N, U).has_value());
  EXPECT_FALSE(store.match("sans ", N, U).has_value());  // exact names only
}

// chain_for puts the chosen face first, then the default, then the store's fallbacks, listing each
// face once: for `sans`, which is also the default, that is sans, mono.
TEST(FontStore, ChainsRunChosenDefaultThenFallbacks) {
  const FontStore store = family_store("sans");
  const auto ids = [](const std::vector<const FontFace*>& chain) {
    std::vector<std::string> out;
    for (const FontFace* f : chain) out.push_back(f->id());
    return out;
  };
  EXPECT_EQ(ids(store.chain_for(*store.get("serif-bold"))), (std::vector<std::string>{"serif-bold", "sans", "mono"}));
  EXPECT_EQ(ids(store.chain_for(*store.get("sans"))), (std::vector<std::string>{"sans", "mono"}));
  const std::vector<std::string> fallbacks{"not-loaded", "mono"};
  // chain_of uses the caller's fallbacks as given and does not add the default, so `sans` is
  // absent.
  EXPECT_EQ(ids(*store.chain_of("sans-bold", fallbacks)), (std::vector<std::string>{"sans-bold", "mono"}));
  // An unknown fallback is skipped, but an unknown first face gives no chain.
  EXPECT_FALSE(store.chain_of("not-loaded", fallbacks).has_value());
}

}  // namespace
}  // namespace vornask::text
