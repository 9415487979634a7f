// ICU break iteration directly over UTF-8 text: boundaries are byte offsets.
#pragma once

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace vornask::platform::icu {

class BreakIterator {
 public:
  // Grapheme cluster boundaries.
  static std::unique_ptr<BreakIterator> characters();
  // Line break opportunities under an explicit locale such as "ja@lb=strict";
  // nothing of the process locale is read.
  static std::unique_ptr<BreakIterator> lines(const char* locale);

  BreakIterator(const BreakIterator&) = delete;
  BreakIterator& operator=(const BreakIterator&) = delete;
  ~BreakIterator();

  // The text must outlive the iteration. Malformed UTF-8 reads as U+FFFD.
  void set_text(std::string_view utf8);
  // The first boundary after the start (the end of the text last).
  std::int32_t first_after_start();
  // The next boundary, or -1 past the end.
  std::int32_t next();
  // The boundary at or after `offset` (the end when there is none).
  std::int32_t at_or_after(std::int32_t offset);
  // The last boundary before `offset` (0 when there is none).
  std::int32_t before(std::int32_t offset);

 private:
  explicit BreakIterator(UBreakIterator* it) : it_(it) {}

  UBreakIterator* it_;
  UText text_ = UTEXT_INITIALIZER;
  std::int32_t end_ = 0;
};

}  // namespace vornask::platform::icu
