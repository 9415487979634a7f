// The file's objects: numbered as they are reserved, written once each into
// one buffer, then a classic cross-reference table and trailer. Generation
// 0 throughout; no object or cross-reference streams.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {

// Flate levels: content streams and images are written fast, fonts (small
// and written once) compressed harder.
inline constexpr int fast_level = 1;
inline constexpr int font_level = 6;

class ObjectWriter {
 public:
  ObjectWriter();

  std::uint32_t reserve();
  // The object's text between "N 0 obj" and "endobj".
  void write(std::uint32_t id, std::string_view body);
  // A stream object: `dict` holds the dictionary's entries without the
  // brackets; /Length and, when compressed, /Filter are added.
  void write_stream(std::uint32_t id, std::string_view dict, std::string_view data, int level);
  void write_raw_stream(std::uint32_t id, std::string_view dict, std::string_view encoded);

  // The file, or why it cannot be finished (an object reserved but never
  // written).
  std::expected<std::string, std::string> finish(std::uint32_t root, std::uint32_t info) &&;

 private:
  void begin(std::uint32_t id);

  std::string out_;
  Deflater deflater_;
  std::vector<std::uint64_t> offsets_{0};  // by object number; 0 = not written
};

// "N 0 R".
void put_ref(std::string& out, std::uint32_t id);

}  // namespace vornask::render::pdf
