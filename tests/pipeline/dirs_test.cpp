/*
 * Checks how search directories, the primary font directory and the locale id are chosen, and how
 * an id becomes a pack file. Explicit values come first, then the environment variable, then a
 * built-in default. Environment cases run inside a scoped guard, because the variables are
 * process-wide and would leak into later tests; file cases build a temporary tree.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pipeline/fs.hpp"
#include "pipeline/locale.hpp"
#include "support/temp_dir.hpp"

namespace vornask::pipeline {
namespace {

namespace stdfs = std::filesystem;
using vornask::testing::TempDir;

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // The text is copied because the pointer from getenv may go stale once setenv or unsetenv
      // runs below.
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Borrowed, not copied, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  // Empty means the variable was unset, which is different from set to an empty string, so the
  // destructor can restore either state.
  std::optional<std::string> old_;
};

TEST(SearchDirs, ExplicitThenVariableThenDefault) {
  const Dirs given = {"a", "b"};
  {
    ScopedEnv env("VORNASK_LOCALE_DIR", nullptr);
    EXPECT_EQ(resolve_locale_dir(given), (Dirs{"a", "b", "packs/locale"}));
    EXPECT_EQ(resolve_locale_dir({}), (Dirs{"packs/locale"}));
  }
  {
    ScopedEnv env("VORNASK_LOCALE_DIR", "/no/such/dir");
    EXPECT_EQ(resolve_locale_dir(given), (Dirs{"a", "b", "/no/such/dir", "packs/locale"}));
  }
  {
    // A variable set to nothing still counts as set and adds an empty entry ahead of the default.
    ScopedEnv env("VORNASK_LOCALE_DIR", "");
    EXPECT_EQ(resolve_locale_dir({}), (Dirs{"", "packs/locale"}));
  }
  {
    // The byte 0xff is never valid UTF-8, and such a value is left out of the list.
    ScopedEnv env("VORNASK_LOCALE_DIR", "bad\xff");
    EXPECT_EQ(resolve_locale_dir({}), (Dirs{"packs/locale"}));
  }
  {
    ScopedEnv env("VORNASK_FONT_DIR", "fonts-here");
    ScopedEnv other("VORNASK_LOCALE_DIR", "not-for-fonts");
    // Repeated directories are kept, and the locale variable has no effect on the font list.
    EXPECT_EQ(resolve_font_dirs({"x", "x"}), (Dirs{"x", "x", "fonts-here", "packs/fonts"}));
  }
}

TEST(SearchDirs, PrimaryFontDir) {
  ScopedEnv env("VORNASK_FONT_DIR", nullptr);
  EXPECT_EQ(primary_font_dir(std::nullopt), stdfs::path("packs/fonts"));
  EXPECT_EQ(primary_font_dir(stdfs::path("mine")), stdfs::path("mine"));
  // This guard saves the unset state left by the first one. Destruction runs in reverse, so the
  // variable goes back to unset and then to its value before the test.
  ScopedEnv set("VORNASK_FONT_DIR", "from-env");
  EXPECT_EQ(primary_font_dir(std::nullopt), stdfs::path("from-env"));
  EXPECT_EQ(primary_font_dir(stdfs::path("mine")), stdfs::path("mine"));
}

TEST(FindLocaleFile, FirstDirectoryWithTheLowerCasedFileWins) {
  TempDir t;
  stdfs::path empty = t.dir("empty");
  stdfs::path second = t.write("second/fr-fr.yml", "id: fr-FR\n");
  t.write("default/fr-fr.yml", "id: fr-FR\n");
  t.dir("shadow/fr-fr.yml");  // a directory of that name is not a pack file
  // The search passes a missing directory, an empty one and one where the name is a directory,
  // then stops at `second`; `default` also matches but comes later.
  const Dirs dirs = {t.path() / "missing", empty, t.path() / "shadow", t.path() / "second", t.path() / "default"};
  EXPECT_EQ(find_locale_file("fr-FR", dirs), second);
  EXPECT_EQ(find_locale_file("FR-fr", dirs), second);
  EXPECT_EQ(find_locale_file("de-DE", dirs), std::nullopt);
}

TEST(FindLocaleFile, AnInvalidIdNeverBecomesAPath) {
  TempDir t;
  t.write("packs/x.yml", "id: x\n");
  // This is the file `../x` would reach from `packs`, so an empty result shows the id was refused,
  // not that the file was absent.
  t.write("x.yml", "id: x\n");
  const Dirs dirs = {t.path() / "packs"};
  EXPECT_EQ(find_locale_file("../x", dirs), std::nullopt);
  EXPECT_EQ(find_locale_file("", dirs), std::nullopt);
  EXPECT_NE(find_locale_file("x", dirs), std::nullopt);
}

TEST(LocaleId, Validity) {
  for (const char* good : {"ja-JP", "EN-us", "x", "zh_Hant_TW", "a1-2b"}) {
    EXPECT_TRUE(valid_locale_id(good)) << good;
  }
  EXPECT_TRUE(valid_locale_id(std::string(64, 'a')));
  EXPECT_FALSE(valid_locale_id(std::string(65, 'a')));
  for (const char* bad : {"", "en/US", "..", "en US", "ja.JP", "ja\nJP", "日本"}) {
    EXPECT_FALSE(valid_locale_id(bad)) << bad;
  }
}

TEST(LocaleId, RequestThenTemplateThenDefault) {
  EXPECT_EQ(resolve_locale_id("en-US", "fr-FR"), "en-US");
  // An empty request is still a request: it is returned as it is and does not fall through to the
  // template's id.
  EXPECT_EQ(resolve_locale_id("", "fr-FR"), "");
  EXPECT_EQ(resolve_locale_id(std::nullopt, "fr-FR"), "fr-FR");
  EXPECT_EQ(resolve_locale_id(std::nullopt, std::nullopt), "ja-JP");
  EXPECT_EQ(builtin_list_text(), "ja-JP, en-US");
}

}  // namespace
}  // namespace vornask::pipeline
