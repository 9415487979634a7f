// Small classic-xref PDFs built in code, for the tests of the PDF reader,
// the signer and the verifier. Offsets are recorded as objects are
// appended, so a hostile variant changes the one piece it is about and the
// rest of the file stays consistent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "signing/bytes.hpp"
#include "signing/error.hpp"

namespace vornask::signing::testing {

// "%010zu 00000 n \n": a 20-byte in-use entry.
inline std::string entry(std::size_t offset, std::string_view generation = "00000", char kind = 'n') {
  char line[32];
  std::snprintf(line, sizeof line, "%010zu %.*s %c \n", offset, static_cast<int>(generation.size()), generation.data(),
                kind);
  return line;
}

class PdfBuilder {
 public:
  // Appends "n 0 obj\n<body>\nendobj\n"; `header` replaces "n 0 obj".
  PdfBuilder& object(std::uint32_t n, std::string_view body, std::string_view header = {}) {
    offsets_[n] = text_.size();
    pending_[n] = text_.size();
    text_ += header.empty() ? std::to_string(n) + " 0 obj" : std::string(header);
    text_ += "\n";
    text_ += body;
    text_ += "\nendobj\n";
    return *this;
  }
  PdfBuilder& raw(std::string_view text) {
    text_ += text;
    return *this;
  }

  // A section over the objects added since the previous one (object 0's
  // free entry in the first), with "<<entries>>" as its trailer.
  std::size_t section(std::string_view trailer_entries) {
    std::string table = sections_ == 0 ? "0 1\n" + entry(0, "65535", 'f') : "";
    for (auto run = pending_.begin(); run != pending_.end();) {
      auto end = std::next(run);
      while (end != pending_.end() && end->first == std::prev(end)->first + 1) ++end;
      table += std::to_string(run->first) + " " + std::to_string(std::distance(run, end)) + "\n";
      for (; run != end; ++run) table += entry(run->second);
    }
    pending_.clear();
    return raw_section(table, "<<" + std::string(trailer_entries) + ">>");
  }
  // "xref\n", the table as given, "trailer\n" and the trailer text.
  std::size_t raw_section(std::string_view table, std::string_view trailer) {
    last_section_ = text_.size();
    ++sections_;
    text_ += "xref\n";
    text_ += table;
    text_ += "trailer\n";
    text_ += trailer;
    text_ += "\n";
    return last_section_;
  }

  // The file, its startxref naming the last section or `startxref`.
  std::string finish() const { return finish_at(last_section_); }
  std::string finish_at(std::size_t startxref) const {
    return text_ + "startxref\n" + std::to_string(startxref) + "\n%%EOF\n";
  }

  std::size_t offset_of(std::uint32_t n) const { return offsets_.at(n); }
  std::size_t size() const { return text_.size(); }
  std::size_t last_section() const { return last_section_; }

 private:
  std::string text_ = "%PDF-1.7\n";
  std::map<std::uint32_t, std::size_t> offsets_;
  std::map<std::uint32_t, std::size_t> pending_;
  std::size_t last_section_ = 0;
  int sections_ = 0;
};

// A one-page document: catalog 1, page tree 2, page 3, in one section.
struct OnePage {
  std::string catalog = "<</Type /Catalog/Pages 2 0 R>>";
  std::string pages = "<</Type /Pages/Kids [3 0 R]/Count 1>>";
  std::string page = "<</Type /Page/Parent 2 0 R/MediaBox [0 0 612 792]>>";
  std::string trailer = "/Size 4/Root 1 0 R";

  std::string build() const {
    PdfBuilder b;
    b.object(1, catalog).object(2, pages).object(3, page).section(trailer);
    return b.finish();
  }
};

// Three objects (catalog, page tree, page) in the first of `sections`
// sections, each later one naming the one before as /Prev.
inline std::string chain_of_sections(int sections) {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog/Pages 2 0 R>>").object(2, "<</Type /Pages/Kids [3 0 R]>>").object(3, "<</Type /Page>>");
  b.section("/Size 4/Root 1 0 R");
  for (int i = 1; i < sections; ++i) b.section("/Size 4/Root 1 0 R/Prev " + std::to_string(b.last_section()));
  return b.finish();
}

// A section of `entries` entries (free ones after the three objects), then
// a later one of `more` free entries when `more` is not 0.
inline std::string entry_budget(int more, int entries = 1'048'576) {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog/Pages 2 0 R>>").object(2, "<</Type /Pages/Kids [3 0 R]>>").object(3, "<</Type /Page>>");
  std::string table = "0 " + std::to_string(entries) + "\n0 0 f\n";
  for (std::uint32_t n = 1; n <= 3; ++n) table += std::to_string(b.offset_of(n)) + " 0 n\n";
  for (int i = 4; i < entries; ++i) table += "0 0 f\n";
  b.raw_section(table, "<</Size 4/Root 1 0 R>>");
  if (more > 0) {
    b.raw_section(std::to_string(entries) + " " + std::to_string(more) + "\n" + [&] {
      std::string free;
      for (int i = 0; i < more; ++i) free += "0 0 f\n";
      return free;
    }(), "<</Size 4/Root 1 0 R/Prev " + std::to_string(b.last_section()) + ">>");
  }
  return b.finish();
}

// The one-page document with a catalog of `entries` entries.
inline std::string catalog_with_entries(int entries) {
  OnePage p;
  p.catalog = "<</Type /Catalog/Pages 2 0 R";
  for (int i = 2; i < entries; ++i) p.catalog += "/K" + std::to_string(i) + " 0";
  p.catalog += ">>";
  return p.build();
}

inline std::string fixture(std::string_view name) {
  std::ifstream in(std::string(VORNASK_TEST_DATA) + "/signing/pdf/" + std::string(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// "ok", or the error's text.
template <class T>
std::string outcome(const Result<T>& r) {
  return r ? "ok" : r.error().text();
}

inline std::string as_string(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace vornask::signing::testing
