/*
 * Verifies how document metadata is gathered from a template: values are trimmed and checked, some
 * fall back to other keys, and a rejected value is left out with a warning. Most cases run a whole
 * template through the fixture's context and compare both the metadata and the full list of
 * warnings. The byte limits are tested directly on the two check functions.
 */
#include "layout/engine/meta.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::DocumentMetadata;
using testing::Fixture;
using testing::texts;

struct MetaCase {
  std::string head;  // template keys before `sections`
  DocumentMetadata want;
  std::vector<std::string> warnings{};
};

// Writes a YAML list k0, k1 and so on, with a blank entry at index 2 and one containing a tab at
// index 5.
std::string keyword_list(std::size_t n) {
  std::string out = "[";
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += ", ";
    out += i == 2 ? "' '" : i == 5 ? "\"a\\tb\"" : "k" + std::to_string(i);
  }
  return out + "]";
}

// The cap of 64 applies to positions in the written list, not to keywords kept: indices 0 to 63
// less the two bad ones leave 62.
std::vector<std::string> kept_keywords() {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < 64; ++i) {
    if (i != 2 && i != 5) out.push_back("k" + std::to_string(i));
  }
  return out;
}

TEST(DocumentMetadata, ChecksAndFallbacks) {
  const std::string long_language(65, 'a');
  const std::string long_text(2049, 'x');
  // A blank title falls back to the name, and then to the default title. A title with control
  // characters goes straight to the default even when a name exists, and a bad name is also
  // reported as `document.title`. Likewise the locale stands in only for an absent language: the
  // invalid "ja_JP" leaves the language empty. Blank authors and keywords are dropped without a
  // warning, as are keywords past the cap, and the index in a keyword warning is the position in
  // the written list.
  const std::vector<MetaCase> cases = {
      {"", {.title = "Vornask Document"}},
      {"name: Invoice\n", {.title = "Invoice"}},
      {"name: Invoice\ndocument: {title: '  '}\n", {.title = "Invoice"}},
      {"name: Invoice\ndocument: {title: '  Quote  '}\n", {.title = "Quote"}},
      {"name: Invoice\ndocument: {title: \"a\\tb\"}\n",
       {.title = "Vornask Document"},
       {"document_metadata_control_chars: `document.title` contains control characters; it is not written to the "
        "PDF"}},
      {"name: \"a\\u0085b\"\n",
       {.title = "Vornask Document"},
       {"document_metadata_control_chars: `document.title` contains control characters; it is not written to the "
        "PDF"}},
      {"defaults: {locale: ja-JP}\n", {.title = "Vornask Document", .language = "ja-JP"}},
      {"defaults: {locale: ja-JP}\ndocument: {language: en-US}\n", {.title = "Vornask Document", .language = "en-US"}},
      {"defaults: {locale: ja-JP}\ndocument: {language: ja_JP}\n",
       {.title = "Vornask Document"},
       {"invalid_document_language: `document.language` is not a language tag (only A-Z a-z 0-9 and `-`); it is not "
        "written to the PDF"}},
      {"document: {language: " + long_language + "}\n",
       {.title = "Vornask Document"},
       {"document_metadata_too_long: `document.language` is over 64 bytes; it is not written to the PDF"}},
      {"document: {description: " + long_text + "}\n",
       {.title = "Vornask Document"},
       {"document_metadata_too_long: `document.description` is over 2048 bytes; it is not written to the PDF"}},
      {"document: {description: ' Monthly ', authors: [' A ', '', B]}\n",
       {.title = "Vornask Document", .description = "Monthly", .authors = {"A", "B"}}},
      {"document: {keywords: " + keyword_list(70) + "}\n",
       {.title = "Vornask Document", .keywords = kept_keywords()},
       {"document_metadata_control_chars: `document.keywords[5]` contains control characters; it is not written to "
        "the PDF"}},
  };
  for (const auto& c : cases) {
    Fixture f({.template_yaml = c.head + std::string(testing::empty_template)});
    EXPECT_EQ(f.ctx.document_metadata(), c.want) << c.head;
    // The whole list is compared, so a case without warnings also asserts that nothing was
    // reported.
    EXPECT_EQ(texts(f.ctx.diagnostics), c.warnings) << c.head;
  }
}

TEST(DocumentMetadata, CapsCountBytes) {
  EXPECT_EQ(check_meta_text(std::string(2048, 'x')), MetaCheck(std::string(2048, 'x')));
  // U+3042 takes 3 bytes in UTF-8, so 3 + 2046 = 2049 is over the limit although there are only
  // 2047 characters. Index 1 is the rejecting alternative.
  EXPECT_EQ(check_meta_text("\u3042" + std::string(2046, 'x')).index(), 1u);  // 2049 bytes
  EXPECT_EQ(check_meta_language(std::string(64, 'a')), MetaCheck(std::string(64, 'a')));
  EXPECT_EQ(check_meta_language(" en-US\n"), MetaCheck(std::string("en-US")));
  // A blank language is accepted as an empty string rather than rejected.
  EXPECT_EQ(check_meta_language(" "), MetaCheck(std::string()));
}

}  // namespace
}  // namespace vornask::layout
