#pragma once
// What an image source text names: a file under the assets directory, a
// data: URI, inline SVG markup or a remote URL (never fetched).

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace vornask::image {

enum class SourceKind : std::uint8_t { file, data_uri, svg_markup, remote };

struct Source {
  SourceKind kind;
  std::string_view text;  // trimmed of surrounding blanks
};

Source classify(std::string_view text);

// The bytes of a data: URI, base64 (";base64" as its last parameter) or
// percent-encoded. Its media type is ignored: the bytes are sniffed. Blanks
// in base64 data are skipped; anything else malformed refuses the URI.
std::expected<std::vector<std::uint8_t>, std::string> decode_data_uri(std::string_view uri);

}  // namespace vornask::image
