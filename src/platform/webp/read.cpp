/*
 * Turns WebP bytes held in memory into either the canvas size or the pixels of the first frame.
 * Reading the header only asks libwebp for the bitstream features. Decoding opens the container
 * with a demuxer, takes frame 1, checks it against the canvas, decodes it into a buffer owned here
 * and pastes it at its offset. The demuxer and its iterator point into the caller's bytes, so
 * these must stay unchanged until the call returns.
 */
#include "platform/webp/read.hpp"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

namespace vornask::platform::webp {
namespace {

std::string status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "the WebP decoder ran out of memory";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "the WebP file uses a feature the decoder does not support";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "the WebP data is truncated";
    default: return "the WebP data is invalid";
  }
}

struct DemuxDelete {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// The frame iterator of a demuxer, released on every path.
class Frame {
 public:
  // iter_ is declared before ok_, so it is already zeroed when this call fills it. libwebp counts
  // frames from 1; 0 would ask for the last one.
  explicit Frame(const WebPDemuxer* demux) : ok_(WebPDemuxGetFrame(demux, 1, &iter_) != 0) {}
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame() {
    if (ok_) WebPDemuxReleaseIterator(&iter_);
  }
  bool ok() const { return ok_; }
  const WebPIterator& get() const { return iter_; }

 private:
  WebPIterator iter_{};
  bool ok_;
};

}  // namespace

std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file) {
  WebPBitstreamFeatures features{};
  if (const VP8StatusCode status = WebPGetFeatures(file.data(), file.size(), &features); status != VP8_STATUS_OK) {
    return std::unexpected(status_text(status));
  }
  if (features.width <= 0 || features.height <= 0) return std::unexpected("the WebP header gives no size");
  return Header{static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)};
}

std::expected<std::vector<std::uint8_t>, std::string> decode_rgba(std::span<const std::uint8_t> file) {
  const WebPData data{file.data(), file.size()};
  const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&data));
  if (!demux) return std::unexpected("the WebP data is invalid or truncated");
  const std::uint32_t width = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH);
  const std::uint32_t height = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT);
  // Declared after demux and so destroyed before it: the iterator has to be released while its
  // demuxer still exists.
  const Frame frame(demux.get());
  if (!frame.ok()) return std::unexpected("the WebP file holds no frame");
  const WebPIterator& it = frame.get();
  // The paste below indexes the canvas without checks and relies on this test. The sums are taken
  // in 64 bits so they cannot wrap: offset 60 plus width 50 on a canvas 100 wide gives 110 and is
  // refused.
  if (it.width <= 0 || it.height <= 0 || it.x_offset < 0 || it.y_offset < 0 ||
      std::uint64_t(it.x_offset) + std::uint64_t(it.width) > width ||
      std::uint64_t(it.y_offset) + std::uint64_t(it.height) > height) {
    return std::unexpected("the WebP frame lies outside its canvas");
  }

  const std::size_t frame_stride = std::size_t(it.width) * 4;
  std::vector<std::uint8_t> pixels(frame_stride * std::size_t(it.height));
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) return std::unexpected("the WebP decoder could not be set up");
  config.output.colorspace = MODE_RGBA;
  // With external memory the decoder writes straight into pixels, and WebPFreeDecBuffer leaves
  // that storage to the vector.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels.data();
  config.output.u.RGBA.stride = static_cast<int>(frame_stride);
  config.output.u.RGBA.size = pixels.size();
  const VP8StatusCode status = WebPDecode(it.fragment.bytes, it.fragment.size, &config);
  const bool fits = config.output.width == it.width && config.output.height == it.height;
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) return std::unexpected(status_text(status));
  if (!fits) return std::unexpected("the WebP frame does not match its declared size");

  if (it.x_offset == 0 && it.y_offset == 0 && std::uint32_t(it.width) == width && std::uint32_t(it.height) == height) {
    return pixels;
  }
  std::vector<std::uint8_t> canvas(std::size_t{width} * height * 4, 0);
  for (int y = 0; y < it.height; ++y) {
    // On a canvas 10 wide with the frame at (2, 3), row y = 1 starts at byte ((3 + 1) * 10 + 2) *
    // 4 = 168.
    std::copy_n(&pixels[std::size_t(y) * frame_stride], frame_stride,
                &canvas[((std::size_t(it.y_offset) + y) * width + it.x_offset) * 4]);
  }
  return canvas;
}

}  // namespace vornask::platform::webp
