// Writes the raster fixtures of the image tests with the codec libraries
// themselves. Run through scripts/make-image-fixtures; the output is committed.
#include <gif_lib.h>
#include <png.h>
#include <stdio.h>
#include <turbojpeg.h>
#include <jpeglib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "image/pattern.hpp"

using namespace vornask::image::fixture;
using Bytes = std::vector<unsigned char>;

static std::string dir;

// Replaces a file of the same name in dir and prints the size, so a run lists what it wrote. The
// bytes are out before it returns, so callers can free the encoder's buffer right after.
static void write(const std::string& name, const unsigned char* data, size_t size) {
  std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  std::printf("%-24s %zu bytes\n", name.c_str(), size);
}
static void write(const std::string& name, const Bytes& b) { write(name, b.data(), b.size()); }
static void fail(const char* what) {
  std::fprintf(stderr, "%s failed\n", what);
  std::exit(1);
}

static Bytes pattern_rgba() {
  Bytes out;
  for (const Px& p : pattern) out.insert(out.end(), {p.r, p.g, p.b, p.a});
  return out;
}

// The colour changes at x = 8, where one 8 x 8 JPEG block ends and the next begins. With 4:4:4
// sampling no block mixes the two colours, so the edge does not bleed into either side.
static Px block_px(int x) { return x < 8 ? left_block : right_block; }

// ---- PNG, through libpng's full write API (palette, 16 bits, interlacing)
static void png_out(png_structp png, png_bytep data, png_size_t n) {
  auto* b = static_cast<Bytes*>(png_get_io_ptr(png));
  b->insert(b->end(), data, data + n);
}
static void png_flush(png_structp) {}

// Stores the same pattern as palette indexes, as its red channel alone, or as RGBA, chosen by
// color_type. Only the RGBA branch looks at depth; the palette and grey branches put one byte in a
// row for each sample, so they need depth 8.
static void write_png(const std::string& name, int color_type, int depth, bool interlace) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) fail("png");
  png_set_write_fn(png, &out, png_out, png_flush);
  png_set_IHDR(png, info, pattern_width, pattern_height, depth, color_type,
               interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<Bytes> rows(pattern_height);
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    // Each pattern pixel has its own palette entry, so a pixel's position y * pattern_width + x is
    // also its palette index. These indexes must stay below 12, the size given for both the
    // colours and the alpha values.
    png_color palette[12];
    png_byte alpha[12];
    for (int i = 0; i < 12; ++i) {
      palette[i] = {pattern[i].r, pattern[i].g, pattern[i].b};
      alpha[i] = pattern[i].a;
    }
    png_set_PLTE(png, info, palette, 12);
    png_set_tRNS(png, info, alpha, 12, nullptr);
    for (int y = 0; y < pattern_height; ++y)
      for (int x = 0; x < pattern_width; ++x) rows[y].push_back(static_cast<png_byte>(y * pattern_width + x));
  } else if (color_type == PNG_COLOR_TYPE_GRAY) {
    for (int y = 0; y < pattern_height; ++y)
      for (int x = 0; x < pattern_width; ++x) rows[y].push_back(pattern[y * pattern_width + x].r);
  } else {
    for (int y = 0; y < pattern_height; ++y)
      for (int x = 0; x < pattern_width; ++x) {
        const Px& p = pattern[y * pattern_width + x];
        for (const unsigned char v : {p.r, p.g, p.b, p.a}) {
          if (depth == 16) rows[y].push_back(v);  // 16-bit sample v * 257, big-endian
          rows[y].push_back(v);
        }
      }
  }
  // Writes the chunks that come before the pixels, so the palette and its alpha must be set by
  // now.
  png_write_info(png, info);
  if (interlace) png_set_interlace_handling(png);
  std::vector<png_bytep> ptrs;
  // libpng gets only pointers, so rows must not grow or move until the image is written.
  for (auto& r : rows) ptrs.push_back(r.data());
  png_write_image(png, ptrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  write(name, out);
}

// A PNG cut after its header, claiming 7000 x 7000 pixels: it must be refused
// by its size before any pixel is read.
static void write_png_header_only(const std::string& name) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) fail("png");
  png_set_write_fn(png, &out, png_out, png_flush);
  png_set_IHDR(png, info, 7000, 7000, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Writes the signature and the header and stops; no pixel or end chunk follows. Decoded as 8-bit
  // RGBA, the claimed size would take 7000 * 7000 * 4 = 196,000,000 bytes.
  png_write_info(png, info);
  png_destroy_write_struct(&png, &info);
  write(name, out);
}

