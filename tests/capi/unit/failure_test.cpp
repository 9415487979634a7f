/*
 * Turns each kind of Failure into a result and checks the status, the JSON error record and the
 * diagnostics that a C caller would get. A Failure is asked for its status first and then consumed
 * by into_result(), which builds the record from kind, message and step. Messages are cleaned,
 * clipped and JSON-escaped on the way, and the records are compared as whole strings.
 */
#include "capi/failure.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vornask::capi {
namespace {

struct Row {
  Failure failure;
  int status;
  const char* record;
};

TEST(Failure, StatusKindStepAndMessageOfEveryVariant) {
  // Statuses 1 to 6 belong to calls that could not be carried out. The host and document failures
  // give 0, so there the caller has to look at `success`. The limits are tested at the edge:
  // 4194305 bytes is one over the cap, and index 3 is the first one past three pages.
  const Row rows[] = {
      {Failure::NullArgument{"request"}, 1,
       R"({"kind":"null_argument","message":"`request` must not be null","step":"call"})"},
      {Failure::InvalidUtf8{"algorithm"}, 2,
       R"({"kind":"invalid_utf8","message":"`algorithm` is not valid UTF-8","step":"call"})"},
      {Failure::InvalidRequest{"missing field `template` at line 1 column 2"}, 3,
       R"({"kind":"invalid_request","message":"missing field `template` at line 1 column 2","step":"request"})"},
      {Failure::TooLarge{"request", 4'194'305, 4'194'304}, 4,
       R"({"kind":"too_large","message":"`request` is 4194305 bytes, over the 4194304-byte cap","step":"call"})"},
      {Failure::OutOfRange{3, 3}, 5,
       R"({"kind":"out_of_range","message":"page index 3 is past the last page of 3","step":"call"})"},
      {Failure::Panic{"boom"}, 6, R"({"kind":"panic","message":"boom","step":"panic"})"},
      {Failure::host("render", "font", "font `x` could not be read"), 0,
       R"({"kind":"font","message":"font `x` could not be read","step":"render"})"},
      {Failure::document("validate", R"({"items":[]})"), 0,
       R"({"kind":"document","message":"the engine refused this document; see the diagnostics","step":"validate"})"},
  };
  for (const Row& row : rows) {
    // A copy, because the row is const and into_result() is called on an rvalue; status() has to
    // be read before that move.
    Failure f = row.failure;
    EXPECT_EQ(f.status(), row.status);
    VornaskResult r = std::move(f).into_result();
    EXPECT_EQ(r.error_text, row.record);
    EXPECT_EQ(r.success, 0u);
    EXPECT_TRUE(r.pdf_bytes.empty() && r.pages.empty() && r.json_text.empty());
  }
}

TEST(Failure, OnlyARefusedDocumentCarriesDiagnostics) {
  // The diagnostics pass through unchanged, while the record only points to them.
  EXPECT_EQ(Failure::document("render", R"({"items":[1]})").into_result().diagnostics_text, R"({"items":[1]})");
  EXPECT_EQ(Failure(Failure::InvalidRequest{"x"}).into_result().diagnostics_text, "");
  EXPECT_EQ(Failure::host("render", "parse", "x").into_result().diagnostics_text, "");
}

TEST(Failure, RecordMessageIsCleanedThenClippedTo400Characters) {
  std::string long_message(500, 'a');
  // The limit applies to the message alone; the JSON around it does not count.
  EXPECT_EQ(Failure(Failure::InvalidRequest{long_message}).into_result().error_text,
            R"({"kind":"invalid_request","message":")" + std::string(400, 'a') + R"(","step":"request"})");

  // Dropped characters do not count; 400 kept ones remain, no mark.
  std::string noisy = "\x01\t\u202e" + std::string(399, 'b') + "\n\u2066" + "\u3042" + "c";
  // Five characters are dropped: U+0001, the tab, U+202E, the newline and U+2066. The 399 b's and
  // U+3042 make 400, so the c is cut. U+3042 takes three bytes in UTF-8 but counts as one
  // character.
  EXPECT_EQ(Failure(Failure::Panic{noisy}).into_result().error_text,
            R"({"kind":"panic","message":")" + std::string(399, 'b') + "\u3042" + R"(","step":"panic"})");
}

TEST(Failure, RecordEscapesQuotesInMessages) {
  EXPECT_EQ(Failure(Failure::InvalidRequest{"`assetMode` must be \"open\""}).into_result().error_text,
            R"({"kind":"invalid_request","message":"`assetMode` must be \"open\"","step":"request"})");
}

}  // namespace
}  // namespace vornask::capi
