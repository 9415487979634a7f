// Rendering as a host does it: a request laid out by the page engine with
// the committed test fonts, and the PDF read back with the tools users check
// PDFs with.
#include <gtest/gtest.h>
#include <vornask.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "capi/abi/handle.hpp"
#include "support/pdf_tools.hpp"
#include "support/temp_dir.hpp"
#include "support/test_font_pack.hpp"

namespace {

using namespace vornask::testing;

// The test font pack and its en-US overlay.
class Packs {
 public:
  // A render request; `tmpl` and `params` go into JSON strings as they are,
  // `more` ends the object with further keys.
  std::string request(std::string_view tmpl, std::string_view params = "{}", std::string_view more = "") const {
    // Nothing is escaped here: quotes, backslashes and newlines in `tmpl` and `params` must
    // already be JSON escapes. `more` follows the last key directly, so it has to start with a
    // comma, as in `,"scale":2`.
    return R"({"template":")" + std::string(tmpl) + R"(","params":")" + std::string(params) +
           R"(","lang":"en-US","fontDirs":[")" + pack_.font_dir().string() + R"("],"localeDirs":[")" +
           pack_.locale_dir().string() + R"("])" + std::string(more) + "}";
  }

 private:
  TestFontPack pack_;
};

// A page with metadata, Latin and Japanese text, a link whose URL comes
// from the params and a vertical column.
constexpr std::string_view rich_template =
    "document: {title: T, description: D, keywords: [k1, k2], authors: [a1], language: en-US}\\n"
    "page: {size: A4}\\n"
    "sections: {body: {type: flow, items: ["
    "{type: text, text: 'Invoice 請求書 No. 42'},"
    "{type: text, text: 'Pay here', link: {url: '{site}'}},"
    "{type: text, text: '縦書き', box: {w: 40, h: 120}, style: {writingMode: vertical_rl}}]}}";
// {"site":"https://e.x/a)b(c\\d"}: a URL holding both parentheses and a backslash.
constexpr std::string_view rich_params = R"({\"site\":\"https://e.x/a)b(c\\\\d\"})";

// Failures are recorded without stopping the test, and a failed render returns an empty vector.
// Callers therefore assert that the PDF is not empty before they hand it to the tools.
std::vector<uint8_t> render_ok(const std::string& request, std::string* json = nullptr) {
  Handle h;
  EXPECT_EQ(vornask_render(bytes(request), request.size(), h.out()), 0);
  EXPECT_EQ(h.success(), 1u) << h.error();
  if (json != nullptr) *json = h.json();
  return h.success() == 1 ? pdf_of(h) : std::vector<uint8_t>{};
}

