// The existing-PDF reader and the signature placeholder on arbitrary bytes.
// Besides not crashing, a placeholder that succeeds must give a file that
// reads back with the same first page, the window where it says and a
// byte range covering everything but the window.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "signing/document.hpp"
#include "signing/placeholder.hpp"

namespace {

using namespace vornask::signing;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

void check_prepared(const PdfDocument& before, const PreparedPdf& out) {
  const auto doc = PdfDocument::parse(out.bytes);
  require(doc.has_value());
  require(document::pages::first_page(*doc) == document::pages::first_page(before));
  const auto [start, end] = out.contents_span();
  require(end == start + 2 * 512 + 2 && end <= out.bytes.size());
  require(out.bytes[start] == '<' && out.bytes[end - 1] == '>');
  require(out.byte_range[0] == 0 && out.byte_range[1] == start && out.byte_range[2] == end &&
          out.byte_range[2] + out.byte_range[3] == out.bytes.size());
  require(std::string_view(reinterpret_cast<const char*>(out.bytes.data()), before.bytes.size()) ==
          as_text(before.bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, size);
  const auto doc = PdfDocument::parse(input);
  if (!doc) return 0;
  (void)document::pages::first_page(*doc);
  const PlaceholderOptions options = PlaceholderOptions::with_contents_capacity(512).value();
  const auto out = append_signature_placeholder(input, options);
  if (out) check_prepared(*doc, *out);
  return 0;
}
