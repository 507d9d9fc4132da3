// PNG files through libpng: the header facts and level 0 as BGRA. libpng reports errors by a long
// jump, which never leaves the one function below that holds only plain locals.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/d3dx/d3dx_image_codecs.h"

namespace {

// The read position RunPng lends to libpng as its I/O pointer. ReadFromMemory keeps offset at or
// below size, so size - offset never wraps.
struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

// The callers own this, so the vectors, row table included, live outside the frame that the long
// jump lands in. Their destructors run normally when ReadPngInfo or DecodePng returns.
struct PngJob {
  std::span<const uint8_t> bytes;
  ImageFileInfo info;
  bool wantPixels = false;
  std::vector<uint8_t>* pixels = nullptr;
  std::vector<png_bytep> rows;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Comparing with the bytes left avoids the overflow that offset + length could have. png_error
  // does not return, so the copy below runs only when it fits.
  if (length > source->size - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

// Jumps to the setjmp point in RunPng and drops the message; libpng requires that an error handler
// never return.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Names the format nearest to what the file stores, not what DecodePng delivers, which is 8-bit
// BGRA throughout. A 16-bit RGB file is reported as D3DFMT_A16B16G16R16 although its pixels are
// cut to 8 bits.
D3DFORMAT StoredFormat(int colorType, int bitDepth, bool hasTransparency) {
  switch (colorType) {
    case PNG_COLOR_TYPE_PALETTE: return D3DFMT_P8;
    case PNG_COLOR_TYPE_GRAY:
      if (hasTransparency) return D3DFMT_A8L8;
      return bitDepth == 16 ? D3DFMT_L16 : D3DFMT_L8;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return D3DFMT_A8L8;
    case PNG_COLOR_TYPE_RGB:
      if (bitDepth == 16) return D3DFMT_A16B16G16R16;
      return hasTransparency ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    default: return bitDepth == 16 ? D3DFMT_A16B16G16R16 : D3DFMT_A8R8G8B8;
  }
}

// Asks libpng for 8-bit B, G, R, A whatever the file stores.
void RequestBgra(png_structp png, png_infop info, int colorType, int bitDepth) {
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  // A transparent colour or palette alpha becomes a real alpha channel, and the filler below then
  // supplies 0xFF only to pictures that still have none.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  // Recomputes the info for the transforms requested above; the row size check in RunPng depends
  // on it.
  png_read_update_info(png, info);
}

// Only plain locals here: a long jump back into this frame skips no destructor.
bool RunPng(PngJob* job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource source{job->bytes.data(), job->bytes.size(), 0};
  // This must come before the first call that can raise an error, as OnError jumps to it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Lets png_read_info itself refuse an oversized header, before any pixel memory is reserved.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  const uint32_t width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (!ImageSizeAllowed(width, height)) png_error(png, "too large");
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  job->info = {width, height, 1, StoredFormat(colorType, bitDepth, transparency), D3DXIFF_PNG};
  if (job->wantPixels) {
    RequestBgra(png, info, colorType, bitDepth);
    // The row pointers below are spaced width * 4 bytes apart, 400 for a width of 100, so a longer
    // row would overrun its neighbour.
    if (png_get_rowbytes(png, info) != size_t{width} * 4) png_error(png, "unexpected row size");
    job->pixels->resize(size_t{width} * height * 4);
    job->rows.resize(height);
    for (uint32_t y = 0; y < height; ++y)
      job->rows[y] = job->pixels->data() + size_t{y} * width * 4;
    // An interlaced file visits the rows in several passes, which is why the whole table of row
    // pointers is passed at once.
    png_read_image(png, job->rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool ReadPngInfo(std::span<const uint8_t> bytes, ImageFileInfo* info) {
  PngJob job;
  job.bytes = bytes;
  if (!RunPng(&job)) return false;
  *info = job.info;
  return true;
}

bool DecodePng(std::span<const uint8_t> bytes, DecodedImage* image) {
  PngJob job;
  job.bytes = bytes;
  job.wantPixels = true;
  job.pixels = &image->pixels;
  if (!RunPng(&job)) {
    // A failure part way through leaves some rows decoded, so they are dropped.
    image->pixels.clear();
    return false;
  }
  image->info = job.info;
  return true;
}