TEST(Render, ThePdfOfARequestReadsBackWithTheTools) {
  const Packs packs;
  const std::string request = packs.request(rich_template, rich_params);
  std::string json;
  const std::vector<uint8_t> pdf = render_ok(request, &json);
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(json, R"({"pageCount":1})");
  const std::string raw(pdf.begin(), pdf.end());
  EXPECT_TRUE(raw.starts_with("%PDF-"));
  EXPECT_NE(raw.find("/Lang (en-US)"), std::string::npos);
  // A creation date would change from run to run and break the byte comparison that follows.
  EXPECT_EQ(raw.find("/CreationDate"), std::string::npos);
  EXPECT_EQ(render_ok(request), pdf) << "the same request gives the same bytes";

  const PdfFile file(pdf);
  const ToolRun check = file.tool("qpdf", "--check");
  EXPECT_EQ(check.status, 0) << check.out;
  const ToolRun info = file.tool("pdfinfo");
  // The expected strings include pdfinfo's column padding. A4 is 210 x 297 mm, and at 72 points to
  // 25.4 mm that is 595.28 x 841.89 points.
  for (const char* expected : {"Title:           T\n", "Subject:         D\n", "Keywords:        k1, k2\n",
                               "Author:          a1\n", "Pages:           1\n", "595.28 x 841.89 pts (A4)"}) {
    EXPECT_NE(info.out.find(expected), std::string::npos) << expected << "\n" << info.out;
  }
  const std::string text = file.text();
  // The characters of the vertical column are looked up one by one, so line breaks that pdftotext
  // may put between them do not matter.
  for (const char* expected : {"Invoice 請求書 No. 42", "Pay here", "縦", "書", "き"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  const ToolRun fonts = file.tool("pdffonts");
  // One pdffonts row: the six capitals and the plus sign are the prefix of a subset font's name,
  // and the three yes columns say embedded, subset and with a Unicode map.
  const std::regex embedded_subset(R"([A-Z]{6}\+\S+\s+CID (TrueType|Type 0C)\s+Identity-H\s+yes yes yes)");
  const auto rows = std::distance(std::sregex_iterator(fonts.out.begin(), fonts.out.end(), embedded_subset),
                                  std::sregex_iterator());
  EXPECT_EQ(rows, 2) << fonts.out;
  const ToolRun annotations = file.tool("qpdf", "--json");
  // The URL's single backslash is written as four in the request and two in the params JSON, and
  // is one after both are parsed. qpdf's JSON output escapes it to two again and marks a text
  // string with `u:`.
  EXPECT_NE(annotations.out.find(R"("/URI": "u:https://e.x/a)b(c\\d")"), std::string::npos);
}

// Two page breaks make three pages, and the count is checked twice: in the JSON the library
// returns and in what pdfinfo reads from the file.
TEST(Render, EveryPageOfTheDocumentIsInTheFile) {
  const Packs packs;
  std::string json;
  const std::vector<uint8_t> pdf = render_ok(
      packs.request("sections: {body: {type: flow, items: [{type: text, text: one}, {type: page_break},"
                    " {type: text, text: two}, {type: page_break}, {type: text, text: three}]}}"),
      &json);
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(json, R"({"pageCount":3})");
  const PdfFile file(pdf);
  EXPECT_NE(file.tool("pdfinfo").out.find("Pages:           3\n"), std::string::npos);
  const std::string text = file.text();
  const std::size_t one = text.find("one"), two = text.find("two"), three = text.find("three");
  // npos is the largest size_t, so a missing "one" or "two" already fails its comparison. Only
  // "three" needs a check of its own.
  EXPECT_TRUE(one < two && two < three && three != std::string::npos) << text;
}

// The text in a JSON string.
std::string json_string_body(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Only quotes, backslashes and newlines are escaped, so the text must not hold other control
    // characters such as tabs. Params that are JSON themselves pass through here too: `"qty"`
    // becomes `\"qty\"`.
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out;
}

std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  // The search resumes behind each hit, so overlapping hits count once: "aa" is found twice in
  // "aaaa". `what` must not be empty, because the position would then never advance.
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(Render, TableCellsReadRowByRowInColumnOrder) {
  if (!tool_available("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const Packs packs;
  const std::vector<uint8_t> pdf = render_ok(packs.request(
      "sections: {body: {type: flow, items: [{type: table, data: {key: rows}, columns: ["
      "{label: Item, data: {key: a}}, {label: Count, data: {key: b}}, {label: Note, data: {key: c}}]}]}}",
      R"({\"rows\": [{\"a\": \"apple\", \"b\": \"7\", \"c\": \"ripe\"},)"
      R"( {\"a\": \"pear\", \"b\": \"12\", \"c\": \"green\"}, {\"a\": \"plum\", \"b\": \"3\", \"c\": \"sour\"}]})"));
  ASSERT_FALSE(pdf.empty());
  const PdfFile file(pdf);
  // With -layout pdftotext keeps the arrangement on the page, so the cells of a row come out side
  // by side from left to right.
  const std::string text = file.text("-layout");
  std::size_t at = 0;
  for (const char* cell : {"Item", "Count", "Note", "apple", "7", "ripe", "pear", "12", "green", "plum", "3", "sour"}) {
    // Each search starts where the previous cell ended, so a cell that is present but out of order
    // is not found. The "7", for example, has to come after "apple".
    const std::size_t found = text.find(cell, at);
    ASSERT_NE(found, std::string::npos) << cell << " after " << at << "\n" << text;
    at = found + std::string_view(cell).size();
  }
}

// "Line 0042 goods": no line's text is part of another's.
std::string line_desc(std::size_t i) {
  // The buffer fits even the longest 64-bit index: 5 characters before it, 20 digits, 6 after it
  // and the final zero make 32.
  char buf[32];
  std::snprintf(buf, sizeof buf, "Line %04zu goods", i);
  return buf;
}

TEST(Render, AThousandLineInvoiceShowsEveryLineOnceAndTheHeaderOnEveryPage) {
  if (!tool_available("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  constexpr std::size_t lines = 1000;
  std::ifstream in(std::filesystem::path(VORNASK_TEST_DATA) / ".." / ".." / "bench" / "invoice" / "template.yml");
  // Without this check a missing template would be read as an empty string and fail later in a
  // less obvious place.
  ASSERT_TRUE(in);
  const std::string tmpl{std::istreambuf_iterator<char>(in), {}};
  std::string params = R"({"invoiceNo": "INV-1", "billTo": "Someone", "issueDate": "2026-12-01",)"
                       R"( "dueDate": "2026-12-31", "lines": [)";
  for (std::size_t i = 0; i < lines; ++i) {
    // Quantities cycle through 1 to 9.
    const std::size_t qty = i % 9 + 1;
    params += (i == 0 ? "" : ", ") + std::string(R"({"desc": ")") + line_desc(i) + R"(", "qty": )" +
              std::to_string(qty) + R"(, "price": 2.5, "amount": )" + std::to_string(qty * 5 / 2) + "}";
  }
  params += "]}";
  const Packs packs;
  // The params are JSON carried inside a JSON string, so they are escaped once more as a whole,
  // just like the YAML template.
  const std::vector<uint8_t> pdf = render_ok(packs.request(json_string_body(tmpl), json_string_body(params)));
  ASSERT_FALSE(pdf.empty());
  const std::string text = PdfFile(pdf).text();
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string line = line_desc(i);
    ASSERT_EQ(occurrences(text, line), 1u) << line;
  }
  // pdftotext ends every page with a form feed.
  std::size_t pages = 0;
  // Each round takes the text between two form feeds as one page. `pages` counts from 0, so the
  // messages add 1.
  for (std::size_t begin = 0, end; (end = text.find('\f', begin)) != std::string::npos; begin = end + 1, ++pages) {
    const std::string_view page = std::string_view(text).substr(begin, end - begin);
    EXPECT_EQ(occurrences(page, "Description"), 1u) << "page " << pages + 1;
    EXPECT_EQ(occurrences(page, "Unit price"), 1u) << "page " << pages + 1;
  }
  // The header checks run only for pages the loop found. This bound keeps the test from passing
  // when the text holds few form feeds or none.
  EXPECT_GT(pages, 10u);
}

// The benchmark invoice (bench/invoice/) with 50 lines and a total row.
class Invoice {
 public:
  explicit Invoice(int lines) {
    std::string rows;
    long total_cents = 0;
    for (int i = 1; i <= lines; ++i) {
      const int qty = i % 3 + 1;
      // Money is kept in whole cents, from 125 to 725 a piece, so the sum is exact and the total
      // can be compared as text.
      const int price_cents = 125 + (i % 7) * 100;
      total_cents += qty * price_cents;
      std::string desc = "Line " + std::to_string(i) + ":";
      // Adds 2 to 10 words, depending on the line number, so that the descriptions differ in
      // length.
      for (int k = 0; k < 2 + i % 9; ++k) desc += k % 2 == 0 ? " consulting" : " maintenance";
      // Every row ends with a comma because the total row always follows it. The array is valid
      // JSON even with no lines at all.
      rows += R"({"desc":")" + desc + R"(","qty":)" + std::to_string(qty) + R"(,"price":)" + cents(price_cents) +
              R"(,"amount":)" + cents(qty * price_cents) + "},";
    }
    total_ = cents(total_cents);
    params_ = R"({"invoiceNo":"INV-1","billTo":"Example Co.","issueDate":"2026-12-01","dueDate":"2026-12-31",)"
              R"("lines":[)" + rows + R"({"desc":"Total","amount":)" + total_ + R"(,"isTotal":true}]})";
  }

  std::string request(const Packs& packs) const {
    return packs.request(json_string_body(read("template.yml")), json_string_body(params_),
                         R"(,"definitions":")" + json_string_body(read("definitions.yml")) + "\"");
  }
  // The total as the document writes it (below 1,000, so without grouping).
  const std::string& total() const { return total_; }

 private:
  // Writes a non-negative amount with two decimals: 405 gives 4 and "5", which is padded to
  // "4.05".
  static std::string cents(long c) {
    const std::string frac = std::to_string(c % 100);
    return std::to_string(c / 100) + "." + (frac.size() == 1 ? "0" : "") + frac;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(std::filesystem::path(VORNASK_TEST_DATA) / ".." / ".." / "bench" / "invoice" / name);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string params_;
  std::string total_;
};

TEST(Render, TheBenchmarkInvoiceComesOutTheSameEveryTimeWithEveryLine) {
  if (!tool_available("qpdf") || !tool_available("pdftotext")) GTEST_SKIP() << "qpdf or pdftotext is not installed";
  const Packs packs;
  const Invoice invoice(50);
  const std::string request = invoice.request(packs);
  const std::vector<uint8_t> pdf = render_ok(request);
  ASSERT_FALSE(pdf.empty());
  // The second render runs in the same process, so state left behind by the first would show up
  // here as a difference in the bytes.
  EXPECT_EQ(render_ok(request), pdf);
  const PdfFile file(pdf);
  const ToolRun check = file.tool("qpdf", "--check");
  EXPECT_EQ(check.status, 0) << check.out;
  const std::string text = file.text();
  std::size_t at = 0;
  for (int i = 1; i <= 50; ++i) {
    at = text.find("Line " + std::to_string(i) + ":", at);
    ASSERT_NE(at, std::string::npos) << "line " << i << " in\n" << text;
  }
  // Starts at the last line, so an earlier "Total" in the document does not count. The amount is
  // then searched for behind the word.
  const std::size_t total = text.find("Total", at);
  ASSERT_NE(total, std::string::npos) << text;
  EXPECT_NE(text.find(invoice.total(), total), std::string::npos) << invoice.total() << " in\n" << text;
}

// The width and height a PNG file's header gives.
std::pair<uint32_t, uint32_t> png_size(const std::vector<uint8_t>& png) {
  // Reads four bytes, the highest first: 0, 0, 4, 167 give 4 * 256 + 167 = 1191. at() throws on a
  // file that is too short, and each byte is widened before the shift so that the top one cannot
  // reach an int's sign bit.
  const auto be32 = [&](std::size_t at) {
    return uint32_t{png.at(at)} << 24 | uint32_t{png.at(at + 1)} << 16 | uint32_t{png.at(at + 2)} << 8 |
           uint32_t{png.at(at + 3)};
  };
  // A PNG starts with an 8-byte signature, then the length and the type of the IHDR chunk at 4
  // bytes each, so the width is at offset 16 and the height at 20.
  return {be32(16), be32(20)};
}

// A successful preview leaves the JSON part empty and lists no diagnostics. The pages are copied
// out, so they stay valid after the handle is released on return.
std::vector<std::vector<uint8_t>> preview_ok(const std::string& request) {
  Handle h;
  EXPECT_EQ(vornask_preview(bytes(request), request.size(), h.out()), 0);
  EXPECT_EQ(h.success(), 1u) << h.error();
  EXPECT_EQ(h.json(), "");
  EXPECT_EQ(h.diagnostics(), R"({"items":[]})");
  return pages_of(h);
}

constexpr std::string_view two_pages =
    "sections: {body: {type: flow, items: [{type: text, text: one}, {type: page_break}, {type: text, text: two}]}}";

TEST(Preview, EveryPageAtScaleTwoOrOnePageByIndex) {
  const Packs packs;
  const std::string a4 = "page: {size: A4}\\n" + std::string(two_pages);
  // Leaving the scale out must give the same size as asking for 2. A4 doubled is 1190.56 x
  // 1683.78, which becomes 1191 x 1684 whole pixels.
  for (const std::string_view scale : {"", R"(,"scale":2)"}) {
    const auto pages = preview_ok(packs.request(a4, "{}", scale));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(png_size(pages[0]), (std::pair<uint32_t, uint32_t>{1191, 1684}));
  }
  // Page indexes start at 0, so 1 picks the second page. It has to be byte for byte the page that
  // a preview of all pages gives.
  const auto second = preview_ok(packs.request(a4, "{}", R"(,"pageIndex":1)"));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], preview_ok(packs.request(a4, "{}"))[1]);

  Handle past;
  // With two pages, 2 is the first index out of range.
  const std::string request = packs.request(a4, "{}", R"(,"pageIndex":2)");
  expect_refused(vornask_preview(bytes(request), request.size(), past.out()), past, 5,
                 record("out_of_range", "page index 2 is past the last page of 2", "call"));
}

TEST(Preview, TheCanvasCapIsARasterFailure) {
  const Packs packs;
  // At scale 10 this page is 8000 x 8010 = 64,080,000 pixels, just over the cap. The page below is
  // one unit lower and comes to exactly 64,000,000.
  const std::string over = packs.request("page: {size: {w: 800, h: 801}, margin: 0}\\n" + std::string(two_pages),
                                         "{}", R"(,"scale":10)");
  Handle h;
  // The call itself returns 0 and the failure shows only in the handle, unlike the page index out
  // of range, which returns status 5.
  EXPECT_EQ(vornask_preview(bytes(over), over.size(), h.out()), 0);
  EXPECT_EQ(h.success(), 0u);
  EXPECT_EQ(h.error(), record("raster", "canvas 8000x8010px exceeds the 64000000 pixel cap", "preview"));
  EXPECT_EQ(h.diagnostics(), "");
  // Exactly the cap is drawn.
  const auto pages = preview_ok(packs.request("page: {size: {w: 800, h: 800}, margin: 0}\\n"
                                              "sections: {body: {type: flow, items: [{type: text, text: x}]}}",
                                              "{}", R"(,"scale":10)"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(png_size(pages[0]), (std::pair<uint32_t, uint32_t>{8000, 8000}));
}

// The page holds one QR symbol, and zbarimg reads `text` from it.
void expect_symbol(const std::vector<uint8_t>& page, const std::string& text) {
  const TempDir dir;
  const auto file = dir.path() / "page.png";
  // The stream is a temporary that closes at the end of this statement, so the whole image is on
  // disk before zbarimg opens it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
  const ToolRun read = run_tool("zbarimg -q --raw '" + file.string() + "'");
  EXPECT_EQ(read.status, 0) << read.out;
  // zbarimg may print notices of its own before the symbol's text.
  EXPECT_TRUE(read.out.ends_with("\n" + text + "\n") || read.out == text + "\n") << read.out;
}

TEST(Preview, AQrCodeReadsBackFromItsPage) {
  const Packs packs;
  const auto pages = preview_ok(packs.request(
      "sections: {body: {type: flow, items: [{type: qr_code, text: 'https://example.com/q?a=1', box: {w: 120, h: 120}}]}}"));
  ASSERT_EQ(pages.size(), 1u);
  expect_symbol(pages[0], "https://example.com/q?a=1");
}

TEST(Preview, AQrCodeInATableCellReadsBackFromItsPage) {
  if (!tool_available("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  const Packs packs;
  // Here the symbol's text comes from the params instead of the template: the second column draws
  // the `q` value of its row as a code.
  const auto pages = preview_ok(packs.request(
      "sections: {body: {type: flow, items: [{type: table, data: {key: rows}, row: {height: 140},"
      " columns: [{width: 100, data: {key: a}}, {width: 200, type: qr_code, data: {key: q}}]}]}}",
      R"({\"rows\": [{\"a\": \"Pay\", \"q\": \"https://example.com/pay?id=42\"}]})"));
  ASSERT_EQ(pages.size(), 1u);
  expect_symbol(pages[0], "https://example.com/pay?id=42");
}

}  // namespace
