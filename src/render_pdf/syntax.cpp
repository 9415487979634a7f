/*
 * Writes the small pieces of PDF syntax and compresses stream data. The `put_` functions append to
 * the caller's string, so an object's text is built up in one buffer; text strings choose between
 * the literal form and hex UTF-16 by content. `Deflater` keeps one zlib state across calls and
 * brings it back to a fresh start, at the wanted level, before each stream.
 */
#include "render_pdf/syntax.hpp"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vornask::render::pdf {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Fits 64 bits up to n = 18.
constexpr std::int64_t pow10(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Code points of UTF-8 text; an invalid byte is one U+FFFD.
template <typename F>
void each_code_point(std::string_view s, F&& f) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else {
      std::size_t need = 0;
      char32_t min = 0;
      if ((c & 0xE0) == 0xC0) need = 1, cp = c & 0x1F, min = 0x80;
      else if ((c & 0xF0) == 0xE0) need = 2, cp = c & 0x0F, min = 0x800;
      else if ((c & 0xF8) == 0xF0) need = 3, cp = c & 0x07, min = 0x10000;
      bool ok = need != 0;
      if (ok) {
        for (std::size_t k = 1; k <= need; ++k) {
          if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
            ok = false;
            break;
          }
          cp = (cp << 6) | (p[i + k] & 0x3F);
        }
      }
      // Rejects overlong forms, surrogates and values past U+10FFFF. A rejected lead byte uses up
      // one byte only and decoding resumes at the next, so a truncated E2 82 gives two U+FFFD,
      // while E2 82 AC gives U+20AC.
      if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        len = need + 1;
      } else {
        cp = 0xFFFD;
      }
    }
    f(cp);
    i += len;
  }
}

void put_u16(std::string& out, unsigned v) {
  out.push_back(hex_digits[(v >> 12) & 15]);
  out.push_back(hex_digits[(v >> 8) & 15]);
  out.push_back(hex_digits[(v >> 4) & 15]);
  out.push_back(hex_digits[v & 15]);
}

}  // namespace

void put_int(std::string& out, std::int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

char* write_num(char* at, double v, int decimals) {
  if (!std::isfinite(v)) {
    *at = '0';
    return at + 1;
  }
  const std::int64_t scale = pow10(decimals);
  // Below 9e15 a double still holds whole numbers exactly and the rounded result fits 64 bits.
  // Tiny values round to n = 0 and return early, which is what keeps "-0" out.
  if (std::fabs(v) * static_cast<double>(scale) < 9e15) {
    const std::int64_t n = std::llround(v * static_cast<double>(scale));
    if (n == 0) {
      *at = '0';
      return at + 1;
    }
    // Digits from the last: the fraction without its trailing zeros, then
    // the whole part.
    std::uint64_t a = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    // With 4 decimals 12.5 becomes 125000; three zeros are dropped, leaving 125 with one
    // fractional digit. For 0.05, 500 becomes 5 with two, and the loops below supply the zeros on
    // both sides of the point.
    int fraction = decimals;
    while (fraction > 0 && a % 10 == 0) {
      a /= 10;
      --fraction;
    }
    char buf[48];
    char* const end = buf + sizeof buf;
    char* p = end;
    for (int k = 0; k < fraction; ++k, a /= 10) *--p = static_cast<char>('0' + a % 10);
    if (fraction > 0) *--p = '.';
    do {
      *--p = static_cast<char>('0' + a % 10);
      a /= 10;
    } while (a != 0);
    if (n < 0) *--p = '-';
    const auto len = static_cast<std::size_t>(end - p);
    std::memcpy(at, p, len);
    return at + len;
  }
  // Numbers this large are written as whole numbers. The largest double has 309 digits, which fits
  // `max_num_chars` with its sign.
  return std::to_chars(at, at + max_num_chars, std::round(v), std::chars_format::fixed, 0).ptr;
}

void put_num(std::string& out, double v, int decimals) {
  char buf[max_num_chars];
  out.append(buf, write_num(buf, v, decimals));
}

void put_literal(std::string& out, std::string_view s) {
  out.push_back('(');
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '(' || c == ')') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20 || c >= 0x7F) {
      // Three octal digits every time, so a digit that follows is not read as part of the escape:
      // a newline before "7" becomes \0127.
      out.push_back('\\');
      out.push_back(static_cast<char>('0' + ((c >> 6) & 7)));
      out.push_back(static_cast<char>('0' + ((c >> 3) & 7)));
      out.push_back(static_cast<char>('0' + (c & 7)));
    } else {
      out.push_back(ch);
    }
  }
  out.push_back(')');
}

