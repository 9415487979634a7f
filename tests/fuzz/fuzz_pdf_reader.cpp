// The existing-PDF reader and the signature placeholder on arbitrary bytes.
// Besides not crashing, every refusal is a one-line UTF-8 text, the same
// bytes give the same answers twice, and a placeholder that succeeds must
// give a file that reads back with the same first page, the window where it
// says and a byte range covering everything but the window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "signing/document.hpp"
#include "signing/placeholder.hpp"

namespace {

using namespace vornask::signing;
using vornask::fuzz::require;

void check_prepared(const PdfDocument& before, const PreparedPdf& out) {
  const auto doc = PdfDocument::parse(out.bytes);
  require(doc.has_value(), "the prepared file reads back");
  require(document::pages::first_page(*doc) == document::pages::first_page(before), "the same first page");
  const auto [start, end] = out.contents_span();
  require(end == start + 2 * 512 + 2 && end <= out.bytes.size(), "the window's size");
  require(out.bytes[start] == '<' && out.bytes[end - 1] == '>', "the window's delimiters");
  require(out.byte_range[0] == 0 && out.byte_range[1] == start && out.byte_range[2] == end &&
              out.byte_range[2] + out.byte_range[3] == out.bytes.size(),
          "the byte range covers all but the window");
  require(std::string_view(reinterpret_cast<const char*>(out.bytes.data()), before.bytes.size()) ==
              as_text(before.bytes),
          "the input bytes are kept");
}

template <class T>
std::string refusal(const Result<T>& result) {
  if (result) return {};
  std::string text = result.error().text();
  vornask::fuzz::require_line(text, "a refusal on one UTF-8 line");
  return text;
}

// The answers for one input: the reader's, the first page's and the
// placeholder's, as text.
std::string run(const Bytes input) {
  const auto doc = PdfDocument::parse(input);
  if (!doc) return "reader: " + refusal(doc);
  std::string log = "first page: ";
  const auto page = document::pages::first_page(*doc);
  log += page ? std::to_string(*page) : refusal(page);
  const PlaceholderOptions options = PlaceholderOptions::with_contents_capacity(512).value();
  const auto out = append_signature_placeholder(input, options);
  if (!out) return log + "; placeholder: " + refusal(out);
  check_prepared(*doc, *out);
  return log + "; placeholder: " + std::string(as_text(out->bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vornask::fuzz::same_answer_twice(Bytes(data, size), run);
  return 0;
}
