// Reading existing files: the committed fixtures, then one table of
// hostile variants built in code, each ending in its exact text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "signing/document.hpp"
#include "support/pdf_builder.hpp"

namespace vornask::signing {
namespace {

using testing::fixture;
using testing::OnePage;
using testing::outcome;
using testing::PdfBuilder;

// Reading a file as the placeholder does: the document, then its first page.
std::string read(const std::string& pdf) {
  // Folds both steps into one string, "page 3" or the text of the first error, so the table below
  // compares a success and a refusal the same way. A parse error returns before the page tree is
  // touched.
  auto doc = PdfDocument::parse(as_bytes(pdf));
  if (!doc) return doc.error().text();
  auto page = document::pages::first_page(*doc);
  return page ? "page " + std::to_string(*page) : page.error().text();
}

TEST(Reader, MinimalFixture) {
  const std::string pdf = fixture("minimal.pdf");
  auto doc = PdfDocument::parse(as_bytes(pdf));
  ASSERT_TRUE(doc) << doc.error().text();
  EXPECT_EQ(doc->startxref, 416u);
  EXPECT_EQ(doc->size, 6u);
  EXPECT_EQ(doc->root, (Ref{1, 0}));
  // Entries run by rising object number, with none for object 0. Object 1 starts at 15, and its
  // seven-byte header 1 0 obj ends at 22, the body start checked below.
  EXPECT_EQ(doc->xref, (std::vector<XrefEntry>{{1, 15}, {2, 61}, {3, 114}, {4, 266}, {5, 350}}));
  EXPECT_EQ(outcome(document::pages::first_page(*doc)), "ok");
  EXPECT_EQ(*document::pages::first_page(*doc), 3u);
  EXPECT_EQ(doc->text(*doc->trailer_value("Root")), "1 0 R");
  EXPECT_FALSE(doc->trailer_value("Info"));
  // The body begins right after "obj"; the dictionary after its line end.
  EXPECT_EQ(*doc->body_start(1), 22u);
  auto page = doc->dict_at(3);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->text(*page->get("Resources")), "<< /Font << /F1 5 0 R >> >>");
}

TEST(Reader, TwoRevisionsFixture) {
  const std::string pdf = fixture("two-revisions.pdf");
  auto doc = PdfDocument::parse(as_bytes(pdf));
  ASSERT_TRUE(doc) << doc.error().text();
  EXPECT_EQ(doc->startxref, 1009u);
  EXPECT_EQ(doc->size, 9u);
  // Object 3 is redefined by the newer section; object 5 keeps its older
  // in-use entry although the newer section frees it.
  EXPECT_EQ(doc->offset_of(3), 675u);
  EXPECT_EQ(doc->offset_of(5), 350u);
  // Object 5 is counted among the eight, since a free entry in the newer section does not remove
  // what the older one lists.
  EXPECT_EQ(doc->xref.size(), 8u);
  EXPECT_EQ(doc->text(*doc->trailer_value("Info")), "7 0 R");
  EXPECT_EQ(doc->text(*doc->trailer_value("ID")),
            "[<8a1f04c2d3e5f60718293a4b5c6d7e8f> <0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e>]");
  EXPECT_EQ(doc->text(*doc->trailer_value("Prev")), "416");
  EXPECT_EQ(read(pdf), "page 3");
  EXPECT_EQ(doc->text(*doc->dict_at(3)->get("Contents")), "8 0 R");
}

// Two sections whose /Prev values name each other; startxref names the
// first. Returns the file and the first section's offset.
std::pair<std::string, std::size_t> prev_cycle() {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog/Pages 2 0 R>>");
  // Nothing more is written before the first section, so the current size is the offset where its
  // xref keyword will stand.
  const std::size_t first = b.size();
  const std::string table = "0 2\n" + testing::entry(0, "65535", 'f') + testing::entry(b.offset_of(1));
  // Fixed-width /Prev values, so each section's offset is known before it is written.
  const auto trailer = [](std::size_t prev) {
    char t[64];
    std::snprintf(t, sizeof t, "<</Size 2/Root 1 0 R/Prev %010zu>>", prev);
    return std::string(t);
  };
  // The sum mirrors what raw_section writes: the keyword line, the table, the trailer keyword
  // line, the dictionary and one LF. The 0 passed to trailer is arbitrary, since the padded number
  // takes ten digits either way.
  const std::size_t section_length = std::string("xref\n").size() + table.size() + std::string("trailer\n").size() +
                                     trailer(0).size() + 1;
  // The first section names the place where the second will start, and the second names the first.
  // Following them from startxref leads back to the first section, whose offset the error reports.
  b.raw_section(table, trailer(first + section_length));
  b.raw_section(table, trailer(first));
  return {b.finish_at(first), first};
}

// Page tree nodes 2 .. 1 + nodes, each the only kid of the one above, then
// the page.
std::string page_chain(std::uint32_t nodes) {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog/Pages 2 0 R>>");
  // Node n names n + 1, so the last node, 1 + nodes, names the page at 2 + nodes. With 31 nodes
  // the page is object 33 and the 32nd level, just inside the depth cap; with 32 it lies one too
  // deep.
  for (std::uint32_t n = 2; n < 2 + nodes; ++n) b.object(n, "<</Type /Pages/Kids [" + std::to_string(n + 1) + " 0 R]>>");
  b.object(2 + nodes, "<</Type /Page>>");
  b.section("/Size " + std::to_string(3 + nodes) + "/Root 1 0 R");
  return b.finish();
}

std::string one_page_with(std::function<void(OnePage&)> change) {
  OnePage p;
  // The change comes before build, so a row can replace a part with = or extend the default
  // trailer with +=.
  change(p);
  return p.build();
}

// A file whose one section is written by hand after the three objects.
std::string with_table(std::function<std::string(const PdfBuilder&)> table) {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog/Pages 2 0 R>>").object(2, "<</Type /Pages/Kids [3 0 R]>>").object(3, "<</Type /Page>>");
  // The callback runs once the three objects are placed, because it may ask the builder for their
  // offsets. The trailer is fixed, which leaves the table as the one thing a row varies.
  b.raw_section(table(b), "<</Size 4/Root 1 0 R>>");
  return b.finish();
}

// A correct table in one subsection, object 0 free and the rest in use. It ends right after the
// last entry, so a caller can append another subsection to it.
std::string entries_1_to_3(const PdfBuilder& b) {
  return "0 4\n" + testing::entry(0, "65535", 'f') + testing::entry(b.offset_of(1)) + testing::entry(b.offset_of(2)) +
         testing::entry(b.offset_of(3));
}

// The file with its startxref value replaced by the file's own length.
std::string startxref_at_end(const std::string& valid) {
  const std::string head = valid.substr(0, valid.rfind("startxref")) + "startxref\n";
  // The number is part of the length it states, so its width is tried and checked. A head of 995
  // bytes gives 1002, 1003 and 1004 for widths 1 to 3, none of which fits; width 4 gives 1005,
  // which does. The 6 counts the LF and %%EOF.
  for (std::size_t digits = 1;; ++digits) {
    const std::string length = std::to_string(head.size() + digits + 6);
    if (length.size() == digits) return head + length + "\n%%EOF";
  }
}

TEST(Reader, RefusalsAndCaps) {
  const std::string valid = OnePage{}.build();
  // Pushes startxref more than 2048 bytes from the end; the expected error names the start of that
  // 2048-byte tail.
  const std::string far_tail = valid + "%" + std::string(3000, 'x') + "\n";
  const auto [cycle, cycle_at] = prev_cycle();
  PdfBuilder xref_stream;
  // startxref will point at object 12, so the reader meets an object header where a classic table
  // has the xref keyword.
  xref_stream.object(1, "<</Type /Catalog/Pages 2 0 R>>").object(12, "<</Type /XRef/Size 13/W [1 2 1]>>\nstream\n\nendstream");

  // Object 3's entry carries object 2's offset, so the header found there has the wrong number.
  const std::string wrong_header = with_table([](const PdfBuilder& b) {
    return "0 4\n" + testing::entry(0, "65535", 'f') + testing::entry(b.offset_of(1)) + testing::entry(b.offset_of(2)) +
           testing::entry(b.offset_of(2));
  });
  const std::string bad_keyword = with_table([](const PdfBuilder&) { return "0 1\n0000000000 65535 x \n"; });
  const std::string far_entry = with_table([](const PdfBuilder&) { return "5 1\n0000099999 00000 n \n"; });
  PdfBuilder no_trailer;
  no_trailer.object(1, "<</Type /Catalog/Pages 2 0 R>>");
  const std::size_t table_at = no_trailer.size();
  no_trailer.raw("xref\n0 1\n" + testing::entry(0, "65535", 'f'));
  // After the last entry the reader expects either another subsection or the trailer keyword.
  // Neither follows here, so the error sits where the table ends and asks for a subsection number.
  const std::size_t cut_at = no_trailer.size();
  const auto at = [](const std::string& pdf, std::string_view needle) { return std::to_string(pdf.find(needle)); };

  struct Case {
    std::string name;
    std::string pdf;
    std::string expected;
  };
  const std::string not_pdf = "not a PDF: the file does not start with a %PDF- version header";
  // Offsets inside a trailer value count from the start of that value: /Size 4 0 R is faulted at
  // 2, the place of its 0. Offsets for startxref point just past the keyword, nine letters on. In
  // the row that starts at 18446744073709551615 the second object number would wrap to 0, and it
  // is refused although both entries are free. In the row with kids 2 and 3, node 2 is its own
  // first kid, so the walk goes round until the depth cap.
  const std::vector<Case> cases = {
      {"valid", valid, "page 3"},
      {"seven bytes", "%PDF-1.", not_pdf},
      {"letter version", "%PDF-x.4" + valid.substr(8), not_pdf},
      {"startxref too far from the end", far_tail,
       "malformed PDF at byte offset " + std::to_string(far_tail.size() - 2048) +
           ": a startxref keyword in the file's tail"},
      {"the later of two startxref", valid + "startxref\n99999\n%%EOF\n",
       "value out of range at byte offset " + std::to_string(valid.size() + 9) + ": the startxref offset"},
      {"startxref equal to the length", startxref_at_end(valid),
       "value out of range at byte offset " + std::to_string(valid.rfind("startxref") + 9) + ": the startxref offset"},
      {"cross-reference stream", xref_stream.finish_at(xref_stream.offset_of(12)),
       "unsupported document structure: a cross-reference stream (this release reads classic cross-reference tables)"},
      {"cycle", cycle,
       "malformed PDF at byte offset " + std::to_string(cycle_at) + ": a cross-reference chain that points back at itself"},
      {"32 sections", testing::chain_of_sections(32), "page 3"},
      {"33 sections", testing::chain_of_sections(33),
       "limit exceeded while reading the document: cross-reference sections in the /Prev chain (cap 32)"},
      {"entry budget used up", testing::entry_budget(0), "page 3"},
      {"entry budget exceeded", testing::entry_budget(1),
       "limit exceeded while reading the document: cross-reference entries (cap 1048576)"},
      {"encrypted older trailer",
       [] {
         PdfBuilder b;
         b.object(1, "<</Type /Catalog/Pages 2 0 R>>").object(2, "<</Type /Pages/Kids [3 0 R]>>").object(3, "<</Type /Page>>");
         // Only the older section has /Encrypt, and the newest trailer does not show it. The
         // refusal therefore depends on checking older trailers along the /Prev chain too.
         b.section("/Size 4/Root 1 0 R/Encrypt 9 0 R");
         b.section("/Size 4/Root 1 0 R/Prev " + std::to_string(b.last_section()));
         return b.finish();
       }(),
       "unsupported document structure: an encrypted document (/Encrypt)"},
      {"hybrid reference", one_page_with([](OnePage& p) { p.trailer += "/XRefStm 0"; }),
       "unsupported document structure: a hybrid-reference file (/XRefStm), whose object streams this release "
       "cannot read"},
      {"largest size", one_page_with([](OnePage& p) { p.trailer = "/Size 8388607/Root 1 0 R"; }), "page 3"},
      {"size too large", one_page_with([](OnePage& p) { p.trailer = "/Size 8388608/Root 1 0 R"; }),
       "value out of range at byte offset 0: the trailer's /Size"},
      {"size is a reference", one_page_with([](OnePage& p) { p.trailer = "/Size 4 0 R/Root 1 0 R"; }),
       "malformed PDF at byte offset 2: the trailer's /Size"},
      {"neither size nor root", one_page_with([](OnePage& p) { p.trailer = "/Info 1 0 R"; }),
       "malformed PDF at byte offset 0: a trailer /Size entry"},
      {"no root", one_page_with([](OnePage& p) { p.trailer = "/Size 4"; }),
       "malformed PDF at byte offset 0: a trailer /Root entry"},
      {"prev not a number", one_page_with([](OnePage& p) { p.trailer += "/Prev abc"; }),
       "malformed PDF at byte offset 0: the trailer's /Prev"},
      {"prev past the end", one_page_with([](OnePage& p) { p.trailer += "/Prev 99999"; }),
       "value out of range at byte offset " + std::to_string(valid.find("\nxref\n") + 1) + ": the trailer's /Prev"},
      {"root generation is not compared", one_page_with([](OnePage& p) { p.trailer = "/Size 4/Root 1 5 R"; }),
       "page 3"},
      {"root not in the table", one_page_with([](OnePage& p) { p.trailer = "/Size 4/Root 7 0 R"; }),
       "malformed PDF at byte offset 0: a cross-reference entry for a referenced object"},
      {"catalog header with generation 1",
       [] {
         PdfBuilder b;
         // The third argument replaces the usual header line. The table entry itself is accepted,
         // so the generation is found out only when the catalog is read.
         b.object(1, "<</Type /Catalog/Pages 2 0 R>>", "1 1 obj");
         b.section("/Size 2/Root 1 0 R");
         return b.finish();
       }(),
       "unsupported document structure: an object header with a non-zero generation number"},
      {"entry points at another header", wrong_header,
       "malformed PDF at byte offset " + at(wrong_header, "2 0 obj") +
           ": the object header the cross-reference table points at"},
      {"in-use entry with generation 1",
       with_table([](const PdfBuilder& b) { return "0 2\n" + testing::entry(0, "65535", 'f') + testing::entry(b.offset_of(1), "00001"); }),
       "unsupported document structure: a cross-reference entry with a non-zero generation number"},
      {"free entries hide nothing",
       with_table([](const PdfBuilder& b) { return entries_1_to_3(b) + "1 1\n0000000000 00007 f \n"; }), "page 3"},
      {"entry keyword", bad_keyword,
       "malformed PDF at byte offset " + at(bad_keyword, "x \n") + ": an entry keyword (n or f)"},
      {"entry offset past the end", far_entry,
       "value out of range at byte offset " + at(far_entry, "n \n") + ": an entry's byte offset"},
      {"entry object number too large", with_table([](const PdfBuilder&) { return "8388608 1\n0000000009 00000 n \n"; }),
       "value out of range at byte offset 0: an entry's object number"},
      {"entry number overflows", with_table([](const PdfBuilder&) { return "18446744073709551615 2\n0 0 f 0 0 f\n"; }),
       "value out of range at byte offset 0: an entry's object number"},
      {"entries are read without line structure",
       with_table([](const PdfBuilder& b) {
         // Short numbers, single spaces and one CR replace the usual 20-byte entries: the table is
         // read as a run of tokens, so padding and line ends carry no meaning.
         return "0 4 0 65535 f " + std::to_string(b.offset_of(1)) + " 0 n " + std::to_string(b.offset_of(2)) + " 0 n\r" +
                std::to_string(b.offset_of(3)) + " 0 n ";
       }),
       "page 3"},
      {"no trailer keyword", no_trailer.finish_at(table_at),
       "malformed PDF at byte offset " + std::to_string(cut_at) + ": a subsection's first object number"},
      {"dictionary of 4096 entries", testing::catalog_with_entries(4096), "page 3"},
      {"dictionary of 4097 entries", testing::catalog_with_entries(4097),
       "limit exceeded while reading the document: dictionary entries (cap 4096)"},
      {"string with escapes", one_page_with([](OnePage& p) { p.catalog = "<</Type /Catalog/S (a\\)b(c)d)/Pages 2 0 R>>"; }),
       "page 3"},
      {"empty kids", one_page_with([](OnePage& p) { p.pages = "<</Type /Pages/Kids []>>"; }),
       "malformed PDF at byte offset 0: a non-empty /Kids array"},
      {"no kids", one_page_with([](OnePage& p) { p.pages = "<<>>"; }),
       "malformed PDF at byte offset 0: a page tree node's /Kids"},
      {"kids not an array", one_page_with([](OnePage& p) { p.pages = "<</Kids 3 0 R>>"; }),
       "malformed PDF at byte offset 0: a page tree node's /Kids"},
      {"kid not a reference", one_page_with([](OnePage& p) { p.pages = "<</Kids [/Three]>>"; }),
       "malformed PDF at byte offset 0: a /Kids entry"},
      {"no pages entry", one_page_with([](OnePage& p) { p.catalog = "<</Type /Catalog>>"; }),
       "malformed PDF at byte offset 0: a catalog /Pages entry"},
      {"only the first kid is followed", one_page_with([](OnePage& p) { p.pages = "<</Kids [2 0 R 3 0 R]>>"; }),
       "limit exceeded while reading the document: page tree depth (cap 32)"},
      {"page below 31 nodes", page_chain(31), "page 33"},
      {"32 nodes without a page", page_chain(32),
       "limit exceeded while reading the document: page tree depth (cap 32)"},
  };
  // An EXPECT rather than an ASSERT, so one failing row does not hide the rest; the name tells
  // which row it was.
  for (const Case& c : cases) EXPECT_EQ(read(c.pdf), c.expected) << c.name;
}

}  // namespace
}  // namespace vornask::signing
