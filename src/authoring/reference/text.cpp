#include "authoring/reference/text.hpp"

#include "platform/utf8/utf8.hpp"

namespace vornask::authoring::reference {

namespace {

// The byte offset after the first `n` scalar values (the size when fewer).
std::size_t offset_after(std::string_view text, std::size_t n, std::size_t* counted) {
  std::size_t i = 0;
  std::size_t count = 0;
  while (i < text.size() && count < n) {
    i += platform::utf8::decode_at(text, i).len;
    ++count;
  }
  if (counted != nullptr) *counted = count;
  return i;
}

}  // namespace

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  offset_after(text, text.size(), &count);
  return count;
}

std::string clip_chars(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, offset_after(text, n, nullptr)));
}

}  // namespace vornask::authoring::reference
