/*
 * Sorts a source text into one of four kinds by how it begins, and decodes data URIs. classify()
 * comes first: decode_data_uri() relies on the trimmed text it returns, which starts with "data:".
 * Nothing here opens a file or a connection.
 */
#include "image/source.hpp"

#include <algorithm>

#include "platform/base/ascii.hpp"
#include "platform/crypto/base64.hpp"

namespace vornask::image {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// A URI scheme (`^[A-Za-z][A-Za-z0-9+.-]*:`) or a network-path reference.
bool has_scheme(std::string_view s) {
  if (s.starts_with("//")) return true;
  if (s.empty() || !alpha(s.front())) return false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ':') return true;
    // Other characters before the first colon rule a scheme out: "img/a:b.png" is a file path,
    // while "a:b.png" counts as remote.
    if (!alpha(c) && !digit(c) && c != '+' && c != '.' && c != '-') return false;
  }
  return false;
}

int hex(char c) {
  if (digit(c)) return c - '0';
  const char l = platform::ascii::to_lower(c);
  return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

std::expected<std::string, std::string> percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, an "A", while a final
    // "%4" is refused.
    const int hi = i + 2 < s.size() ? hex(s[i + 1]) : -1;
    const int lo = hi >= 0 ? hex(s[i + 2]) : -1;
    if (lo < 0) return std::unexpected("a `%` is not followed by two hex digits");
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace

Source classify(std::string_view text) {
  const std::string_view t = trim(text);
  std::string_view body = t;
  // A byte order mark is skipped only to find the opening angle bracket; the text returned still
  // holds it.
  if (body.starts_with("\xEF\xBB\xBF")) body = trim(body.substr(3));
  if (body.starts_with('<')) return {SourceKind::svg_markup, t};
  // Tested before has_scheme(), which would match "data:" as well and make it remote.
  if (platform::ascii::iequals(t.substr(0, 5), "data:")) return {SourceKind::data_uri, t};
  if (has_scheme(t)) return {SourceKind::remote, t};
  return {SourceKind::file, t};
}

std::expected<std::vector<std::uint8_t>, std::string> decode_data_uri(std::string_view uri) {
  const std::string_view rest = uri.substr(5);  // past "data:"
  const auto comma = rest.find(',');
  if (comma == std::string_view::npos) return std::unexpected("there is no `,` before the data");
  const std::string_view meta = rest.substr(0, comma);
  // Percent escapes are undone before base64 is, so "%3D" can stand for "=" padding, and an
  // escaped line break is dropped with the other blanks.
  auto data = percent_decode(rest.substr(comma + 1));
  if (!data) return std::unexpected(data.error());
  constexpr std::string_view base64_suffix = ";base64";
  const bool base64 = meta.size() >= base64_suffix.size() &&
                      platform::ascii::iequals(meta.substr(meta.size() - base64_suffix.size()), base64_suffix);
  if (!base64) return std::vector<std::uint8_t>(data->begin(), data->end());
  std::erase_if(*data, blank);
  auto bytes = platform::crypto::base64::decode(*data);
  if (!bytes) return std::unexpected("the base64 data is malformed");
  return std::move(*bytes);
}

}  // namespace vornask::image
