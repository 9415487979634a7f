/*
 * Turns a JSON value into compact text by appending to one output string. write_to visits the held
 * alternative and calls itself for array elements and object members, handing strings to
 * append_quoted and doubles to number_text. Doubles are split into digits and exponent, then laid
 * out again in the wire's form.
 */
#include "platform/json/json.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "platform/utf8/utf8.hpp"

namespace vornask::platform::json {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_escaped_control(std::string& out, unsigned char c) {
  switch (c) {
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default:
      out += "\\u00";
      out.push_back(hex_digits[c >> 4]);
      out.push_back(hex_digits[c & 0xF]);
  }
}

template <typename Int>
void append_integer(std::string& out, Int i) {
  // The longest 64-bit integers take 20 characters, sign included, so the conversion cannot run
  // out of room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, i);
  out.append(buf, r.ptr);
}

}  // namespace

void append_quoted(std::string& out, std::string_view utf8) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      if (c < 0x20) {
        append_escaped_control(out, c);
      } else {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(static_cast<char>(c));
      }
      ++i;
      continue;
    }
    // A malformed sequence decodes to U+FFFD; a valid one encodes back to
    // its own bytes.
    const auto d = utf8::decode_at(utf8, i);
    utf8::append(out, d.cp);
    i += d.len;
  }
  out.push_back('"');
}

std::string number_text(double d) {
  // This must come first: infinities and NaN print without the 'e' that the split below relies on.
  if (!std::isfinite(d)) return "null";

  // Shortest round-trip digits in scientific form, e.g. "-1.5e-07": split
  // into sign, digit string and decimal exponent of the first digit.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e_pos = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string digits;
  // Sign and point are dropped, so "-1.5e-07" leaves the digits "15" and the exponent -7.
  for (char c : sci.substr(0, e_pos)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exp_text = sci.substr(e_pos + 1);
  // from_chars does not accept a leading plus sign.
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

  std::string out;
  if (negative) out.push_back('-');
  const auto n = static_cast<int>(digits.size());
  // Plain notation covers exponents -5 to 15: 1e15 prints as 1000000000000000.0, but 1e16 as
  // 1e+16. Zero prints as 0.0, or -0.0 when negative.
  if (d == 0 || (exponent >= -5 && exponent < 16)) {
    if (exponent < 0) {
      out += "0.";
      // For 0.05 the digits are "5" and the exponent is -2, so one zero goes in between.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (n <= exponent + 1) {
      out += digits;
      // For 1500 the digits "15" with exponent 3 need two zeros, giving 1500.0.
      out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
      out += ".0";
    } else {
      // For 12.5 the digits "125" with exponent 1 split after the second digit.
      out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
      out.push_back('.');
      out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
  } else {
    out.push_back(digits.front());
    if (n > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    // Written as an integer, the exponent loses its padding: e-07 becomes e-7.
    append_integer(out, exponent < 0 ? -exponent : exponent);
  }
  return out;
}

double shortest_double(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  // The float overload matters here: widening f first would yield the long digits of its exact
  // value.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

void write_to(std::string& out, const Value& value) {
  struct Writer {
    std::string& out;
    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(std::int64_t i) const { append_integer(out, i); }
    void operator()(std::uint64_t u) const { append_integer(out, u); }
    void operator()(double d) const { out += number_text(d); }
    void operator()(const std::string& s) const { append_quoted(out, s); }
    void operator()(const Array& a) const {
      out.push_back('[');
      for (std::size_t k = 0; k < a.size(); ++k) {
        if (k > 0) out.push_back(',');
        write_to(out, a[k]);
      }
      out.push_back(']');
    }
    void operator()(const Object& o) const {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : o) {
        if (!first) out.push_back(',');
        first = false;
        append_quoted(out, key);
        out.push_back(':');
        write_to(out, member);
      }
      out.push_back('}');
    }
  };
  std::visit(Writer{out}, value.v);
}

std::string write(const Value& value) {
  std::string out;
  write_to(out, value);
  return out;
}

}  // namespace vornask::platform::json