// ---- JPEG through TurboJPEG, and plain CMYK through libjpeg (TurboJPEG
// always writes CMYK as Adobe YCCK)
static void write_tj(const std::string& name, const Bytes& px, int format, int subsamp) {
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(tj, px.data(), blocks_width, 0, blocks_height, format, &jpeg, &size, subsamp, 95, 0) != 0)
    fail("tjCompress2");
  write(name, jpeg, size);
  tjFree(jpeg);
  tjDestroy(tj);
}

static void write_plain_cmyk(const std::string& name, const Bytes& cmyk) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The standard error manager must be in place before jpeg_create_compress, which can already
  // report errors. It prints a message and exits, so the steps below check nothing.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = blocks_width;
  c.image_height = blocks_height;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, JCS_CMYK);
  jpeg_set_quality(&c, 95, TRUE);
  // jpeg_set_colorspace turns the Adobe marker on for CMYK, so this must come after it. The file
  // then carries no sign that its samples are inverted.
  c.write_Adobe_marker = FALSE;
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < blocks_height; ++y) {
    JSAMPROW row = const_cast<unsigned char*>(&cmyk[y * blocks_width * 4]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // out and size are valid only once jpeg_finish_compress has flushed the memory destination; the
  // buffer comes from malloc and is ours to free.
  write(name, out, size);
  jpeg_destroy_compress(&c);
  std::free(out);
}

static void write_jpegs() {
  Bytes rgb, grey, adobe, plain;
  for (int y = 0; y < blocks_height; ++y)
    for (int x = 0; x < blocks_width; ++x) {
      const Px p = block_px(x);
      rgb.insert(rgb.end(), {p.r, p.g, p.b});
      grey.push_back(x < 8 ? left_grey : right_grey);
      // Black at 20% (stored 204 inverted) and the rest of the colour in
      // C, M, Y: r = stored_c * 204 / 255, so stored_c = r * 255 / 204.
      const auto inv = [](unsigned v) { return static_cast<unsigned char>((v * 255 + 102) / 204); };
      // inv adds 102, half of 204, to round to the nearest: 102 gives (26010 + 102) / 204 = 128,
      // and 128 * 204 / 255 is 102 again. A channel above 204 would not fit: 205 gives 256, which
      // wraps to 0.
      adobe.insert(adobe.end(), {inv(p.r), inv(p.g), inv(p.b), 204});
      // The same ink the other way round: each sample is 255 minus the Adobe one, so black is 255
      // - 204 = 51, which is 20% of 255.
      plain.insert(plain.end(), {static_cast<unsigned char>(255 - inv(p.r)), static_cast<unsigned char>(255 - inv(p.g)),
                                 static_cast<unsigned char>(255 - inv(p.b)), 51});
    }
  write_tj("rgb.jpg", rgb, TJPF_RGB, TJSAMP_444);
  write_tj("grey.jpg", grey, TJPF_GRAY, TJSAMP_GRAY);
  write_tj("cmyk_adobe.jpg", adobe, TJPF_CMYK, TJSAMP_444);
  write_plain_cmyk("cmyk_plain.jpg", plain);
}

// ---- GIF through giflib
static int gif_out(GifFileType* gif, const GifByteType* data, int n) {
  auto* b = static_cast<Bytes*>(gif->UserData);
  b->insert(b->end(), data, data + n);
  // giflib takes a count smaller than n as a failed write.
  return n;
}

// Unframed, the image has the size of the screen and uses a global colour map. Framed, it is
// placed at frame_left and frame_top, is interlaced, has a local map only, and is followed by a
// second image.
static void write_gif(const std::string& name, bool framed) {
  Bytes out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, gif_out, &err);
  // A GIF colour map holds a power of two of entries, so the 12 colours are padded with black to
  // 16.
  GifColorType colors[16]{};
  for (int i = 0; i < 12; ++i) colors[i] = {pattern[i].r, pattern[i].g, pattern[i].b};
  ColorMapObject* map = GifMakeMapObject(16, colors);
  const int sw = framed ? screen_width : pattern_width, sh = framed ? screen_height : pattern_height;
  // The version goes out with the screen descriptor, so it must be chosen first; graphics control
  // extensions belong to GIF89a.
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, sw, sh, 8, 0, framed ? nullptr : map) == GIF_ERROR) fail("gif screen");
  // Index 5 is marked transparent, so pattern pixel 5 comes out clear whatever its colour is. The
  // extension applies to the image that follows it.
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, 5};
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  const int left = framed ? frame_left : 0, top = framed ? frame_top : 0;
  if (EGifPutImageDesc(gif, left, top, pattern_width, pattern_height, framed, framed ? map : nullptr) == GIF_ERROR)
    fail("gif image");
  // Interlaced rows go out in the four-pass order.
  std::vector<int> order;
  if (framed) {
    // giflib only sets the interlace flag, so the caller orders the rows. Eight rows would go out
    // as 0, 4, 2, 6, 1, 3, 5, 7.
    for (int start : {0, 4, 2, 1})
      for (int y = start; y < pattern_height; y += (start == 0 || start == 4) ? 8 : (start == 2 ? 4 : 2))
        order.push_back(y);
  } else {
    for (int y = 0; y < pattern_height; ++y) order.push_back(y);
  }
  for (int y : order) {
    GifPixelType line[pattern_width];
    for (int x = 0; x < pattern_width; ++x) line[x] = static_cast<GifPixelType>(y * pattern_width + x);
    if (EGifPutLine(gif, line, pattern_width) == GIF_ERROR) fail("gif line");
  }
  if (framed) {  // a second frame that a reader of the first image ignores
    EGifPutImageDesc(gif, 0, 0, 2, 2, false, map);
    GifPixelType line[2] = {0, 0};
    EGifPutLine(gif, line, 2);
    EGifPutLine(gif, line, 2);
  }
  GifFreeMapObject(map);
  // Closing writes the trailer, so out is complete only after this.
  if (EGifCloseFile(gif, &err) == GIF_ERROR) fail("gif close");
  write(name, out);
}

