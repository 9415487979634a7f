/*
 * Resolves font packs from fixture directories into face descriptions, and takes PackManifest
 * through YAML in both directions. Pack ids and font directories go in as ordered lists; out comes
 * one flat list of faces, or a single PackError. Order matters on both sides: it decides which
 * directory supplies a pack and which pack keeps a face id that two of them declare. The manifest
 * tests need no fixtures, as they work on strings.
 */
#include "fontpack/resolve.hpp"
#include "fontpack/pack_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornask::fontpack {
namespace {

namespace fs = std::filesystem;
using Kind = PackError::Kind;

// The build has to define VORNASK_TEST_DATA as the test data root; the expected paths and texts
// below depend on the fixture tree under it.
const fs::path fixtures = fs::path(VORNASK_TEST_DATA) / "fontpack";

// The pack ids a locale uses.
using Ids = std::vector<std::string>;

// Fixed vector parameters let the cases write both lists, even empty ones, in plain braces.
std::expected<std::vector<FaceSpec>, PackError> resolve(std::vector<std::string> uses, std::vector<fs::path> dirs) {
  return resolve_face_specs(uses, dirs);
}

// Keeps the order of the result, so one comparison checks order, count and dropped duplicates
// together.
std::vector<std::string> face_ids(const std::vector<FaceSpec>& faces) {
  std::vector<std::string> out;
  for (const auto& face : faces) {
    out.push_back(face.face_id);
  }
  return out;
}

TEST(ResolveFaceSpecs, DescribesEveryFaceOfAPack) {
  const auto faces = resolve({"sans"}, {fixtures / "dir-a"});
  ASSERT_TRUE(faces) << faces.error().text();
  // Face paths are built on the canonical font directory, so the expectation has to resolve links
  // in the fixture root as well.
  const fs::path dir = fs::canonical(fixtures / "dir-a") / "sans";
  // Stops the test on a wrong list, before the at() calls below could throw on a short one.
  ASSERT_EQ(face_ids(*faces), (std::vector<std::string>{"sans-regular", "sans-bold", "sans-alias", "sans-missing"}));
  const FaceSpec& regular = faces->at(0);
  // This face has its own id as family; the bold face below has a separate family name.
  EXPECT_EQ(regular.family, "sans-regular");
  EXPECT_EQ(regular.weight, FontWeight::normal);
  EXPECT_EQ(regular.style, FontStyle::normal);
  EXPECT_EQ(regular.path, dir / "Regular.ttf");
  EXPECT_EQ(regular.url, "https://example.com/sans");
  EXPECT_EQ(regular.pack_id, "sans");
  // A SHA-256 digest is 64 hex digits; only the length is checked here.
  EXPECT_EQ(regular.sha256.size(), 64u);
  EXPECT_FALSE(regular.embedding_attested);
  const FaceSpec& bold = faces->at(1);
  EXPECT_EQ(bold.family, "Sans");
  EXPECT_EQ(bold.weight, FontWeight::bold);
  EXPECT_EQ(bold.style, FontStyle::italic);
  // Path equality compares element by element without normalizing, so the `./` must survive:
  // `sub/Bold.ttf` would not be equal.
  EXPECT_EQ(bold.path, dir / "./sub/Bold.ttf");
  EXPECT_FALSE(bold.url);
  // A link to a file of the same pack is accepted; a missing file is the font store's to report.
  EXPECT_EQ(faces->at(2).path, dir / "alias.ttf");
  EXPECT_EQ(faces->at(3).path, dir / "missing.ttf");
}

TEST(ResolveFaceSpecs, TakesEachPackFromTheFirstDirectoryWithAManifest) {
  // The absent directory is passed over and the second `sans` adds nothing. Four faces of sans,
  // one of hollow and one of serif make six.
  const auto faces = resolve({"sans", "hollow", "serif", "sans"}, {fixtures / "missing-dir", fixtures / "dir-a",
                                                                   fixtures / "dir-b"});
  ASSERT_TRUE(faces) << faces.error().text();
  // serif repeats the face id sans-regular, which the earlier pack took.
  EXPECT_EQ(face_ids(*faces), (std::vector<std::string>{"sans-regular", "sans-bold", "sans-alias", "sans-missing",
                                                        "hollow-face", "serif-regular"}));
  // hollow is taken from dir-b although dir-a stands before it in the list.
  EXPECT_EQ(faces->at(4).path, fs::canonical(fixtures / "dir-b") / "hollow" / "Hollow.ttf");
  EXPECT_TRUE(faces->at(5).embedding_attested);
  EXPECT_EQ(faces->at(5).family, "Serif");
  EXPECT_FALSE(faces->at(0).embedding_attested);

  // Extra ids come first.
  const std::vector<std::string> extra{"serif"};
  // The directories are swapped here, so sans now comes from dir-b and brings other-sans, which
  // the dir-a pack lacks. serif is resolved before it and therefore keeps the shared id
  // sans-regular, which is why index 0 carries the attested flag.
  const auto with_extra = resolve_face_specs_with(Ids({"sans"}), std::vector{fixtures / "dir-b", fixtures / "dir-a"}, extra);
  ASSERT_TRUE(with_extra) << with_extra.error().text();
  EXPECT_EQ(face_ids(*with_extra), (std::vector<std::string>{"sans-regular", "serif-regular", "other-sans"}));
  EXPECT_TRUE(with_extra->at(0).embedding_attested);
}

TEST(ResolveFaceSpecs, FollowsALinkedFontDirectory) {
  const auto faces = resolve({"sans"}, {fixtures / "font-dir-link"});
  ASSERT_TRUE(faces) << faces.error().text();
  // The path lies under the link's target. A font directory may be a link, whereas a pack
  // directory that is one is refused, as the `linked` case below shows.
  EXPECT_EQ(faces->at(0).path, fs::canonical(fixtures / "dir-a") / "sans" / "Regular.ttf");
}

TEST(ResolveFaceSpecs, NothingToResolve) {
  const Ids no_fonts;
  // An expected equals a plain value only when it holds one, so an error would fail these
  // comparisons too.
  EXPECT_EQ(resolve_face_specs(no_fonts, std::vector<fs::path>{}), std::vector<FaceSpec>{});
  EXPECT_EQ(resolve({}, {fixtures / "dir-a"}), std::vector<FaceSpec>{});
}

// One refusal with its complete text. uses must hold at least one id, because uses[0] labels a
// failed check.
struct FailureCase {
  std::vector<std::string> uses;
  std::vector<fs::path> dirs;
  Kind kind;
  std::string text;
};

TEST(ResolveFaceSpecs, RefusesBadPacksWithTheirTexts) {
  // The error texts print resolved paths, so the expected ones are built from the canonical
  // directory.
  const fs::path bad = fs::canonical(fixtures / "bad");
  // No directories and an absent directory give the same text. The `dangling` text names the face
  // file gone.ttf and ends in the system's own wording for a missing file, so that row depends on
  // the platform's messages.
  const FailureCase cases[] = {
      {{"sans"}, {}, Kind::NotFound, "font pack `sans` not found in any font dir"},
      {{"sans"}, {fixtures / "missing-dir"}, Kind::NotFound, "font pack `sans` not found in any font dir"},
      {{"linked"}, {fixtures / "dir-a", fixtures / "dir-b"}, Kind::Symlink, "font pack `linked` directory is a symlink"},
      {{"escape-link"}, {bad}, Kind::FaceEscapes, "font pack `escape-link` face `out` file escapes the pack directory"},
      {{"dotdot"}, {bad}, Kind::FaceEscapes, "font pack `dotdot` face `climber` file escapes the pack directory"},
      {{"absolute"}, {bad}, Kind::FaceEscapes, "font pack `absolute` face `rooted` file escapes the pack directory"},
      {{"dangling"}, {bad}, Kind::ManifestRead,
       "failed to read font pack manifest " + (bad / "dangling" / "gone.ttf").string() + ": No such file or directory"},
      {{"manifestdir"}, {bad}, Kind::ManifestRead,
       "failed to read font pack manifest " + (bad / "manifestdir" / "manifest.yml").string() +
           ": not a regular file; refused unread"},
      {{"misspelt"}, {bad}, Kind::ManifestParse,
       "failed to parse font pack manifest " + (bad / "misspelt" / "manifest.yml").string() +
           ": unknown field `licence`, expected one of `version`, `license`, `redistributable`, `embeddingAttested`, "
           "`faces` at line 2 column 1"},
      {{"nofaces"}, {bad}, Kind::ManifestParse,
       "failed to parse font pack manifest " + (bad / "nofaces" / "manifest.yml").string() +
           ": missing field `faces` at line 1 column 1"},
      {{"bad id"}, {bad}, Kind::InvalidPackId,
       "font pack id `bad id` is not a valid pack id (allowed: letters, digits, `-`, `_`)"},
  };
  for (const auto& c : cases) {
    const auto out = resolve(c.uses, c.dirs);
    ASSERT_FALSE(out) << c.uses[0];
    EXPECT_EQ(out.error().kind, c.kind) << c.uses[0];
    EXPECT_EQ(out.error().text(), c.text);
  }
  // Bytes that are not UTF-8 fail while the manifest is being read, before YAML parsing, hence
  // ManifestRead and not ManifestParse.
  const auto not_utf8 = resolve({"notutf8"}, {bad});
  ASSERT_FALSE(not_utf8);
  EXPECT_EQ(not_utf8.error().kind, Kind::ManifestRead);
}

TEST(ResolveFaceSpecs, ChecksExtraIdsBeforeLookingAnywhere) {
  // A pack id becomes a directory name under a font directory. `a/b` and `..` would lead elsewhere
  // and an empty id would name the font directory itself, so the character check has to come
  // before a path is built.
  for (const char* id : {"a/b", "a.b", "..", ""}) {
    const std::vector<std::string> extra{id};
    const auto out = resolve_face_specs_with(Ids({}), std::vector{fixtures / "dir-a"}, extra);
    ASSERT_FALSE(out) << id;
    EXPECT_EQ(out.error().text(), std::string("font pack id `") + id +
                                      "` is not a valid pack id (allowed: letters, digits, `-`, `_`)");
  }
}

TEST(PackManifest, WritesOnlyWhatIsSetAndReadsItBack) {
  PackManifest manifest;
  manifest.version = 3;
  manifest.license = "OFL-1.1";
  // The fields go by position: id, file, sha256, url, family, weight, style. The last four are
  // optional and left out of the YAML when unset.
  manifest.faces.push_back({"a", "A.ttf", std::string(64, 'f'), std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  // The two flags are still false here and produce no line. Strings are written in quotes, the
  // version as a bare number.
  EXPECT_EQ(manifest.to_yaml(), "version: 3\nlicense: \"OFL-1.1\"\nfaces:\n  - id: \"a\"\n    file: \"A.ttf\"\n"
                                "    sha256: \"" + std::string(64, 'f') + "\"\n");
  EXPECT_EQ(PackManifest::from_yaml(manifest.to_yaml()), manifest);

  manifest.redistributable = true;
  manifest.embedding_attested = true;
  // The colon, quotes, `#` and tab would change the meaning of unquoted YAML, so this face reads
  // back equal only if the writer escapes them. The digest `00` passes because from_yaml does not
  // check its length.
  manifest.faces.push_back({"b: \"x\"", "sub/B.ttf", "00", "https://x.test/?a=1#b", "Fam\tily", FontWeight::bold,
                            FontStyle::italic});
  EXPECT_EQ(PackManifest::from_yaml(manifest.to_yaml()), manifest);
  // `faces` is a required field, so an empty list still has to be written out or the text could
  // not be read back.
  manifest.faces.clear();
  EXPECT_EQ(PackManifest::from_yaml(manifest.to_yaml()), manifest);
}

TEST(PackManifest, ReadsFacesStrictly) {
  // faces is YAML placed after `faces: ` in an otherwise valid manifest; message is a part of the
  // expected error text.
  struct Case {
    const char* faces;
    const char* message;
  };
  // `[{file: f}]` lacks both id and sha256, and id is the one reported. `~` is YAML's null and
  // does not count as a string. Variants are case-sensitive, so `Bold` is unknown.
  const Case cases[] = {
      {"[{id: a, file: f, sha256: s, weight: Bold}]", "unknown variant `Bold`, expected `normal` or `bold`"},
      {"[{id: a, file: f, sha256: s, style: oblique}]", "unknown variant `oblique`, expected `normal` or `italic`"},
      {"[{file: f}]", "missing field `id`"},
      {"[{id: a, sha256: s}]", "missing field `file`"},
      {"[{id: a, file: f, sha256: s, size: 3}]", "unknown field `size`"},
      {"[{id: a, file: ~, sha256: s}]", "invalid type: unit value, expected a string"},
      {"[face]", "struct FontFaceDecl"},
      {"[{id: a, file: f, sha256: s, file: g}]", "faces[0]: duplicate field `file`"},
  };
  for (const auto& c : cases) {
    const auto out = PackManifest::from_yaml(std::string("version: 1\nlicense: x\nfaces: ") + c.faces);
    ASSERT_FALSE(out) << c.faces;
    EXPECT_NE(out.error().text().find(c.message), std::string::npos) << out.error().text();
  }
  // version and license are both absent; the error names version, the first of them.
  const auto first_missing = PackManifest::from_yaml("faces: []");
  EXPECT_EQ(first_missing.error().message(), "missing field `version`");
}

TEST(PackManifest, RefusesTextsOverTheCap) {
  // Spaces alone would hold no manifest, yet the error is about size, so the length is checked
  // before the content. The text differs from the one read_pack_file gives for an oversized file.
  const auto out = PackManifest::from_yaml(std::string(pack_input_cap + 1, ' '));
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().text(), "pack is 16777217 bytes, over the 16777216-byte input cap");
}

}  // namespace
}  // namespace vornask::fontpack
