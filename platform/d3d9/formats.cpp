// The device's format table: D3D formats as GL internal formats, with swizzles for the channels that
// D3D reads as one (X8R8G8B8's alpha, L8's colour, R16F's green and blue).
#include "platform/d3d9/formats.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace {

// Describes how each supported D3D format is stored in GL, and works out the sizes and
// descriptions of surfaces from that. FindFormat gives a table row, and FormatPitch and FormatRows
// take that row to turn pixels into bytes per row and number of rows; their product is the size of
// one level. FullLevelChain and SurfaceDesc need no row. The one-letter constants keep the swizzle
// columns short, and an empty {} leaves the channels as GL has them.
constexpr int32_t R = GL_RED, G = GL_GREEN, B = GL_BLUE, A = GL_ALPHA, O = GL_ONE, Z = GL_ZERO;

// One format a line reads as a table.
// clang-format off
const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, false, false, false, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {}},
    {D3DFMT_X8R8G8B8, 4, false, false, false, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {R, G, B, O}},
    {D3DFMT_A8B8G8R8, 4, false, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {}},
    {D3DFMT_X8B8G8R8, 4, false, false, false, GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, {R, G, B, O}},
    {D3DFMT_R8G8B8, 3, false, false, false, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, {R, G, B, O}},
    {D3DFMT_R5G6B5, 2, false, false, false, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {R, G, B, O}},
    {D3DFMT_X1R5G5B5, 2, false, false, false, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {R, G, B, O}},
    {D3DFMT_A1R5G5B5, 2, false, false, false, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {}},
    {D3DFMT_A4R4G4B4, 2, false, false, false, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {}},
    {D3DFMT_X4R4G4B4, 2, false, false, false, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {R, G, B, O}},
    {D3DFMT_A2R10G10B10, 4, false, false, false, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, {}},
    {D3DFMT_A2B10G10R10, 4, false, false, false, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, {}},
    {D3DFMT_A8, 1, false, false, false, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {Z, Z, Z, R}},
    {D3DFMT_L8, 1, false, false, false, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {R, R, R, O}},
    {D3DFMT_A8L8, 2, false, false, false, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {R, R, R, G}},
    {D3DFMT_L16, 2, false, false, false, GL_R16, GL_RED, GL_UNSIGNED_SHORT, {R, R, R, O}},
    {D3DFMT_G16R16, 4, false, false, false, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, {R, G, O, O}},
    {D3DFMT_A16B16G16R16, 8, false, false, false, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, {}},
    {D3DFMT_R16F, 2, false, false, false, GL_R16F, GL_RED, GL_HALF_FLOAT, {R, O, O, O}},
    {D3DFMT_G16R16F, 4, false, false, false, GL_RG16F, GL_RG, GL_HALF_FLOAT, {R, G, O, O}},
    {D3DFMT_A16B16G16R16F, 8, false, false, false, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, {}},
    {D3DFMT_R32F, 4, false, false, false, GL_R32F, GL_RED, GL_FLOAT, {R, O, O, O}},
    {D3DFMT_G32R32F, 8, false, false, false, GL_RG32F, GL_RG, GL_FLOAT, {R, G, O, O}},
    {D3DFMT_A32B32G32R32F, 16, false, false, false, GL_RGBA32F, GL_RGBA, GL_FLOAT, {}},
    {D3DFMT_DXT1, 8, true, false, false, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {}},
    {D3DFMT_DXT2, 16, true, false, false, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {}},
    {D3DFMT_DXT3, 16, true, false, false, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {}},
    {D3DFMT_DXT4, 16, true, false, false, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {}},
    {D3DFMT_DXT5, 16, true, false, false, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {}},
    {D3DFMT_D16, 2, false, true, false, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {}},
    {D3DFMT_D16_LOCKABLE, 2, false, true, false, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {}},
    {D3DFMT_D24X8, 4, false, true, false, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, {}},
    {D3DFMT_D24S8, 4, false, true, true, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {}},
    {D3DFMT_D32, 4, false, true, false, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, {}},
    {D3DFMT_D32F_LOCKABLE, 4, false, true, false, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, {}},
};
// clang-format on

}  // namespace

// Searches the table from the top and returns the first match. The pointer leads into the constant
// table, so it stays valid for the life of the program, must not be freed, and can be compared to
// tell whether two lookups found the same row.
const FormatInfo* FindFormat(D3DFORMAT format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return &info;
  }
  return nullptr;
}

// Rows are packed with no padding: R8G8B8 at width 3 gives 9 bytes, not 12. Code handing such rows
// to GL has to allow for that, as GL's default unpack alignment is 4.
uint32_t FormatPitch(const FormatInfo& info, uint32_t width) {
  if (!info.compressed) return width * info.blockBytes;
  // Rounds up to whole 4x4 blocks, since a partly covered block is still stored in full: DXT1 at
  // width 5 gives (5 + 3) / 4 = 2 blocks, so 16 bytes.
  const uint32_t blocks = (width + 3) / 4;
  // A compressed row is never shorter than one block, even at width 0, whereas an uncompressed one
  // of width 0 is 0 bytes.
  return (blocks == 0 ? 1 : blocks) * info.blockBytes;
}

// Counts rows of blocks, not of pixels, for compressed formats. DXT5 at 6 x 6 has 2 rows of 32
// bytes, 64 in all; using the pixel height here would give three times that.
uint32_t FormatRows(const FormatInfo& info, uint32_t height) {
  if (!info.compressed) return height;
  const uint32_t blocks = (height + 3) / 4;
  return blocks == 0 ? 1 : blocks;
}

uint32_t FullLevelChain(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  // Only the larger side counts, as the smaller one stays at 1 once it gets there. Halving rounds
  // down: 256 x 64 gives 9 levels, and 5 x 3 gives 3 (5, 2, 1). A size of 0 still gives 1.
  for (uint32_t size = std::max(width, height); size > 1; size >>= 1) ++levels;
  return levels;
}

D3DSURFACE_DESC SurfaceDesc(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage,
                            D3DPOOL pool) {
  // Zeroed first, so the fields not set below, such as the multisample quality, read as 0.
  D3DSURFACE_DESC desc{};
  desc.Format = format;
  desc.Type = D3DRTYPE_SURFACE;
  desc.Usage = usage;
  desc.Pool = pool;
  desc.MultiSampleType = D3DMULTISAMPLE_NONE;
  desc.Width = width;
  desc.Height = height;
  return desc;
}
