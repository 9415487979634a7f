// What the PDF writer reads of the bytes it embeds: a JPEG's markers up to
// its frame header, and a CFF table's charset. Font packs can be handed
// over by the host and images come from params, so both must stop at the
// end of the data, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "check.hpp"
#include "render_pdf/font.hpp"
#include "render_pdf/raster.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto info = vornask::render::pdf::scan_jpeg(bytes)) {
    vornask::fuzz::require(info->components <= 255 && info->precision <= 255, "a JPEG header byte read as more");
  }
  const std::string_view cff(reinterpret_cast<const char*>(data), size);
  if (const auto cids = vornask::render::pdf::cff_cids(cff, 300)) {
    vornask::fuzz::require(cids->size() == 300, "a CID for every glyph");
  }
  return 0;
}
