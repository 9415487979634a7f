/*
 * Reads the first image of an in-memory GIF through giflib callbacks. Each public function makes
 * its own Reader, and open must succeed before header or decode, since it leaves giflib just past
 * the first image descriptor. On the way there, extensions are consumed and the transparent index
 * is remembered. decode then continues from that point in the stream, so it can run only once per
 * open. Errors travel back as text, taken from giflib where it has one.
 */
#include "platform/gif/read.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vornask::platform::gif {
namespace {

struct Input {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

int read_input(GifFileType* gif, GifByteType* out, int n) {
  auto* in = static_cast<Input*>(gif->UserData);
  // A negative request is raised to 0 before the cast, which would otherwise make it huge. Near
  // the end of the data the count falls short of n, which is how giflib learns that the input ran
  // out.
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), in->bytes.size() - in->pos);
  std::memcpy(out, in->bytes.data() + in->pos, count);
  in->pos += count;
  return static_cast<int>(count);
}

std::string error_text(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "the GIF data is invalid";
}

struct Close {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The file read up to its first image descriptor, with the transparent index
// of the graphic control block that precedes it.
class Reader {
 public:
  std::expected<void, std::string> open(std::span<const std::uint8_t> file) {
    input_.bytes = file;
    int error = 0;
    // giflib keeps the address of input_, so a Reader must not be moved after this.
    gif_.reset(DGifOpen(&input_, read_input, &error));
    if (!gif_) return std::unexpected(error_text(error));
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_.get(), &type) == GIF_ERROR) return fail();
      if (type == IMAGE_DESC_RECORD_TYPE) {
        if (DGifGetImageDesc(gif_.get()) == GIF_ERROR) return fail();
        return {};
      }
      if (type == TERMINATE_RECORD_TYPE) return std::unexpected("the GIF holds no image");
      if (type != EXTENSION_RECORD_TYPE) return std::unexpected("the GIF data is invalid");
      if (auto ok = skip_extension(); !ok) return ok;
    }
  }

  Header header() const {
    const GifImageDesc& d = gif_->Image;
    // giflib's fields are signed ints; negative values become 0 rather than huge unsigned ones.
    return Header{static_cast<std::uint32_t>(std::max(gif_->SWidth, 0)),
                  static_cast<std::uint32_t>(std::max(gif_->SHeight, 0)),
                  static_cast<std::uint32_t>(std::max(d.Left, 0)),
                  static_cast<std::uint32_t>(std::max(d.Top, 0)),
                  static_cast<std::uint32_t>(std::max(d.Width, 0)),
                  static_cast<std::uint32_t>(std::max(d.Height, 0))};
  }

  std::expected<std::vector<std::uint8_t>, std::string> decode() {
    const Header h = header();
    const GifImageDesc& d = gif_->Image;
    // The image's own colour table takes precedence over the one for the whole screen.
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif_->SColorMap;
    if (map == nullptr || map->Colors == nullptr) return std::unexpected("the GIF has no colour table");
    // All zero means transparent black, so pixels skipped below need no writing.
    std::vector<std::uint8_t> out(std::size_t{h.screen_width} * h.screen_height * 4, 0);
    std::vector<GifPixelType> line(h.width);
    for (std::uint32_t i = 0; i < h.height; ++i) {
      // Rows are compressed as one stream, so each must be read in turn, even one that falls below
      // the screen.
      if (DGifGetLine(gif_.get(), line.data(), static_cast<int>(h.width)) == GIF_ERROR) {
        return std::unexpected(error_text(gif_->Error));
      }
      // The sum is done in 64 bits so that a large top offset cannot wrap back onto the screen.
      const std::uint64_t y = std::uint64_t{h.top} + (d.Interlace ? interlaced_row(i, h.height) : i);
      if (y >= h.screen_height) continue;
      for (std::uint32_t x = 0; x < h.width && std::uint64_t{h.left} + x < h.screen_width; ++x) {
        const int index = line[x];
        // Without a graphic control block transparent_ is giflib's -1, which no index equals. An
        // index beyond the colour table leaves the pixel transparent.
        if (index == transparent_ || index >= map->ColorCount) continue;
        std::uint8_t* px = &out[(y * h.screen_width + h.left + x) * 4];
        px[0] = map->Colors[index].Red;
        px[1] = map->Colors[index].Green;
        px[2] = map->Colors[index].Blue;
        px[3] = 255;
      }
    }
    return out;
  }

 private:
  std::unexpected<std::string> fail() const { return std::unexpected(error_text(gif_->Error)); }

  std::expected<void, std::string> skip_extension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_.get(), &code, &block) == GIF_ERROR) return fail();
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
      GraphicsControlBlock gcb{};
      // giflib puts the length in the block's first byte and the data after it. If several such
      // blocks precede the image, the last one that decodes wins.
      if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent_ = gcb.TransparentColor;
    }
    // All sub-blocks have to be read before the next record can be; giflib sets block to null at
    // the end of the chain.
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif_.get(), &block) == GIF_ERROR) return fail();
    }
    return {};
  }

  // Row i of the file in the four passes: every 8th row from 0, every 8th
  // from 4, every 4th from 2, every 2nd from 1.
  static std::uint32_t interlaced_row(std::uint32_t i, std::uint32_t height) {
    // These are the row counts of the first three passes. With height 10 they are 2, 1 and 2, so
    // the file's rows land on 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    const std::uint32_t pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
    if (i < pass1) return i * 8;
    i -= pass1;
    if (i < pass2) return 4 + i * 8;
    i -= pass2;
    if (i < pass3) return 2 + i * 4;
    return 1 + (i - pass3) * 2;
  }

  Input input_;
  std::unique_ptr<GifFileType, Close> gif_;
  int transparent_ = NO_TRANSPARENT_COLOR;
};

}  // namespace

std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file) {
  Reader reader;
  if (auto ok = reader.open(file); !ok) return std::unexpected(ok.error());
  return reader.header();
}

std::expected<std::vector<std::uint8_t>, std::string> decode_rgba(std::span<const std::uint8_t> file) {
  Reader reader;
  if (auto ok = reader.open(file); !ok) return std::unexpected(ok.error());
  return reader.decode();
}

}  // namespace vornask::platform::gif
