// Cut-off files: every prefix of the fixtures and of their prepared
// outputs ends in an error or a document, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signing/document.hpp"
#include "support/pdf_builder.hpp"
#include "signing/placeholder.hpp"

namespace vornask::signing {
namespace {

TEST(Prefixes, EndInAnErrorOrADocument) {
  const auto options = PlaceholderOptions::with_contents_capacity(512).value();
  std::vector<std::string> files;
  for (const char* name : {"minimal.pdf", "two-revisions.pdf"}) {
    files.push_back(testing::fixture(name));
    files.push_back(testing::as_string(append_signature_placeholder(as_bytes(files.back()), options).value().bytes));
  }
  for (const std::string& file : files) {
    std::size_t read = 0;
    for (std::size_t n = 0; n <= file.size(); ++n) {
      // A copy of exactly n bytes, so reading past the prefix is an
      // out-of-bounds access the sanitizers see.
      const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      auto doc = PdfDocument::parse(prefix);
      if (!doc) continue;
      ++read;
      (void)document::pages::first_page(*doc);
      (void)append_signature_placeholder(prefix, options);
    }
    // The whole file reads; a prefix missing its final bytes may too.
    EXPECT_GE(read, 1u);
  }
}

}  // namespace
}  // namespace vornask::signing
