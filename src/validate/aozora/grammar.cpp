/*
 * Turns the text of a note into one of the forms the reader acts on. A leading 「 sends the note to
 * the enlargement parser; otherwise the two fixed phrases are compared first, then the raise from
 * the bottom, then the indent. Numbers go through one helper that hands back the rest of the text,
 * which must equal the expected ending exactly, so trailing characters make the note Unknown.
 */
#include "validate/aozora/grammar.hpp"

#include "validate/aozora/chars.hpp"

namespace vornask::validate {

namespace {

std::optional<std::uint32_t> digit_value(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<std::uint32_t>(c - U'0');
  if (c >= U'０' && c <= U'９') return static_cast<std::uint32_t>(c - U'０');
  return std::nullopt;
}

// Strips `prefix` off `text` when it starts with it.
bool consume(std::u32string_view& text, std::u32string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// N followed by exactly `suffix`, with N 0 giving a zero placement.
std::optional<Form> cells(std::u32string_view text, std::u32string_view suffix, Placement (*make)(std::uint32_t)) {
  // For 12字下げ the digits give 12 and the rest is 字下げ, so `make` receives 12; 00字下げ gives
  // ZeroPlacement.
  const auto digits = take_digits(text);
  if (!digits || digits->second != suffix) return std::nullopt;
  if (digits->first == 0) return ZeroPlacement{};
  return make(digits->first);
}

Form large(std::u32string_view text) {
  text.remove_prefix(1);  // 「
  // The target ends at the first 」, so it cannot itself contain one.
  const std::size_t close = text.find(quote_close);
  if (close == std::u32string_view::npos) return Unknown{};
  Large out{std::u32string(text.substr(0, close)), 2};
  text.remove_prefix(close + 1);
  if (!consume(text, U"は")) return Unknown{};
  if (text == U"大書き") return out;
  const auto digits = take_digits(text);
  if (!digits || digits->second != U"倍の大書き") return Unknown{};
  out.multiplier = digits->first;
  return out;
}

}  // namespace

Form classify(std::u32string_view note) {
  if (note.starts_with(quote_open)) return large(note);
  if (note == U"地付き") return Placement::bottom(0);
  if (note == U"中央") return Placement::center();
  std::u32string_view rest = note;
  if (consume(rest, U"地から")) {
    if (auto f = cells(rest, U"字上げ", Placement::bottom)) return *f;
    return Unknown{};
  }
  if (auto f = cells(note, U"字下げ", Placement::indent)) return *f;
  return Unknown{};
}

std::optional<std::pair<std::uint32_t, std::u32string_view>> take_digits(std::u32string_view text) {
  if (text.empty()) return std::nullopt;
  const auto first = digit_value(text[0]);
  if (!first) return std::nullopt;
  std::uint32_t value = *first;
  std::size_t used = 1;
  if (text.size() > 1) {
    if (const auto second = digit_value(text[1])) {
      value = value * 10 + *second;
      used = 2;
      // A third digit refuses the number instead of splitting it: 123字下げ is not read as 12
      // followed by 3字下げ.
      if (text.size() > 2 && digit_value(text[2])) return std::nullopt;
    }
  }
  return std::pair{value, text.substr(used)};
}

}  // namespace vornask::validate
