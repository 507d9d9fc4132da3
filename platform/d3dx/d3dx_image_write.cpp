// Encoding a BGRA picture as a BMP, PNG, JPEG or TGA file in memory, through stb_image_write.
#include <cstring>

#include "platform/d3dx/d3dx_image.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// The stb scale runs from 1 to 100; higher means better quality and larger files.
constexpr int kJpegQuality = 90;

// The writer calls this repeatedly with successive pieces of the file, and the context pointer
// carries the output vector.
void Append(void* context, void* data, int size) {
  auto* file = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  file->insert(file->end(), bytes, bytes + size);
}

// The writer takes R, G, B (and A) packed rows.
std::vector<uint8_t> ToRgb(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch,
                           int channels) {
  std::vector<uint8_t> out(size_t(width) * height * channels);
  for (uint32_t y = 0; y < height; ++y) {
    // Input rows start pitch bytes apart and may have padding, while output rows are packed. With
    // three channels, the input bytes 10, 20, 30, 255 become 30, 20, 10.
    const uint8_t* in = bgra + size_t(y) * pitch;
    uint8_t* row = out.data() + size_t(y) * width * channels;
    for (uint32_t x = 0; x < width; ++x) {
      row[x * channels + 0] = in[x * 4 + 2];
      row[x * channels + 1] = in[x * 4 + 1];
      row[x * channels + 2] = in[x * 4 + 0];
      if (channels == 4) row[x * channels + 3] = in[x * 4 + 3];
    }
  }
  return out;
}

}  // namespace

bool EncodeImageFile(D3DXIMAGE_FILEFORMAT format, const uint8_t* bgra, uint32_t width,
                     uint32_t height, uint32_t pitch, bool keepAlpha, std::vector<uint8_t>* file) {
  // Clearing first means that each failing return leaves an empty file, whatever the caller passed
  // in.
  file->clear();
  // The side limit is checked before the sizes are multiplied or narrowed to int.
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  // JPEG stores no alpha.
  const int channels = keepAlpha && format != D3DXIFF_JPG ? 4 : 3;
  const std::vector<uint8_t> rgb = ToRgb(bgra, width, height, pitch, channels);
  const int w = int(width), h = int(height);
  int written = 0;
  switch (format) {
    case D3DXIFF_BMP:
      written = stbi_write_bmp_to_func(Append, file, w, h, channels, rgb.data());
      break;
    case D3DXIFF_PNG:
      // The last argument is the row stride in bytes, equal to the packed row that ToRgb makes.
      written = stbi_write_png_to_func(Append, file, w, h, channels, rgb.data(), w * channels);
      break;
    case D3DXIFF_JPG:
      written = stbi_write_jpg_to_func(Append, file, w, h, channels, rgb.data(), kJpegQuality);
      break;
    case D3DXIFF_TGA:
      written = stbi_write_tga_to_func(Append, file, w, h, channels, rgb.data());
      break;
    default: break;
  }
  // Zero means an unsupported format or a writer that failed; any pieces already appended are
  // discarded.
  if (written == 0) file->clear();
  return written != 0;
}
