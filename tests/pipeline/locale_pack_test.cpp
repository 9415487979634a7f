/*
 * Loads locale packs by id from a list of directories and checks the result or the exact error
 * text. The id is validated first; then a file is looked for, and a built-in locale serves as the
 * base or as the whole answer. Error cases go through one helper that turns a refused load into
 * its message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pipeline/fs.hpp"
#include "support/temp_dir.hpp"

namespace vornask::pipeline {
namespace {

namespace stdfs = std::filesystem;
using vornask::testing::TempDir;

std::string failure(std::string_view id, const Dirs& dirs) {
  auto pack = load_locale_pack(id, dirs);
  if (pack) {
    // An unexpected load is recorded without ending the test, and the empty return makes the
    // caller's text comparison fail too.
    ADD_FAILURE() << "loaded " << id;
    return {};
  }
  return pack.error().message();
}

TEST(LocalePack, IdsAreCheckedBeforeAnyPath) {
  const std::string invalid = "` contains invalid characters (allowed: letters, digits, `-`, `_`)";
  EXPECT_EQ(failure("../ja-JP", {}), "locale id `../ja-JP" + invalid);
  EXPECT_EQ(failure("", {}), "locale id `" + invalid);
  // An id over the 64-character limit is cut to 64 characters plus an ellipsis in the message.
  EXPECT_EQ(failure(std::string(65, 'a'), {}), "locale id `" + std::string(64, 'a') + "\u2026" + invalid);
  // The escape and newline characters are dropped from the echoed id, while the printable `!`
  // stays although it is invalid too.
  EXPECT_EQ(failure("ja\x1b\nJP!", {}), "locale id `jaJP!" + invalid);
}

TEST(LocalePack, ErrorTexts) {
  EXPECT_EQ((FsPackError{FsPackError::ReadFailure{"dir/fr-fr.yml", "not a regular file; refused unread"}}).message(),
            "failed to read dir/fr-fr.yml: not a regular file; refused unread");
  EXPECT_EQ((FsPackError{FsPackError::NotFound{"fr-FR", "ja-JP, en-US", "a, packs/locale"}}).message(),
            "locale `fr-FR` not found: not a builtin locale (ja-JP, en-US) and no `fr-FR.yml` (lowercased) in the "
            "locale dirs (a, packs/locale)");
  EXPECT_EQ((LocaleError{LocaleError::NotBuiltIn{"fr-FR"}}).message(),
            "locale `fr-FR` is not a builtin and no pack content was provided");
}

TEST(LocalePack, AnUnknownLocaleWithoutAFileNamesEverySearchedDirectory) {
  const Dirs dirs = {"first", "second", "packs/locale"};
  EXPECT_EQ(failure("fr-FR", dirs),
            "locale `fr-FR` not found: not a builtin locale (ja-JP, en-US) and no `fr-FR.yml` (lowercased) in the "
            "locale dirs (first, second, packs/locale)");
}

TEST(LocalePack, AFileForABuiltInLocaleIsMergedOverIt) {
  TempDir d;
  d.write("first/ja-jp.yml", "currencyDefault: EUR\n");
  d.write("second/ja-jp.yml", "currencyDefault: USD\n");
  // List order decides, not the directory names: `second` is searched before `first`, so USD wins.
  // The id is lowercased to match `ja-jp.yml`.
  auto pack = load_locale_pack("JA-jp", {d.dir("empty"), d.path() / "second", d.path() / "first"});
  ASSERT_TRUE(pack) << pack.error().message();
  EXPECT_EQ(pack->currency_default, "USD");
  // The file sets only the currency, so the weekday names must come from the built-in pack.
  EXPECT_FALSE(pack->weekdays_short.empty());
}

TEST(LocalePack, APackTheReaderRefusesIsAPackError) {
  TempDir d;
  d.write("packs/ja-jp.yml", "currencyDefault: [\n");
  std::string message = failure("ja-JP", {d.path() / "packs"});
  // Finding the prefix at position 0 is a starts-with test; the parser's own wording after it is
  // left open.
  EXPECT_EQ(message.rfind("failed to parse locale pack: ", 0), 0u) << message;
  // This is valid YAML, but a plain scalar and not a mapping, so it is refused as a pack.
  d.write("other/fr-fr.yml", "just text\n");
  message = failure("fr-FR", {d.path() / "other"});
  EXPECT_EQ(message.rfind("failed to parse locale pack: ", 0), 0u) << message;
}

TEST(LocalePack, AFoundFileThatCannotBeReadNamesItsPath) {
  TempDir d;
  // The stray 0xff makes the file invalid UTF-8. It was found, so the error is a read failure with
  // its path and not the not-found text.
  stdfs::path file = d.write("packs/fr-fr.yml", "id: fr-FR\n\xff\n");
  std::string message = failure("fr-FR", {d.path() / "packs"});
  EXPECT_EQ(message.rfind("failed to read " + file.string() + ": ", 0), 0u) << message;
}

TEST(LocalePack, BuiltInLocalesNeedNoFile) {
  // The lookup ignores case and also accepts the bare language `en`; the missing directory does no
  // harm.
  for (const char* id : {"ja-JP", "EN-us", "en"}) {
    auto pack = load_locale_pack(id, {"no/such/dir"});
    EXPECT_TRUE(pack) << id << ": " << (pack ? "" : pack.error().message());
  }
}

}  // namespace
}  // namespace vornask::pipeline
