/*
 * Checks what read_pack_file makes of a path. A regular file of valid UTF-8 comes back whole,
 * while a directory, an absent file, malformed UTF-8 or a file past pack_input_cap gives an
 * IoError whose kind tells them apart. The files are written into a TempDir that belongs to the
 * test, so no test depends on another.
 */
#include "fontpack/pack_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace vornask::fontpack {
namespace {

using IoKind = IoError::Kind;

TEST(ReadPackFile, ReturnsValidTextWhole) {
  const vornask::testing::TempDir dir;
  const auto path = dir.write("pack.yml", "id: x\nname: \xE6\x97\xA5\n");
  EXPECT_EQ(read_pack_file(path), "id: x\nname: \xE6\x97\xA5\n");
  // A link to a regular file reads as the file.
  std::filesystem::create_symlink(path, dir.path() / "link.yml");
  EXPECT_EQ(read_pack_file(dir.path() / "link.yml"), "id: x\nname: \xE6\x97\xA5\n");
}

TEST(ReadPackFile, RefusesWhatIsNoPackText) {
  const vornask::testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");

  auto out = read_pack_file(dir.path() / "sub");
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().kind, IoKind::InvalidInput);
  EXPECT_EQ(out.error().text, "not a regular file; refused unread");

  out = read_pack_file(dir.path() / "missing.yml");
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().kind, IoKind::NotFound);

  // \xC3 opens a two-byte sequence and \x28 cannot continue it. The error gives the offset of the
  // opening byte: `id: ` fills bytes 0 to 3, hence byte 4.
  out = read_pack_file(dir.write("bad.yml", "id: \xC3\x28"));
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().kind, IoKind::InvalidData);
  EXPECT_EQ(out.error().text, "invalid UTF-8 sequence at byte 4");
}

TEST(ReadPackFile, HoldsTheInputCap) {
  const vornask::testing::TempDir dir;
  const auto at_cap = dir.write("at_cap.yml", std::string(fontpack::pack_input_cap, 'a'));
  const auto out = read_pack_file(at_cap);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->size(), fontpack::pack_input_cap);

  // The cap is inclusive, so a single extra byte is what tips the file into refusal.
  const auto over = dir.write("over.yml", std::string(fontpack::pack_input_cap + 1, 'a'));
  const auto refused = read_pack_file(over);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, IoKind::InvalidData);
  EXPECT_EQ(refused.error().text, "over the 16777216-byte input cap; refused unread past it");
}

}  // namespace
}  // namespace vornask::fontpack
