/*
 * Cuts a reading out of the text, finds the base it belongs to and judges whether the two can be
 * paired. Both cutting functions change their caller's state: `take_reading` advances `pos`, and
 * `take_base` clears the explicit base or shortens `pending`. `check_reading` changes nothing and
 * reports the first problem it meets.
 */
#include "validate/aozora/reading.hpp"

#include <utility>

#include "validate/aozora/chars.hpp"

namespace vornask::validate {

namespace {

// Characters that an implicit base gathers: ideographs and their marks.
bool is_base_char(char32_t c) {
  return (c >= 0x3005 && c <= 0x3007) || c == 0x30F6 || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

}  // namespace

Reading take_reading(std::u32string_view text, std::size_t& pos) {
  const std::size_t close = text.find(reading_close, pos);
  Reading out;
  if (close == std::u32string_view::npos) {
    out.text = std::u32string(text.substr(pos));
    pos = text.size();
    return out;
  }
  out.text = std::u32string(text.substr(pos, close - pos));
  out.closed = true;
  pos = close + 1;
  return out;
}

std::optional<RubyWarningKind> check_reading(bool closed, bool base_non_empty, std::u32string_view reading) {
  if (!closed) return RubyWarningKind::UnclosedReading;
  if (reading.empty()) return RubyWarningKind::EmptyReading;
  if (!base_non_empty) return RubyWarningKind::MissingBase;
  if (reading.size() > max_reading) return RubyWarningKind::ReadingTooLong;
  return std::nullopt;
}

std::u32string take_base(std::u32string& pending, std::optional<std::u32string>& explicit_base) {
  if (explicit_base) {
    std::u32string base = std::move(*explicit_base);
    // Moving the string out leaves the optional engaged, so without the reset the next reading
    // would take this branch again.
    explicit_base.reset();
    return base;
  }
  std::size_t start = pending.size();
  while (start > 0 && is_base_char(pending[start - 1])) --start;
  // With no trailing ideograph the last character serves: かな gives な and leaves か, while お漢字 gives
  // 漢字. An empty `pending` gives an empty base.
  if (start == pending.size() && !pending.empty()) start = pending.size() - 1;
  std::u32string base = pending.substr(start);
  pending.erase(start);
  return base;
}

}  // namespace vornask::validate
