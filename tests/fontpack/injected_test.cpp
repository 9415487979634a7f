/*
 * Checks how font packs handed over in memory become a flat list of faces with their bytes. A
 * request lists pack ids; the packs are indexed by id, the manifest of a requested pack is parsed,
 * and its face files are looked up in the map that came with it. resolve_face_bytes fails when a
 * requested pack is absent, while resolve_face_bytes_subset reports it in missing. The small
 * helpers build manifests and packs for the cases.
 */
#include "fontpack/injected.hpp"
#include "fontpack/pack_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornask::fontpack {
namespace {

using Kind = PackError::Kind;

// The pack ids a locale uses.
using Ids = std::vector<std::string>;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The embeddingAttested line is left out when attested is false, so those packs also test the
// default, which is not attested.
std::string manifest(std::string_view faces, bool attested = false) {
  return std::string("version: 1\nlicense: OFL-1.1\n") + (attested ? "embeddingAttested: true\n" : "") +
         "faces:\n" + std::string(faces);
}

// No family is written, so the resolved face takes its id as the family name.
std::string face(std::string_view id, std::string_view file) {
  return "  - {id: " + std::string(id) + ", file: '" + std::string(file) + "', sha256: " + std::string(64, '0') + "}\n";
}

InjectedPack pack(std::string id, std::string manifest_text, std::map<std::string, Bytes> files) {
  return {std::move(id), std::move(manifest_text), std::move(files)};
}

std::vector<std::string> face_ids(const std::vector<FaceBytes>& faces) {
  std::vector<std::string> out;
  for (const auto& f : faces) {
    out.push_back(f.face_id);
  }
  return out;
}

TEST(ResolveFaceBytes, HandsOverFacesWithTheirBytes) {
  std::vector<InjectedPack> packs;
  // regular and alias both name R.ttf, and each must receive the full bytes, so the first use may
  // not take them out of the map.
  packs.push_back(pack("sans", manifest(face("regular", "R.ttf") + face("alias", "R.ttf") + face("bold", "B.ttf"), true),
                       {{"R.ttf", bytes_of("regular")}, {"B.ttf", bytes_of("bold")}, {"unused", bytes_of("x")}}));
  packs.push_back(pack("sans", manifest(face("other", "O.ttf")), {}));
  packs.push_back(pack("serif", manifest(face("regular", "missing.ttf") + face("serif", "S.ttf")),
                       {{"S.ttf", bytes_of("serif")}}));
  // This manifest does not parse, but no requested id names the pack, so it must not cause an
  // error.
  packs.push_back(pack("unused", "not: [valid", {}));

  // sans is asked for twice but gives its faces once. The regular face of serif is dropped because
  // sans already supplied that id, which is why its missing file does no harm.
  const auto faces = resolve_face_bytes(Ids({"sans", "serif", "sans"}), std::move(packs));
  ASSERT_TRUE(faces) << faces.error().text();
  // The first pack of an id wins; a repeated face id is dropped without its file being needed.
  ASSERT_EQ(face_ids(*faces), (std::vector<std::string>{"regular", "alias", "bold", "serif"}));
  EXPECT_EQ(faces->at(0).bytes, bytes_of("regular"));
  EXPECT_EQ(faces->at(1).bytes, bytes_of("regular"));
  EXPECT_EQ(faces->at(2).bytes, bytes_of("bold"));
  EXPECT_EQ(faces->at(0).family, "regular");
  EXPECT_EQ(faces->at(0).sha256, std::string(64, '0'));
  EXPECT_TRUE(faces->at(0).embedding_attested && faces->at(1).embedding_attested && faces->at(2).embedding_attested);
  EXPECT_FALSE(faces->at(3).embedding_attested);
}

TEST(ResolveFaceBytes, NothingToResolve) {
  const auto none = resolve_face_bytes_subset(Ids{}, {});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->faces.empty() && none->missing.empty());
  EXPECT_EQ(resolve_face_bytes(Ids({}), {}), std::vector<FaceBytes>{});
}

TEST(ResolveFaceBytes, SubsetFormListsPacksNotSupplied) {
  std::vector<InjectedPack> packs;
  packs.push_back(pack("serif", manifest(face("serif", "S.ttf")), {{"S.ttf", bytes_of("s")}}));
  const auto out = resolve_face_bytes_subset(Ids({"sans", "serif", "sans", "mono"}), std::move(packs));
  ASSERT_TRUE(out) << out.error().text();
  EXPECT_EQ(face_ids(out->faces), (std::vector<std::string>{"serif"}));
  // Absent packs are listed once each, in the order of the request.
  EXPECT_EQ(out->missing, (std::vector<std::string>{"sans", "mono"}));

  // With both packs absent, the error names serif, the first one requested.
  const auto full = resolve_face_bytes(Ids({"serif", "sans"}), {});
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().text(), "font pack `serif` not found in any font dir");
}

TEST(ResolveFaceBytes, RefusesBrokenPacks) {
  struct Case {
    std::string manifest;
    std::map<std::string, Bytes> files;
    Kind kind;
    std::string text;
  };
  // ./A.ttf is an allowed path, but the map is searched with the name as written, so the key A.ttf
  // does not match. One bad face fails the whole pack even when an earlier one was fine.
  // /abs/A.ttf has no bytes either, yet it reports FaceEscapes, so the path check comes before the
  // lookup. The last case is one byte over the cap, 16777216 + 1, and is refused for its size.
  const std::vector<Case> cases{
      {manifest(face("a", "./A.ttf")), {{"A.ttf", bytes_of("a")}}, Kind::InjectedBytesMissing,
       "injected font pack `p` face `a` bytes not provided"},
      {manifest(face("a", "A.ttf") + face("b", "../B.ttf")), {{"A.ttf", bytes_of("a")}}, Kind::FaceEscapes,
       "font pack `p` face `b` file escapes the pack directory"},
      {manifest(face("a", "/abs/A.ttf")), {}, Kind::FaceEscapes, "font pack `p` face `a` file escapes the pack directory"},
      {"version: 1\nlicense: x\n", {}, Kind::InjectedManifestParse,
       "failed to parse injected font pack manifest for `p`: missing field `faces` at line 1 column 1"},
      {"faces: [", {}, Kind::InjectedManifestParse, ""},
      {std::string(pack_input_cap + 1, ' '), {}, Kind::InjectedManifestParse,
       "failed to parse injected font pack manifest for `p`: pack is 16777217 bytes, over the 16777216-byte input cap"},
  };
  for (const auto& c : cases) {
    std::vector<InjectedPack> packs;
    packs.push_back(pack("p", c.manifest, c.files));
    const auto out = resolve_face_bytes(Ids({"p"}), std::move(packs));
    ASSERT_FALSE(out) << c.text;
    EXPECT_EQ(out.error().kind, c.kind) << c.text;
    // An empty text means that only the error kind is compared.
    if (!c.text.empty()) {
      EXPECT_EQ(out.error().text(), c.text);
    }
  }
  // No packs are supplied, yet the error is InvalidPackId and not a missing pack, so ids are
  // checked before they are looked up.
  const Ids bad{"a/b"};
  EXPECT_EQ(resolve_face_bytes(bad, {}).error().kind, Kind::InvalidPackId);
}

TEST(IndexInjected, KeepsTheFirstPackOfAnId) {
  std::vector<InjectedPack> packs;
  packs.push_back(pack("a", "first", {}));
  packs.push_back(pack("b", "b", {}));
  packs.push_back(pack("a", "second", {}));
  const auto index = index_injected(std::move(packs));
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index.at("a").manifest, "first");
}

}  // namespace
}  // namespace vornask::fontpack
