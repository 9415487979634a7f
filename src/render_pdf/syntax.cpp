#include "render_pdf/syntax.hpp"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vornask::render::pdf {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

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

void put_num(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) {
    out.push_back('0');
    return;
  }
  const std::int64_t scale = pow10(decimals);
  if (std::fabs(v) * static_cast<double>(scale) < 9e15) {
    const std::int64_t n = std::llround(v * static_cast<double>(scale));
    if (n == 0) {
      out.push_back('0');
      return;
    }
    std::uint64_t a = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    if (n < 0) out.push_back('-');
    const std::uint64_t whole = a / static_cast<std::uint64_t>(scale);
    std::uint64_t frac = a % static_cast<std::uint64_t>(scale);
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, whole);
    out.append(buf, r.ptr);
    if (frac != 0) {
      int digits = decimals;
      while (frac % 10 == 0) {
        frac /= 10;
        --digits;
      }
      out.push_back('.');
      char fb[24];
      const auto fr = std::to_chars(fb, fb + sizeof fb, frac);
      out.append(static_cast<std::size_t>(digits - (fr.ptr - fb)), '0');
      out.append(fb, fr.ptr);
    }
    return;
  }
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::round(v), std::chars_format::fixed, 0);
  out.append(buf, r.ptr);
}

void put_literal(std::string& out, std::string_view s) {
  out.push_back('(');
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '(' || c == ')') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20 || c >= 0x7F) {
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

std::string deflate(std::span<const std::uint8_t> bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) !=
      Z_OK) {
    throw std::runtime_error("zlib could not compress a stream");
  }
  out.resize(size);
  return out;
}

}  // namespace vornask::render::pdf
