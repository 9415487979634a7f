/*
 * Finds text boundaries by driving an ICU break iterator over UTF-8, so positions are byte
 * offsets. A factory opens the iterator, set_text attaches the bytes and records their length, and
 * the queries then work on one shared cursor. Looking from an offset can move that cursor, which
 * changes where next() goes on.
 */
#include "platform/icu/break_iterator.hpp"

#include <stdexcept>

namespace vornask::platform::icu {

namespace {

UBreakIterator* open(UBreakIteratorType type, const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(type, locale, nullptr, 0, &status);
  if (U_FAILURE(status) || it == nullptr) {
    // Only missing ICU data gets here: an installation fault, not bad input.
    throw std::runtime_error(std::string("ICU break iterator unavailable: ") + u_errorName(status));
  }
  return it;
}

}  // namespace

std::unique_ptr<BreakIterator> BreakIterator::characters() {
  return std::unique_ptr<BreakIterator>(new BreakIterator(open(UBRK_CHARACTER, "")));
}

std::unique_ptr<BreakIterator> BreakIterator::lines(const char* locale) {
  return std::unique_ptr<BreakIterator>(new BreakIterator(open(UBRK_LINE, locale)));
}

BreakIterator::~BreakIterator() {
  ubrk_close(it_);
  utext_close(&text_);
}

void BreakIterator::set_text(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  // Opening into text_ again reuses the same UText, so new text can be set repeatedly. ICU calls
  // return at once on a failed status, so one check covers both.
  utext_openUTF8(&text_, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status);
  ubrk_setUText(it_, &text_, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU could not take the text: ") + u_errorName(status));
  end_ = static_cast<std::int32_t>(utf8.size());
}

std::int32_t BreakIterator::first_after_start() {
  ubrk_first(it_);
  return next();
}

std::int32_t BreakIterator::next() {
  const std::int32_t b = ubrk_next(it_);
  return b == UBRK_DONE ? -1 : b;
}

std::int32_t BreakIterator::at_or_after(std::int32_t offset) {
  if (offset <= 0) return 0;
  if (offset >= end_) return end_;
  if (ubrk_isBoundary(it_, offset)) return offset;
  // With "e" and a two-byte combining accent, offset 1 lies inside the cluster and this gives 3.
  const std::int32_t b = ubrk_following(it_, offset);
  return b == UBRK_DONE ? end_ : b;
}

std::int32_t BreakIterator::before(std::int32_t offset) {
  if (offset <= 0) return 0;
  const std::int32_t b = ubrk_preceding(it_, offset > end_ ? end_ : offset);
  return b == UBRK_DONE ? 0 : b;
}

}  // namespace vornask::platform::icu
