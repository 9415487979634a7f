// An empty, invisible signature field appended to an existing PDF as one
// incremental update: a signature dictionary with a /ByteRange and a
// /Contents window of hexadecimal zeros, a widget that is the field, an
// AcroForm naming it, and the catalog and first page rewritten to point at
// them. The input's bytes are kept whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "signing/bytes.hpp"
#include "signing/error.hpp"

namespace vornask::signing {

class PlaceholderOptions {
 public:
  static constexpr std::uint64_t min_capacity = 512;
  static constexpr std::uint64_t max_capacity = 65'536;

  // The bytes of signature container the window must hold (it then holds
  // twice as many hexadecimal digits), 512 to 65,536.
  static Result<PlaceholderOptions> with_contents_capacity(std::uint64_t capacity);
  std::uint64_t contents_capacity() const { return contents_capacity_; }

 private:
  explicit PlaceholderOptions(std::uint64_t capacity) : contents_capacity_(capacity) {}
  std::uint64_t contents_capacity_;
};

struct PreparedPdf {
  std::vector<std::uint8_t> bytes;
  // [0, window start, window end, file length - window end], as written
  // into the file's /ByteRange: the signed bytes are all but the window.
  std::array<std::uint64_t, 4> byte_range{};
  // The /Contents window, from its "<" to just after its ">".
  std::uint64_t contents_start = 0;
  std::uint64_t contents_end = 0;

  Span contents_span() const { return {contents_start, contents_end}; }
};

// The same input and options always give the same bytes.
Result<PreparedPdf> append_signature_placeholder(Bytes input, const PlaceholderOptions& options);

// The four numbers as 10 zero-padded digits each, separated by one space:
// 43 bytes, the length of the placeholder they replace.
Result<std::string> render_byte_range(const std::array<std::uint64_t, 4>& numbers);

}  // namespace vornask::signing

namespace vornask::signing::placeholder::objects {

// Where the /ByteRange numbers and the window's "<" sit in the signature
// dictionary's text.
inline constexpr std::size_t byte_range_offset = 77;
inline constexpr std::size_t window_offset = 131;
inline constexpr std::size_t byte_range_length = 43;

// "/", the key, one space, the value's raw text.
void push_entry(std::string& out, std::string_view key, std::string_view value);

std::string signature_dictionary(std::uint64_t capacity);
std::string widget(std::uint32_t signature, std::uint32_t page);
std::string acro_form(std::uint32_t widget);

}  // namespace vornask::signing::placeholder::objects
