// The root window read over a connection of its own (Xlib's names stay in this file: they clash
// with the test framework's), written as an 8-bit RGB PNG through zlib.
#include "tests/scenario/root_window_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

// PNG stores its numbers with the highest byte first, whatever the machine's order: 576, or 0x240,
// is written as 00 00 02 40.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so the start is noted after the
  // length is out. It is an offset and not a pointer because the inserts may move the buffer.
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBigEndian(png, static_cast<uint32_t>(crc32(0, png.data() + start, png.size() - start)));
}

// Rows of red, green, blue bytes, each after a filter byte of 0.
std::vector<uint8_t> ReadRows(Display* display, int* width, int* height) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  std::vector<uint8_t> rows;
  // Empty rows are the sign of failure; width and height are then left as the caller set them.
  if (image == nullptr) return rows;
  *width = attributes.width;
  *height = attributes.height;
  for (int y = 0; y < *height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < *width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Takes the pixel as 0xRRGGBB, the cast dropping all but the low byte: 0x336699 gives 33,
      // 66, 99.
      rows.push_back(static_cast<uint8_t>(pixel >> 16));
      rows.push_back(static_cast<uint8_t>(pixel >> 8));
      rows.push_back(static_cast<uint8_t>(pixel));
    }
  }
  XDestroyImage(image);
  return rows;
}

}  // namespace

std::vector<uint8_t> RootWindowPixels() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  std::vector<uint8_t> bytes;
  if (image != nullptr) {
    // The server's own bytes: only compared, so they need no conversion.
    const auto* data = reinterpret_cast<const uint8_t*>(image->data);
    // The length comes from bytes_per_line and not from the width, since a line may be padded.
    bytes.assign(data, data + static_cast<size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return bytes;
}

std::vector<uint8_t> RootWindowPixelsWhenChanged(const std::vector<uint8_t>& before,
                                                 std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::vector<uint8_t> last;
  while (std::chrono::steady_clock::now() < end) {
    std::vector<uint8_t> now = RootWindowPixels();
    // Without a picture there is nothing to wait for, so this returns at once and not at the
    // limit.
    if (now.empty()) return {};
    // On the first look `last` is still empty, so a change is reported on the second look at the
    // earliest. A picture caught half drawn differs from the next one and the wait goes on.
    if (now != before && now == last) return now;
    last = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

bool SaveRootWindowPicture(const std::string& pngPath) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  int width = 0, height = 0;
  const std::vector<uint8_t> rows = ReadRows(display, &width, &height);
  XCloseDisplay(display);
  if (rows.empty()) return false;

  // compressBound gives the largest size the packed rows can take, so the buffer cannot prove too
  // small. packedSize goes in as the room there is and comes back as the bytes used.
  std::vector<uint8_t> packed(compressBound(rows.size()));
  uLongf packedSize = packed.size();
  if (compress2(packed.data(), &packedSize, rows.data(), rows.size(), 6) != Z_OK) return false;
  packed.resize(packedSize);
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  std::ofstream file(pngPath, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A path that cannot be opened leaves the stream failed, the write then does nothing, and the
  // result is false.
  return static_cast<bool>(file);
}