void put_utf16_hex(std::string& out, std::string_view utf8) {
  each_code_point(utf8, [&](char32_t cp) {
    // Code points past U+FFFF take a surrogate pair: U+1F600 leaves 0xF600, written as D83D DE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      put_u16(out, 0xD800 + (v >> 10));
      put_u16(out, 0xDC00 + (v & 0x3FF));
    } else {
      put_u16(out, cp);
    }
  });
}

void put_text_string(std::string& out, std::string_view utf8) {
  bool ascii = true;
  for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    put_literal(out, utf8);
    return;
  }
  out.append("<FEFF");
  put_utf16_hex(out, utf8);
  out.push_back('>');
}

std::string encode_uri(std::string_view uri) {
  std::string out;
  out.reserve(uri.size());
  for (const char ch : uri) {
    const auto c = static_cast<unsigned char>(ch);
    // A percent sign passes through, so existing escapes are not encoded twice: "a b%20c" becomes
    // "a%20b%20c".
    if (c >= 0x80 || c <= 0x20 || c == 0x7F) {
      out.push_back('%');
      out.push_back(hex_digits[c >> 4]);
      out.push_back(hex_digits[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

void put_name(std::string& out, std::string_view name) {
  out.push_back('/');
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // The number sign is included because it introduces the escapes themselves.
    const bool delimiter = c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
                           c == '}' || c == '/' || c == '%' || c == '#';
    if (c <= 0x20 || c >= 0x7F || delimiter) {
      out.push_back('#');
      out.push_back(hex_digits[c >> 4]);
      out.push_back(hex_digits[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
}

// `open` is set once `deflateInit` succeeds, so the destructor ends only a stream that was
// started. zlib's state points back at its `z_stream`, so this object must stay at one address.
struct Deflater::Stream {
  z_stream z{};
  bool open = false;
  int level = 0;
  ~Stream() {
    if (open) deflateEnd(&z);
  }
};

Deflater::Deflater() : stream_(std::make_unique<Stream>()) {}

// Defined here because `Stream` is incomplete in the header.
Deflater::~Deflater() = default;

// `in` must not view `out`, whose growth may move its buffer while zlib still reads the input.
void Deflater::compress(std::string_view in, int level, std::string& out) {
  Stream& s = *stream_;
  z_stream& z = s.z;
  if (!s.open) {
    if (deflateInit(&z, level) != Z_OK) throw std::runtime_error("zlib could not start a stream");
    s.open = true;
    s.level = level;
  } else if (deflateReset(&z) != Z_OK) {
    throw std::runtime_error("zlib could not reset a stream");
  } else if (level != s.level) {
    // Before any input, a new level is the state a fresh stream at it has.
    if (deflateParams(&z, level, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib refused a level");
    s.level = level;
  }
  // Output goes straight into `out` in steps, and zlib counts in 32 bits:
  // larger inputs go in slices, as zlib's own one-call compress does.
  constexpr std::size_t step = 1 << 13;
  constexpr std::size_t slice = std::numeric_limits<uInt>::max();
  std::size_t in_left = in.size();
  std::size_t end = out.size();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = 0;
  int rc = Z_OK;
  do {
    if (z.avail_in == 0) {
      z.avail_in = static_cast<uInt>(std::min(in_left, slice));
      in_left -= z.avail_in;
    }
    // The buffer's own spare room first (a step of it at most), so it grows
    // as appends would make it; the bytes past what is written are cut below.
    if (out.size() == end) {
      const std::size_t spare = out.capacity() - end;
      // Spare room of 1024 bytes or more is used, up to 8192 at a time; with less, the string
      // grows by 8192.
      out.resize(end + (spare >= step / 8 ? std::min(spare, step) : step));
    }
    // Set again on each pass, since the resize may have moved the buffer.
    z.next_out = reinterpret_cast<Bytef*>(out.data() + end);
    z.avail_out = static_cast<uInt>(std::min(out.size() - end, slice));
    // `Z_FINISH` is passed once the last slice has been handed over, and repeated while the output
    // fills up. Empty input finishes at once and still yields a valid stream.
    rc = deflate(&z, in_left != 0 ? Z_NO_FLUSH : Z_FINISH);
    end = static_cast<std::size_t>(reinterpret_cast<char*>(z.next_out) - out.data());
  } while (rc == Z_OK);
  out.resize(end);
  if (rc != Z_STREAM_END) throw std::runtime_error("zlib could not compress a stream");
}

}  // namespace vornask::render::pdf
