/*
 * Remembers shaped runs under byte-string keys and opens line break iterators by locale. Callers
 * build a key, look it up, and store glyphs only after a miss. A hit in the older generation moves
 * to the newer one, so it outlives the next drop.
 */
#include "text/memo.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace vornask::text::detail {

namespace {

template <typename T>
void append_bytes(std::string& out, const T& v) {
  const auto bytes = std::bit_cast<std::array<char, sizeof(T)>>(v);
  out.append(bytes.data(), bytes.size());
}

}  // namespace

void Memo::key(Chain faces, std::string_view text, double size, const ShapeOptions& options, std::string& k) {
  k.clear();
  // One face and 5 bytes of text take 4 + 8 + 16 + 2 + 5 = 35 bytes with 8-byte pointers.
  k.reserve(sizeof(std::uint32_t) + faces.size() * sizeof(std::uintptr_t) + 2 * sizeof(double) + 2 + text.size());
  append_bytes(k, static_cast<std::uint32_t>(faces.size()));
  for (const FontFace* f : faces) append_bytes(k, reinterpret_cast<std::uintptr_t>(f));
  append_bytes(k, size);
  append_bytes(k, options.letter_spacing);
  k.push_back(static_cast<char>(options.spacing_trim));
  // The line start changes the glyphs only under trim-start.
  k.push_back(options.line_start && options.spacing_trim == TextSpacingTrim::trim_start ? '\1' : '\0');
  k.append(text);
}

const std::vector<ShapedGlyph>* Memo::find(std::string_view key) {
  if (auto it = newer_.find(key); it != newer_.end()) return &it->second;
  auto it = older_.find(key);
  if (it == older_.end()) return nullptr;
  // Taken out before `keep`, which may replace `older_` and destroy the entry.
  auto node = older_.extract(it);
  return &keep(std::move(node.key()), std::move(node.mapped()));
}

const std::vector<ShapedGlyph>& Memo::keep(std::string key, std::vector<ShapedGlyph> glyphs) {
  // The extra one makes empty runs count towards the limit too.
  const std::size_t n = glyphs.size() + 1;
  if (newer_glyphs_ + n > generation_glyphs) {
    older_ = std::move(newer_);
    newer_ = Runs{};
    newer_glyphs_ = 0;
  }
  newer_glyphs_ += n;
  return newer_.insert_or_assign(std::move(key), std::move(glyphs)).first->second;
}

platform::icu::BreakIterator& Memo::lines(const char* locale) {
  auto it = lines_.find(std::string_view(locale));
  if (it == lines_.end()) it = lines_.emplace(locale, platform::icu::BreakIterator::lines(locale)).first;
  return *it->second;
}

}  // namespace vornask::text::detail
