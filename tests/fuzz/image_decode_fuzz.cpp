// Fuzzes the image file readers (PNG, JPEG, BMP, TGA, DDS): any bytes must decode or be refused
// without a fault, and a decoded picture must have exactly the pixels its header announced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/d3dx/d3dx_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ImageFileInfo info;
  const bool known = ReadImageFileInfo(bytes, &info);
  DecodedImage image;
  if (!DecodeImageFile(bytes, &image)) return 0;
  if (!known || image.info.width != info.width || image.info.height != info.height) abort();
  if (image.pixels.size() != size_t(image.width()) * image.height() * 4) abort();
  ApplyColorKey(&image, 0xFF000000u);
  const uint32_t width = image.width() / 3 + 1;
  const uint32_t height = image.height() / 3 + 1;
  const auto reduced = ScaleImage(image.pixels.data(), image.width(), image.height(),
                                  image.width() * 4, width, height, D3DX_FILTER_BOX);
  if (reduced.size() != size_t(width) * height * 4) abort();
  return 0;
}
