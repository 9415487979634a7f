// PDF syntax pieces: numbers without exponents or locale, literal and hex
// strings, URIs as 7-bit strings, Flate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vornask::render::pdf {

// Plain decimal with at most `decimals` fractional digits, trailing zeros
// dropped, never "-0". Only finite values reach the writer; anything else
// is written as 0.
void put_num(std::string& out, double v, int decimals = 4);
// The same number written at `at`, which has room for `max_num_chars`;
// returns the end.
inline constexpr std::size_t max_num_chars = 400;
char* write_num(char* at, double v, int decimals = 4);
// An integer.
void put_int(std::string& out, std::int64_t v);

// A text string: ASCII as a literal with `\ ( )` and controls escaped, any
// other text as UTF-16BE hex with a byte order mark.
void put_text_string(std::string& out, std::string_view utf8);
// A literal string of 7-bit bytes: `\ ( )` escaped, controls as octal.
void put_literal(std::string& out, std::string_view ascii);
// A URI as it is written into a link: bytes of 0x80 and above and spaces
// percent-encoded, so the string holds only 7-bit characters, then escaped.
std::string encode_uri(std::string_view uri);
// A name's characters other than regular ones written as #xx.
void put_name(std::string& out, std::string_view name);
// UTF-16BE hex digits of UTF-8 text (invalid bytes as U+FFFD), no brackets.
void put_utf16_hex(std::string& out, std::string_view utf8);

// zlib streams, each at a fixed level, so a build gives the same bytes for
// the same input. One compressor's state serves every stream and level:
// setting it up allocates (and the kernel maps and clears) about a quarter
// megabyte, which costs more than compressing a page's content. Reset
// between streams and set to the stream's level, it writes the bytes a
// fresh stream at that level would.
class Deflater {
 public:
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The compressed bytes of `in` appended to `out`, which grows by little
  // more than what is written.
  void compress(std::string_view in, int level, std::string& out);

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

}  // namespace vornask::render::pdf
