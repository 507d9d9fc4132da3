// Image files: each container read back as written, the stored formats reported, DDS layouts and
// blocks decoded, hostile headers refused before any allocation, the colour key and the scalers.
#include "platform/d3dx/d3dx_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "tests/platform/d3dx/image_fixtures.h"

namespace {

// Writes the value low byte first whatever the machine's byte order, and grows the buffer with
// zeros when the field lies past its end. It never shortens the buffer.
void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  if (bytes->size() < at + 4) bytes->resize(at + 4);
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = uint8_t(value >> (8 * i));
}

// A DDS header for a width x height level 0 with the given pixel-format fields, followed by `data`.
std::vector<uint8_t> Dds(uint32_t width, uint32_t height, uint32_t flags, uint32_t fourCc,
                         uint32_t bits, std::array<uint32_t, 4> masks,
                         const std::vector<uint8_t>& data) {
  // The 4-byte signature and the 124-byte header make 128 bytes; fields not set below stay zero.
  // Height stands before width in this header.
  std::vector<uint8_t> file(128, 0);
  Put32(&file, 0, MAKEFOURCC('D', 'D', 'S', ' '));
  Put32(&file, 4, 124);
  Put32(&file, 12, height);
  Put32(&file, 16, width);
  // One mip level, so the data holds level 0 only.
  Put32(&file, 28, 1);
  // The pixel format is a structure of 32 bytes inside the header, starting with its own size. Its
  // flags choose what counts: 0x40 for colour masks, 0x41 for masks with alpha, 0x4 for the
  // four-character code.
  Put32(&file, 76, 32);
  Put32(&file, 80, flags);
  Put32(&file, 84, fourCc);
  Put32(&file, 88, bits);
  for (int i = 0; i < 4; ++i) Put32(&file, 92 + 4 * i, masks[i]);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

TEST(ImageFiles, EachContainerReadsBackWhatWasWritten) {
  struct Case {
    D3DXIMAGE_FILEFORMAT format;
    bool alpha;
    // The format as the file stores it. The decoded pixels have four bytes each in every case,
    // whatever this says.
    D3DFORMAT stored;
    int tolerance;
  };
  const Case cases[] = {
      {D3DXIFF_BMP, true, D3DFMT_A8R8G8B8, 0},   {D3DXIFF_BMP, false, D3DFMT_R8G8B8, 0},
      {D3DXIFF_PNG, true, D3DFMT_A8R8G8B8, 0},   {D3DXIFF_PNG, false, D3DFMT_X8R8G8B8, 0},
      {D3DXIFF_TGA, true, D3DFMT_A8R8G8B8, 0},   {D3DXIFF_TGA, false, D3DFMT_R8G8B8, 0},
      {D3DXIFF_JPG, false, D3DFMT_X8R8G8B8, 24},  // colour is subsampled
  };
  // Odd sizes bring out row padding: a 24-bit BMP row of 9 pixels is 27 bytes and is padded to 28.
  const uint32_t width = 9, height = 7;
  const std::vector<uint8_t> picture = Gradient(width, height, 0x80);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " alpha " << c.alpha);
    const std::vector<uint8_t> file = Encoded(c.format, picture, width, height, c.alpha);
    ImageFileInfo info;
    ASSERT_TRUE(ReadImageFileInfo(file, &info));
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    EXPECT_EQ(info.format, c.stored);
    EXPECT_EQ(info.fileFormat, c.format);
    DecodedImage image;
    ASSERT_TRUE(DecodeImageFile(file, &image));
    ASSERT_EQ(image.pixels.size(), picture.size());
    for (size_t i = 0; i < picture.size(); ++i) {
      // Every fourth byte is alpha. A file written without alpha must come back opaque, not with
      // the source's alpha or zero.
      const int expected = (i % 4 == 3 && !c.alpha) ? 0xFF : picture[i];
      ASSERT_NEAR(image.pixels[i], expected, c.tolerance) << "byte " << i;
    }
  }
}

