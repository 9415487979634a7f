// The signature placeholder: the exact bytes of the update, the numbers it
// takes from the document, its refusals, and reading the result back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "signing/document.hpp"
#include "support/pdf_builder.hpp"
#include "signing/placeholder.hpp"
#include "signing/revision.hpp"
#include "support/temp_dir.hpp"

namespace vornask::signing {
namespace {

using testing::as_string;
using testing::fixture;
using testing::OnePage;
using testing::outcome;
using testing::PdfBuilder;

// Turns an option error and an update error into the same kind of result, so the capacity rows in
// Refusals compare like the others. 512 is the smallest capacity accepted.
Result<PreparedPdf> prepare(const std::string& pdf, std::uint64_t capacity = 512) {
  auto options = PlaceholderOptions::with_contents_capacity(capacity);
  if (!options) return std::unexpected(options.error());
  return append_signature_placeholder(as_bytes(pdf), *options);
}

std::string ten_digits(std::uint64_t n) {
  char s[24];
  std::snprintf(s, sizeof s, "%010llu", static_cast<unsigned long long>(n));
  return s;
}

// The body of object n in the appended part of a prepared file.
std::string written_body(const std::string& out, std::size_t input_size, std::uint32_t n) {
  // The leading LF keeps a search for object 1 from stopping inside 11 0 obj. It matches for the
  // first appended object too, because the update opens with an LF at index input_size.
  const std::string header = "\n" + std::to_string(n) + " 0 obj\n";
  // Starting at input_size skips the input's own copy: the catalog and page keep their numbers
  // when rewritten, so the same header can occur twice in the file.
  const std::size_t start = out.find(header, input_size) + header.size();
  return out.substr(start, out.find("\nendobj\n", start) - start);
}

// The trailer dictionary of the last section.
std::string last_trailer(const std::string& out) {
  // An incremental update leaves older trailers in place, so the search runs from the back. The 8
  // is the length of the keyword and its LF.
  const std::size_t start = out.rfind("trailer\n") + 8;
  return out.substr(start, out.find(">>\nstartxref", start) + 2 - start);
}

// Assembled from the update's templates, independently of the writer.
TEST(Placeholder, MinimalFixtureBytes) {
  const std::string in = fixture("minimal.pdf");
  // The fixture has /Size 6, so the new objects are 6 (signature), 7 (widget) and 8 (form). The
  // catalog and page are written again under their old numbers, with one entry added.
  const std::string catalog = "<</Type /Catalog/Pages 2 0 R/AcroForm 8 0 R>>";
  const std::string page =
      "<</Type /Page/Parent 2 0 R/MediaBox [0 0 595 842]/Resources << /Font << /F1 5 0 R >> >>/Contents 4 0 R"
      "/Annots [7 0 R]>>";
  const std::string sig_head = "<</Type /Sig/Filter /Adobe.PPKLite/SubFilter /adbe.pkcs7.detached/ByteRange [";
  const std::string sig_tail = "]/Contents <" + std::string(1024, '0') + ">>>";
  const std::string widget =
      "<</Type /Annot/Subtype /Widget/FT /Sig/Rect [0 0 0 0]/F 132/T (Signature1)/V 6 0 R/P 3 0 R>>";
  const std::string form = "<</Fields [7 0 R]/SigFlags 3>>";

  std::string expected = in + "\n";
  std::vector<std::size_t> at;
  // Notes the offset before writing, since a cross-reference entry points at the header and not
  // the body. The calls fix the indices: at[0] is object 1, at[1] object 3, at[2] to at[4] objects
  // 6 to 8.
  const auto add = [&](int n, const std::string& body) {
    at.push_back(expected.size());
    expected += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
  };
  add(1, catalog);
  add(3, page);
  // The byte range depends on the length of the finished file, so 43 filler characters hold its
  // place: four ten-digit numbers and three spaces. Text of the same width can replace them
  // without moving an offset.
  add(6, sig_head + std::string(43, '#') + sig_tail);
  add(7, widget);
  add(8, form);
  const std::size_t xref = expected.size();
  const auto e = [&](std::size_t i) { return ten_digits(at[i]) + " 00000 n\r\n"; };
  expected += "xref\n1 1\n" + e(0) + "3 1\n" + e(1) + "6 3\n" + e(2) + e(3) + e(4);
  // /Size is one above the highest object, 8, and /Prev is the input's startxref value. No line
  // end follows %%EOF, and the last /ByteRange number has to agree with that.
  expected += "trailer\n<</Size 9/Root 1 0 R/Prev 416>>\nstartxref\n" + ten_digits(xref) + "\n%%EOF";
  const std::size_t body = at[2] + 8;
  // Within the body the opening < sits at 131: 77 bytes of sig_head, 43 of numbers and 11 for the
  // bracket, /Contents and its space.
  const std::size_t window = body + 131;
  const std::size_t after = window + 1026;
  // The numbers are two pairs of offset and length: from 0 up to the opening <, and from just past
  // the closing > to the end. The replacement is as long as the filler, so the size used for the
  // last number still holds afterwards.
  expected.replace(body + 77, 43,
                   ten_digits(0) + " " + ten_digits(window) + " " + ten_digits(after) + " " +
                       ten_digits(expected.size() - after));

  auto out = prepare(in);
  ASSERT_TRUE(out) << out.error().text();
  EXPECT_EQ(as_string(out->bytes), expected);
  EXPECT_EQ(out->byte_range, (std::array<std::uint64_t, 4>{0, window, after, expected.size() - after}));
  EXPECT_EQ(out->contents_span(), (Span{window, after}));
}

// Numbering must clear both the trailer's /Size and the highest object in use, since a trailer can
// understate its /Size. With object 9 present the new ones are 10, 11 and 12, and the new /Size is
// 13.
TEST(Placeholder, NumbersFromTheDocument) {
  // Highest in-use object 9 above /Size 6.
  PdfBuilder high;
  high.object(1, "<</Type /Catalog/Pages 2 0 R>>").object(2, "<</Type /Pages/Kids [3 0 R]>>");
  high.object(3, "<</Type /Page/Parent 2 0 R>>").object(9, "<<>>").section("/Size 6/Root 1 0 R");
  const std::string in = high.finish();
  auto out = prepare(in);
  ASSERT_TRUE(out) << out.error().text();
  const std::string s = as_string(out->bytes);
  EXPECT_TRUE(written_body(s, in.size(), 10).starts_with("<</Type /Sig/"));
  // The first 74 characters are the fixed part of the widget, up to the end of its /T value; the
  // rest names the signature, 10, and the page, 3.
  EXPECT_EQ(written_body(s, in.size(), 11).substr(74), "/V 10 0 R/P 3 0 R>>");
  EXPECT_EQ(written_body(s, in.size(), 12), "<</Fields [11 0 R]/SigFlags 3>>");
  EXPECT_TRUE(last_trailer(s).starts_with("<</Size 13/Root 1 0 R/Prev "));

  // /Info and /ID of the newest trailer are carried over verbatim.
  const std::string two = fixture("two-revisions.pdf");
  auto carried = prepare(two);
  ASSERT_TRUE(carried) << carried.error().text();
  EXPECT_EQ(last_trailer(as_string(carried->bytes)),
            "<</Size 12/Root 1 0 R/Info 7 0 R/ID [<8a1f04c2d3e5f60718293a4b5c6d7e8f> "
            "<0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e>]/Prev 1009>>");
  EXPECT_EQ(written_body(as_string(carried->bytes), two.size(), 3),
            "<</Type /Page/Parent 2 0 R/MediaBox [0 0 595 842]/Resources <</Font <</F2 6 0 R>>>>/Contents 8 0 R"
            "/Annots [ 10 0 R]>>");
}

TEST(Placeholder, PageAnnotations) {
  struct Case {
    std::string page;
    std::string expected;
  };
  // A filled array gets the widget last, an empty one gains a leading space, and a page without
  // /Annots gets a new entry. The third row also shows that a comment and white space between
  // entries are dropped.
  const std::vector<Case> cases = {
      {"<</Type /Page/Parent 2 0 R/Annots [4 0 R]>>", "<</Type /Page/Parent 2 0 R/Annots [4 0 R 7 0 R]>>"},
      {"<</Type /Page/Parent 2 0 R/Annots []>>", "<</Type /Page/Parent 2 0 R/Annots [ 7 0 R]>>"},
      {"<< /Type /Page %c\n /Parent 2 0 R >>", "<</Type /Page/Parent 2 0 R/Annots [7 0 R]>>"},
      // Only arrays take the widget; a duplicate of another kind is kept
      // as written, so the rewritten page still reads.
      {"<</Type /Page/Annots [4 0 R]/Annots (a [string])>>", "<</Type /Page/Annots [4 0 R 7 0 R]/Annots (a [string])>>"},
  };
  for (const Case& c : cases) {
    OnePage p;
    p.page = c.page;
    // /Size 6 puts the signature at 6 and so the widget at 7, the number in the expected texts.
    p.trailer = "/Size 6/Root 1 0 R";
    const std::string in = p.build();
    auto out = prepare(in);
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(written_body(as_string(out->bytes), in.size(), 3), c.expected) << c.page;
  }
}

// A page of 4,096 entries, `last` the final one.
std::string full_page(std::string_view last) {
  std::string page = "<</Type /Page/Parent 2 0 R";
  // /Type and /Parent are two entries and the loop adds 4,093, for 4,095; the last one brings the
  // page to the 4,096 the reader allows.
  for (int i = 2; i < 4095; ++i) page += "/K" + std::to_string(i) + " 0";
  page += last.empty() ? std::string("/K 0") : std::string(last);
  return page + ">>";
}

TEST(Placeholder, Refusals) {
  const auto one_page = [](std::string catalog, std::string page, std::string trailer = "/Size 4/Root 1 0 R") {
    OnePage p;
    if (!catalog.empty()) p.catalog = std::move(catalog);
    if (!page.empty()) p.page = std::move(page);
    p.trailer = std::move(trailer);
    return p.build();
  };
  struct Case {
    std::string name;
    std::string pdf;
    std::uint64_t capacity;
    std::string expected;
  };
  // Limits are tested one step apart. /Size 8388604 yields objects 8388604 to 8388606 and a new
  // /Size of 8388607, the largest the reader takes; 8388605 would need 8388608. The update writes
  // five entries (catalog, page and three new objects), so 1,048,571 existing ones just fit the
  // cap of 1,048,576. A full page with /Annots passes because that entry is changed in place;
  // without it, one more would have to be added.
  const std::vector<Case> cases = {
      {"annots by reference", one_page("", "<</Type /Page/Annots 12 0 R>>"), 512,
       "unsupported document structure: a page whose /Annots is an indirect reference rather than an array"},
      {"empty form", one_page("<</Type /Catalog/Pages 2 0 R/AcroForm <<>>>>", ""), 512,
       "unsupported document structure: a document that already carries an interactive form (/AcroForm)"},
      {"catalog is the first page", one_page("<</Type /Page/Pages 1 0 R>>", ""), 512,
       "unsupported document structure: a page tree whose first page is the catalog object itself"},
      {"no room for three objects", one_page("", "", "/Size 8388606/Root 1 0 R"), 512,
       "value out of range at byte offset 0: the next object number"},
      // The new /Size, one above the last object written, must stay readable.
      {"no room for the new size", one_page("", "", "/Size 8388605/Root 1 0 R"), 512,
       "value out of range at byte offset 0: the next object number"},
      {"room for the new size", one_page("", "", "/Size 8388604/Root 1 0 R"), 512, "ok"},
      // So must the rewritten catalog and page, and the longer chain.
      {"full catalog", testing::catalog_with_entries(4096), 512,
       "limit exceeded while reading the document: dictionary entries (cap 4096)"},
      {"catalog with room", testing::catalog_with_entries(4095), 512, "ok"},
      {"full page without annotations", one_page("", full_page("")), 512,
       "limit exceeded while reading the document: dictionary entries (cap 4096)"},
      {"full page with annotations", one_page("", full_page("/Annots []")), 512, "ok"},
      {"32 sections", testing::chain_of_sections(32), 512,
       "limit exceeded while reading the document: cross-reference sections in the /Prev chain (cap 32)"},
      {"31 sections", testing::chain_of_sections(31), 512, "ok"},
      {"entry budget without room", testing::entry_budget(0, 1'048'572), 512,
       "limit exceeded while reading the document: cross-reference entries (cap 1048576)"},
      {"entry budget with room", testing::entry_budget(0, 1'048'571), 512, "ok"},
      {"smallest capacity", one_page("", ""), 512, "ok"},
      {"largest capacity", one_page("", ""), 65'536, "ok"},
      {"capacity too small", one_page("", ""), 511,
       "invalid option: the reserved signature capacity is outside the supported range"},
      {"capacity too large", one_page("", ""), 65'537,
       "invalid option: the reserved signature capacity is outside the supported range"},
      {"reader errors pass through", "%PDF-1.", 512,
       "not a PDF: the file does not start with a %PDF- version header"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(prepare(c.pdf, c.capacity)), c.expected) << c.name;
}

TEST(Placeholder, WindowAndByteRange) {
  const std::string in = fixture("two-revisions.pdf");
  auto out = prepare(in, 8192);
  ASSERT_TRUE(out) << out.error().text();
  const std::string s = as_string(out->bytes);
  const auto [start, end] = out->contents_span();
  EXPECT_EQ(end - start, 16'386u);
  EXPECT_EQ(out->byte_range, (std::array<std::uint64_t, 4>{0, start, start + 16'386, s.size() - start - 16'386}));
  EXPECT_EQ(s[start], '<');
  EXPECT_EQ(s[end - 1], '>');
  EXPECT_EQ(s.substr(start + 1, 16'384), std::string(16'384, '0'));
  // The /ByteRange written into the file is the one returned.
  const std::size_t br = s.rfind("/ByteRange [", start) + 12;
  // Searching backwards from the window finds the signature's own /ByteRange, which stands before
  // /Contents. The 44 characters are the 43 of the numbers and the closing bracket, so a stray
  // digit would show.
  EXPECT_EQ(s.substr(br, 44), ten_digits(0) + " " + ten_digits(start) + " " + ten_digits(end) + " " +
                                  ten_digits(s.size() - end) + "]");
  // The input is kept whole, then one LF.
  EXPECT_EQ(s.substr(0, in.size() + 1), in + "\n");
  // A second run must give identical bytes, so nothing that varies between runs, such as the time,
  // may enter the update.
  auto again = prepare(in, 8192);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->bytes, out->bytes);
}

TEST(Placeholder, InputEndings) {
  const std::string in = fixture("minimal.pdf");
  ASSERT_TRUE(in.ends_with("%%EOF\n"));
  const std::string bare = in.substr(0, in.size() - 1);
  for (const std::string& input : {in, bare, bare + "\r\n"}) {
    auto out = prepare(input);
    ASSERT_TRUE(out) << out.error().text();
    // The nine extra bytes are the LF and the eight of the first header. The LF is added even when
    // the input already ends in a line end.
    EXPECT_EQ(as_string(out->bytes).substr(0, input.size() + 9), input + "\n1 0 obj\n");
  }
}

// Returns what the shell reports: 0 when qpdf accepts the file, another value when it complains or
// is not installed. Its output is discarded, so run the command by hand to see a reason.
int qpdf_check(const std::vector<std::uint8_t>& pdf) {
  const vornask::testing::TempDir dir;
  const auto file = dir.write("prepared.pdf", as_string(pdf));
  return std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str());
}

// Every prepared file reads back: one more section, the three new objects,
// the same first page now naming the widget, and qpdf finds it sound.
TEST(Placeholder, ReadsBack) {
  OnePage direct_annots;
  direct_annots.page = "<</Type /Page/Parent 2 0 R/Annots [<</Subtype /Link/Rect [0 0 1 1]>>]>>";
  OnePage high_size;
  high_size.trailer = "/Size 8388604/Root 1 0 R";
  struct Case {
    std::string pdf;
    bool qpdf;  // the files at the caps are for our reader only
  };
  const std::vector<Case> cases = {
      {fixture("minimal.pdf"), true},
      {fixture("two-revisions.pdf"), true},
      {direct_annots.build(), true},
      {high_size.build(), false},
      {testing::catalog_with_entries(4095), false},
      {testing::chain_of_sections(31), false},
      {testing::entry_budget(0, 1'048'571), false},
  };
  for (const auto& [in, qpdf] : cases) {
    auto before = PdfDocument::parse(as_bytes(in));
    ASSERT_TRUE(before) << before.error().text();
    const std::uint32_t page = *document::pages::first_page(*before);
    // Asked before the update, next_free foretells the signature's number; the widget and the form
    // follow as sig + 1 and sig + 2.
    const std::uint32_t sig = RevisionBuilder::new_(*before).next_free();
    for (const std::uint64_t capacity : {512u, 8192u}) {
      auto out = prepare(in, capacity);
      ASSERT_TRUE(out) << out.error().text();
      auto doc = PdfDocument::parse(out->bytes);
      ASSERT_TRUE(doc) << doc.error().text();
      EXPECT_EQ(doc->text(*doc->trailer_value("Prev")), std::to_string(before->startxref));
      // Three more, though the update writes five entries: the catalog and the page replace
      // entries that were already there.
      EXPECT_EQ(doc->xref.size(), before->xref.size() + 3);
      // The body follows the header line "n 0 obj" and its LF.
      EXPECT_EQ(*doc->body_start(sig) + 1 + 131, out->contents_span().start);
      EXPECT_EQ(document::pages::first_page(*doc), page);
      auto page_dict = doc->dict_at(page);
      ASSERT_TRUE(page_dict);
      auto annots = object::array_elements(doc->bytes, *page_dict->get("Annots"), "annots");
      ASSERT_TRUE(annots && !annots->empty());
      EXPECT_EQ(doc->text(annots->back()), std::to_string(sig + 1) + " 0 R");
      EXPECT_EQ(doc->text(*doc->dict_at(before->root.number)->get("AcroForm")), std::to_string(sig + 2) + " 0 R");
      if (qpdf) {
        EXPECT_EQ(qpdf_check(out->bytes), 0);
      }
    }
  }
}

TEST(Revision, BuilderAndPatch) {
  const std::string in = fixture("minimal.pdf");
  auto doc = PdfDocument::parse(as_bytes(in));
  ASSERT_TRUE(doc);
  EXPECT_EQ(outcome(RevisionBuilder::new_(*doc).finish()),
            "invalid option: a revision must add or replace at least one object");

  RevisionBuilder b = RevisionBuilder::new_(*doc);
  EXPECT_EQ(b.next_free(), 6u);
  b.set_object(5, "(first)");
  // The later body wins: the expected bytes hold (second) alone, with a single entry for object 5.
  b.set_object(5, "(second)");
  auto rev = std::move(b).finish();
  ASSERT_TRUE(rev);
  // The separator LF puts the header at +1. The header line, the body and the endobj lines take 8
  // bytes each and place the table at +25. /Size stays 6 because object 5 is not new.
  EXPECT_EQ(as_string(rev->bytes()).substr(in.size()),
            "\n5 0 obj\n(second)\nendobj\nxref\n5 1\n" + ten_digits(in.size() + 1) +
                " 00000 n\r\ntrailer\n<</Size 6/Root 1 0 R/Prev 416>>\nstartxref\n" + ten_digits(in.size() + 25) +
                "\n%%EOF");
  EXPECT_EQ(rev->body_offset(5), in.size() + 9);
  EXPECT_FALSE(rev->body_offset(4));
  const std::size_t length = rev->bytes().size();
  // Five bytes from length - 5 end exactly at the end of the file; one byte further on they would
  // run past it, and a patch may not lengthen the file. An offset past the end is refused even for
  // empty text.
  EXPECT_EQ(outcome(rev->patch(length - 5, "%%EOF")), "ok");
  EXPECT_EQ(outcome(rev->patch(length - 4, "%%EOF")),
            "value out of range at byte offset " + std::to_string(length - 4) + ": a placeholder to patch");
  EXPECT_EQ(outcome(rev->patch(length + 10, "")),
            "value out of range at byte offset " + std::to_string(length + 10) + ": a placeholder to patch");
}

TEST(Revision, FixedWidthNumbers) {
  EXPECT_EQ(revision::fixed_offset(42, "n").value(), "0000000042");
  // The largest number ten digits can hold. One more would need an eleventh and shift the bytes
  // behind it, hence an error instead of wider text.
  EXPECT_EQ(revision::fixed_offset(9'999'999'999, "n").value(), "9999999999");
  EXPECT_EQ(outcome(revision::fixed_offset(10'000'000'000, "the number")),
            "value out of range at byte offset 0: the number");
  EXPECT_EQ(render_byte_range({0, 1, 22, 333}).value(), "0000000000 0000000001 0000000022 0000000333");
  EXPECT_EQ(outcome(render_byte_range({0, 1, 10'000'000'000, 1})),
            "value out of range at byte offset 0: a /ByteRange field");
}

}  // namespace
}  // namespace vornask::signing
