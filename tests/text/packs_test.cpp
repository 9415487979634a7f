// The font packs that scripts/setup builds under packs/fonts serve both
// built-in locales.
#include <gtest/gtest.h>

#include <filesystem>

#include "fontpack/resolve.hpp"
#include "formatter/lang/lang.hpp"
#include "text/shape.hpp"
#include "text/store.hpp"

namespace vornask::text {
namespace {

// Goes the whole way from a built-in locale to a loaded store, using the packs on disk. The
// directory is found two levels above the test data, and without it the test fails rather than
// skips.
TEST(BuiltPacks, LoadForBothBuiltInLocales) {
  const auto dir = std::filesystem::path(VORNASK_TEST_DATA).parent_path().parent_path() / "packs" / "fonts";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir << " is missing: run scripts/setup";
  const std::vector<std::filesystem::path> dirs{dir};
  for (const char* id : {"ja-JP", "en-US"}) {
    const auto lang = formatter::LangPack::builtin(id, std::nullopt);
    // The outer value and the result inside it can each be empty, hence two checks here and
    // `**lang` below.
    ASSERT_TRUE(lang && lang->has_value());
    const auto specs = fontpack::resolve_face_specs((*lang)->font_pack_ids(), dirs);
    ASSERT_TRUE(specs.has_value()) << id << ": " << specs.error().text();
    const auto store = FontStore::load_from_specs(*specs, **lang);
    ASSERT_TRUE(store.has_value()) << id << ": " << store.error().message;
    EXPECT_EQ(store->default_face()->id(), (*lang)->fonts->default_);
    // An empty family stands for the default face's family.
    const auto bold = store->match("", FontWeight::bold, FontStyle::normal);
    ASSERT_TRUE(bold.has_value());
    EXPECT_EQ(bold->face->weight(), FontWeight::bold);
    // The pack must supply a real bold face, not an emboldened regular.
    EXPECT_FALSE(bold->synthetic_bold);
    // The default's chain covers the locale's own script.
    const auto chain = store->chain_for(*store->default_face());
    // `id` is a char pointer; the std::string makes this compare text, not addresses.
    EXPECT_TRUE(missing_chars(chain, std::string(id) == "ja-JP" ? "請求書 ABC 𠮷" : "Invoice Ærø €").empty()) << id;
  }
}

}  // namespace
}  // namespace vornask::text