// ---- WebP through libwebp and its animation encoder
static void write_webps() {
  unsigned char* out = nullptr;
  const Bytes rgba = pattern_rgba();
  size_t n = WebPEncodeLosslessRGBA(rgba.data(), pattern_width, pattern_height, pattern_width * 4, &out);
  write("lossless_alpha.webp", out, n);
  WebPFree(out);

  Bytes blocks, blocks_alpha;
  for (int y = 0; y < blocks_height; ++y)
    for (int x = 0; x < blocks_width; ++x) {
      const Px p = block_px(x);
      blocks.insert(blocks.end(), {p.r, p.g, p.b});
      blocks_alpha.insert(blocks_alpha.end(), {p.r, p.g, p.b, static_cast<unsigned char>(x < 8 ? 255 : 100)});
    }
  n = WebPEncodeRGB(blocks.data(), blocks_width, blocks_height, blocks_width * 3, 90, &out);
  write("lossy.webp", out, n);
  WebPFree(out);
  n = WebPEncodeRGBA(blocks_alpha.data(), blocks_width, blocks_height, blocks_width * 4, 90, &out);
  write("lossy_alpha.webp", out, n);
  WebPFree(out);

  WebPAnimEncoderOptions opts;
  WebPAnimEncoderOptionsInit(&opts);
  WebPAnimEncoder* enc = WebPAnimEncoderNew(pattern_width, pattern_height, &opts);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int t = 0;
  for (const Px fill : {Px{255, 0, 0, 255}, Px{0, 0, 255, 255}}) {
    WebPPicture pic;
    WebPPictureInit(&pic);
    // Must be set before WebPPictureAlloc, which picks the ARGB or the YUV buffer by it.
    pic.use_argb = 1;
    pic.width = pattern_width;
    pic.height = pattern_height;
    WebPPictureAlloc(&pic);
    for (int i = 0; i < pattern_width * pattern_height; ++i)
      pic.argb[i] = (uint32_t(fill.a) << 24) | (uint32_t(fill.r) << 16) | (uint32_t(fill.g) << 8) | fill.b;
    if (!WebPAnimEncoderAdd(enc, &pic, t, &config)) fail("anim frame");
    WebPPictureFree(&pic);
    t += 100;
  }
  // A null frame ends the animation. Red starts at 0 ms and blue at 100, so closing at t = 200
  // gives blue 100 ms too.
  WebPAnimEncoderAdd(enc, nullptr, t, nullptr);
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(enc, &data)) fail("anim assemble");
  write("animated.webp", data.bytes, data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(enc);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fixtures OUTPUT_DIR\n");
    return 2;
  }
  // The directory must exist, since opening a stream does not create one.
  dir = argv[1];
  write_png("rgba8.png", PNG_COLOR_TYPE_RGBA, 8, false);
  write_png("palette.png", PNG_COLOR_TYPE_PALETTE, 8, false);
  write_png("rgba16_interlaced.png", PNG_COLOR_TYPE_RGBA, 16, true);
  write_png("grey.png", PNG_COLOR_TYPE_GRAY, 8, false);
  write_png_header_only("7000x7000_header.png");
  write_jpegs();
  write_gif("pattern.gif", false);
  write_gif("framed_interlaced.gif", true);
  write_webps();
  return 0;
}