TEST(ImageFiles, DdsMaskedLayoutsAndBlocksDecode) {
  // 2 x 1 A8R8G8B8: opaque red, half-transparent green.
  const std::vector<uint8_t> argb = {0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0x80};
  // The masks are in the order red, green, blue, alpha. Read as a little-endian number, the first
  // four bytes are 0xFFFF0000.
  const auto plain = Dds(2, 1, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, argb);
  DecodedImage image;
  ASSERT_TRUE(DecodeImageFile(plain, &image));
  EXPECT_EQ(image.info.format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(ArgbOf(image.pixels, 0), 0xFFFF0000u);
  EXPECT_EQ(ArgbOf(image.pixels, 1), 0x8000FF00u);

  // 2 x 1 R5G6B5: white, blue.
  const auto packed = Dds(2, 1, 0x40, 0, 16, {0xF800, 0x7E0, 0x1F, 0}, {0xFF, 0xFF, 0x1F, 0x00});
  ASSERT_TRUE(DecodeImageFile(packed, &image));
  EXPECT_EQ(image.info.format, D3DFMT_R5G6B5);
  EXPECT_EQ(ArgbOf(image.pixels, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ArgbOf(image.pixels, 1), 0xFF0000FFu);

  // A 3 x 3 DXT1 picture in one block, c0 < c1: index 0 red, 1 blue, 3 transparent black.
  // c0 = blue (0x001F) below c1 = red (0xF800); row 0 indices 0, 0, 1; row 1 starts with index 3.
  const std::vector<uint8_t> block = {0x1F, 0x00, 0x00, 0xF8, 0b11'01'00'00, 0b00'00'00'11, 0, 0};
  const auto dxt = Dds(3, 3, 0x4, D3DFMT_DXT1, 0, {0, 0, 0, 0}, block);
  ASSERT_TRUE(DecodeImageFile(dxt, &image));
  EXPECT_EQ(image.info.format, D3DFMT_DXT1);
  EXPECT_EQ(ArgbOf(image.pixels, 0), 0xFF0000FFu);
  EXPECT_EQ(ArgbOf(image.pixels, 2), 0xFFFF0000u);
  // Pixel 3 is the first of row 1, because the decoded rows are 3 wide and not 4 like the block.
  // With c0 below c1, index 3 means transparent black.
  EXPECT_EQ(ArgbOf(image.pixels, 3), 0u);
  // The same image object held 2 pixels before, so this also shows that each decode replaces the
  // old contents.
  EXPECT_EQ(image.pixels.size(), 3u * 3 * 4);
}

// A PNG signature and an IHDR chunk (with its CRC) declaring the given size, and nothing else.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // PNG numbers are stored high byte first, the opposite of Put32.
  auto big = [&](uint32_t v) {
    for (int i = 3; i >= 0; --i) file.push_back(uint8_t(v >> (8 * i)));
  };
  big(width);
  big(height);
  // Eight bits a channel, colour with alpha, and the standard compression, filter and no
  // interlacing.
  file.insert(file.end(), {8, 6, 0, 0, 0});
  // The checksum covers the chunk's type and its 13 data bytes, 17 in all from offset 12. It is
  // correct, so a refusal comes from the size and not from a damaged chunk.
  big(uint32_t(crc32(0, file.data() + 12, 17)));
  return file;
}

TEST(ImageFiles, HostileHeadersAreRefusedBeforeAllocation) {
  std::vector<uint8_t> bmp(60, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  Put32(&bmp, 14, 40);
  // 4000 x 4000 pixels at 24 bits need 48,000,000 bytes of rows, against a file of 60 bytes.
  Put32(&bmp, 18, 4000);
  Put32(&bmp, 22, 4000);
  bmp[28] = 24;
  // A compression no BMP names, which the pixel decoder would read as uncompressed rows.
  std::vector<uint8_t> unknownCompression = bmp;
  Put32(&unknownCompression, 18, 512);
  Put32(&unknownCompression, 22, 16128);
  Put32(&unknownCompression, 30, 0xFF000000);
  std::vector<uint8_t> coreHeader(60, 0);  // the 12-byte header of 16-bit sizes
  coreHeader[0] = 'B', coreHeader[1] = 'M';
  Put32(&coreHeader, 14, 12);
  // Width and height share one 32-bit write, the width in the low half and the height in the high
  // half.
  Put32(&coreHeader, 18, 4000 | 4000u << 16);
  coreHeader[22] = 1;
  coreHeader[24] = 24;
  // An 18-byte header for uncompressed colour: 0xFF, 0x0F is 4095 for each side, at 32 bits a
  // pixel, which claims about 67 million bytes with none following.
  const std::vector<uint8_t> tga = {0, 0, 2, 0,    0,    0,    0,    0,  0,
                                    0, 0, 0, 0xFF, 0x0F, 0xFF, 0x0F, 32, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Most cases claim more than the file holds. The unknown four-character code and the cube map
  // come with enough data for their size, so only the code and the cube flag at offset 112 can be
  // what is refused.
  const Case cases[] = {
      {"PNG wider than any texture", PngHeader(100000, 16)},
      {"PNG of too many pixels", PngHeader(16384, 16384)},
      {"BMP rows beyond the file", bmp},
      {"BMP of an unknown compression", unknownCompression},
      {"BMP with the short header, rows beyond the file", coreHeader},
      {"TGA pixels beyond the file", tga},
      {"DDS level beyond the file",
       Dds(1024, 1024, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {1, 2, 3})},
      {"DDS of unknown four-character code",
       Dds(4, 4, 0x4, MAKEFOURCC('A', 'T', 'I', '2'), 0, {}, std::vector<uint8_t>(64))},
      {"DDS cube map",
       [] {
         auto cube = Dds(1, 1, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {1, 2, 3, 4});
         Put32(&cube, 112, 0x200);
         return cube;
       }()},
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
  };
  for (const Case& c : cases) {
    ImageFileInfo info;
    DecodedImage image;
    // Both entry points must refuse, since a caller may decode without asking for the information
    // first.
    EXPECT_FALSE(ReadImageFileInfo(c.bytes, &info)) << c.what;
    EXPECT_FALSE(DecodeImageFile(c.bytes, &image)) << c.what;
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
}

TEST(ImageFiles, TruncatedCompressedFilesFailOrDecodeWithoutHarm) {
  const std::vector<uint8_t> picture = Gradient(64, 64);
  for (D3DXIMAGE_FILEFORMAT format : {D3DXIFF_PNG, D3DXIFF_JPG, D3DXIFF_BMP}) {
    std::vector<uint8_t> file = Encoded(format, picture, 64, 64, false);
    // Half a file may be refused or partly decoded, depending on the format. What is required is
    // that the result is a full 64 x 64 picture or no pixels at all.
    file.resize(file.size() / 2);
    DecodedImage image;
    if (DecodeImageFile(file, &image)) {
      EXPECT_EQ(image.pixels.size(), 64u * 64 * 4) << format;
    } else {
      EXPECT_TRUE(image.pixels.empty()) << format;
    }
  }
  // A PNG cut inside its pixel data must fail, not come back as success.
  std::vector<uint8_t> png = Encoded(D3DXIFF_PNG, picture, 64, 64, false);
  // The closing chunk takes 12 bytes and the checksum before it 4, so losing 40 reaches into the
  // compressed pixels.
  png.resize(png.size() - 40);
  DecodedImage image;
  EXPECT_FALSE(DecodeImageFile(png, &image));
}

TEST(ImageFiles, ColorKeyTurnsExactMatchesTransparentBlack) {
  DecodedImage image;
  image.info.width = 3;
  image.info.height = 1;
  // Bytes are blue, green, red, alpha: opaque magenta, the same with blue one lower, and magenta
  // at alpha 0x80.
  image.pixels = {0xFF, 0x00, 0xFF, 0xFF, 0xFE, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x80};
  // Tried first because the key works in place: the pixel must still be there for the real key
  // below.
  ApplyColorKey(&image, 0);
  EXPECT_EQ(ArgbOf(image.pixels, 0), 0xFFFF00FFu) << "key 0 does nothing";
  ApplyColorKey(&image, 0xFFFF00FF);
  EXPECT_EQ(ArgbOf(image.pixels, 0), 0u);
  EXPECT_EQ(ArgbOf(image.pixels, 1), 0xFFFF00FEu) << "a near colour stays";
  EXPECT_EQ(ArgbOf(image.pixels, 2), 0x80FF00FFu) << "another alpha stays";
}

TEST(ImageFiles, ScalersAverageBoxesPickPointsOrCopyTheOverlap) {
  // A checkerboard of 0 and 200 in every channel.
  const uint32_t width = 1000, height = 600;
  std::vector<uint8_t> board(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x)
      std::memset(&board[(size_t(y) * width + x) * 4], (x + y) % 2 ? 200 : 0, 4);
  }
  // Each 2 x 2 box of the board holds two pixels of 0 and two of 200, so the mean is 400 / 4 = 100
  // everywhere.
  const auto halved =
      ScaleImage(board.data(), width, height, width * 4, 500, 300, D3DX_FILTER_LINEAR);
  ASSERT_EQ(halved.size(), 500u * 300 * 4);
  EXPECT_TRUE(std::all_of(halved.begin(), halved.end(), [](uint8_t v) { return v == 100; }));

  // Picking points may take either colour but must never mix them, so a 100 would be wrong here.
  const auto picked =
      ScaleImage(board.data(), width, height, width * 4, 500, 300, D3DX_FILTER_POINT);
  EXPECT_TRUE(
      std::all_of(picked.begin(), picked.end(), [](uint8_t v) { return v == 0 || v == 200; }));

  // Enlarged, each pixel is the source pixel under its centre, on repeated rows too.
  const std::vector<uint8_t> strip = Gradient(3, 2);
  const auto enlarged = ScaleImage(strip.data(), 3, 2, 12, 7, 5, D3DX_FILTER_POINT);
  // The source column is (x + 0.5) * 3 / 7 rounded down: x = 1 gives 0.64, so 0, and x = 2 gives
  // 1.07, so 1. Rows go by (y + 0.5) * 2 / 5, which gives two rows from the upper source row and
  // three from the lower.
  const std::vector<size_t> expected{0, 0, 1, 1, 1, 2, 2, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4,
                                     4, 5, 5, 3, 3, 4, 4, 4, 5, 5, 3, 3, 4, 4, 4, 5, 5};
  for (size_t at = 0; at < expected.size(); ++at)
    EXPECT_EQ(ArgbOf(enlarged, at), ArgbOf(strip, expected[at])) << "pixel " << at;

  const std::vector<uint8_t> small = Gradient(2, 2);
  const auto padded = ScaleImage(small.data(), 2, 2, 8, 3, 3, D3DX_FILTER_NONE);
  EXPECT_EQ(ArgbOf(padded, 0), ArgbOf(small, 0));
  // Without a filter pixels keep their x and y. Pixel 4 of the 3-wide result is (1, 1), which is
  // pixel 3 of the 2-wide source.
  EXPECT_EQ(ArgbOf(padded, 4), ArgbOf(small, 3));
  EXPECT_EQ(ArgbOf(padded, 2), 0u) << "beyond the source is transparent black";
  EXPECT_EQ(ArgbOf(padded, 8), 0u);
}

TEST(ImageFiles, HalvingRoundsEachBoxMeanAndHonoursThePitch) {
  // Rows of 6 pixels with 2 unused pixels each, so that a scaler reading the pitch wrong shows.
  const uint32_t width = 6, height = 4, pitch = 8 * 4;
  std::vector<uint8_t> picture(size_t(pitch) * height);
  // The unused pixels are filled too, so reading them changes a mean instead of adding zeros.
  for (size_t at = 0; at < picture.size(); ++at) picture[at] = uint8_t(at * 37 % 251);
  const auto halved = ScaleImage(picture.data(), width, height, pitch, 3, 2, D3DX_FILTER_BOX);
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < 3; ++x) {
      for (uint32_t c = 0; c < 4; ++c) {
        const auto source = [&](uint32_t sx, uint32_t sy) {
          return picture[size_t(sy) * pitch + sx * 4 + c];
        };
        const uint32_t sum = source(2 * x, 2 * y) + source(2 * x + 1, 2 * y) +
                             source(2 * x, 2 * y + 1) + source(2 * x + 1, 2 * y + 1);
        // Adding 2 before dividing rounds halves up. The first box's channel 2 is 74 + 222 + 3 +
        // 151 = 450, a mean of 112.5, and 452 / 4 gives 113 where plain division would give 112.
        // The result's rows are packed, 3 pixels each without a pitch.
        EXPECT_EQ(halved[(y * 3 + x) * 4 + c], (sum + 2) / 4) << x << "," << y << " channel " << c;
      }
    }
  }
}

}  // namespace
