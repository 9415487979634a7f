/*
 * Checks the rules for pack ids and face file paths, and the error texts of a font pack.
 * check_pack_id and confine return a result that tests false on failure and then holds a
 * PackError, whose text() builds the message from its stored fields.
 */
#include "fontpack/confine.hpp"

#include <gtest/gtest.h>

#include "fontpack/pack_id.hpp"

namespace vornask::fontpack {
namespace {

TEST(PackId, AllowsAsciiLettersDigitsDashAndUnderscoreUpTo64) {
  // 30 letters, 30 digits and 4 more characters make exactly 64, the longest id allowed; the
  // 65-character id below is refused.
  const std::string longest = std::string(30, 'a') + std::string(30, '0') + "-_Zz";
  ASSERT_EQ(longest.size(), 64u);
  for (const std::string& id : {std::string("noto-sans"), std::string("biz_ud2"), std::string("A"), longest}) {
    EXPECT_TRUE(valid_pack_id(id)) << id;
  }
  for (const std::string& id : {std::string(), std::string(65, 'a'), std::string("noto sans"), std::string("a.b"),
                               std::string("a/b"), std::string(".."), std::string("\xC3\xA9")}) {
    EXPECT_FALSE(valid_pack_id(id)) << id;
  }
}

TEST(CheckPackId, ClipsTheIdTo64Characters) {
  EXPECT_TRUE(check_pack_id("noto-sans"));
  const auto bad = check_pack_id("a/b");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "font pack id `a/b` is not a valid pack id (allowed: letters, digits, `-`, `_`)");
  EXPECT_EQ(check_pack_id(std::string(70, '.')).error().pack, std::string(64, '.') + "\u2026");
}

TEST(Confine, RefusesAbsolutePathsAndParentSteps) {
  // Two dots count only as a whole path component, so a..b.ttf and ..x/y.ttf pass. A parent step
  // is refused wherever it stands, even in sub/.., which would still end inside the pack.
  for (const char* file : {"Regular.ttf", "./Regular.ttf", "sub/dir/Bold.otf", "a..b.ttf", "..x/y.ttf"}) {
    EXPECT_TRUE(confine(file, "p", "f")) << file;
  }
  for (const char* file : {"/etc/passwd", "../x.ttf", "sub/../../x.ttf", "sub/..", ".."}) {
    const auto out = confine(file, "pack", "face");
    ASSERT_FALSE(out) << file;
    EXPECT_EQ(out.error().text(), "font pack `pack` face `face` file escapes the pack directory");
  }
}

TEST(PackError, RendersEveryKind) {
  EXPECT_EQ(PackError::not_found("noto").text(), "font pack `noto` not found in any font dir");
  EXPECT_EQ(PackError::manifest_read("/d/manifest.yml", "denied").text(),
            "failed to read font pack manifest /d/manifest.yml: denied");
  EXPECT_EQ(PackError::manifest_parse("/d/manifest.yml", "missing field `faces`").text(),
            "failed to parse font pack manifest /d/manifest.yml: missing field `faces`");
  EXPECT_EQ(PackError::injected_manifest_parse("p", "bad").text(),
            "failed to parse injected font pack manifest for `p`: bad");
  EXPECT_EQ(PackError::injected_bytes_missing("p", "f").text(), "injected font pack `p` face `f` bytes not provided");
  EXPECT_EQ(PackError::symlink("p").text(), "font pack `p` directory is a symlink");
  // Texts are cleaned of control characters and clipped to 200.
  EXPECT_EQ(PackError::not_found("a\x1b" "b").pack, "ab");
  EXPECT_EQ(PackError::manifest_parse(std::string(250, 'p'), "m").path, std::string(200, 'p') + "\u2026");
}

}  // namespace
}  // namespace vornask::fontpack
