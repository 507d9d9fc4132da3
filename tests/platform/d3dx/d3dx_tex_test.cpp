// Textures and surfaces from image files on a memory device: image facts, sizes and levels, the
// reduction with its filter, formats, colour key, the staging path, surface copies and saving.
#include "platform/d3dx/d3dx_tex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "tests/platform/d3dx/fake_device.h"
#include "tests/platform/d3dx/image_fixtures.h"

namespace {

// Feeds image files and plain surfaces to the texture library and checks the bytes it leaves in a
// FakeDevice's memory. A typical test encodes raw BGRA bytes into a file, hands it to a D3DX call
// and reads the result back through ArgbAt or bytes(). GoogleTest builds a new fixture for each
// test, so device caps and counters changed in one test do not reach the next. The expected
// gradient colours have red 100, green rising by 30 per row and blue by 20 per column. Objects are
// reference counted, so whatever a test creates or loads it also releases.
struct TexFixture : testing::Test {
  FakeDevice* device = new FakeDevice;
  ~TexFixture() override { device->Release(); }

  // Asks for D3DX_DEFAULT levels, hence a full mip chain. The result is checked with EXPECT
  // because ASSERT needs a function returning void; after a failed load the caller may therefore
  // get null. The caller releases the texture.
  IDirect3DTexture9* Load(const std::vector<uint8_t>& file, uint32_t width, uint32_t height,
                          D3DFORMAT format, D3DPOOL pool, uint32_t filter, D3DCOLOR key = 0,
                          D3DXIMAGE_INFO* info = nullptr) {
    IDirect3DTexture9* texture = nullptr;
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device, file.data(), uint32_t(file.size()), width, height, D3DX_DEFAULT, 0, format, pool,
        filter, D3DX_DEFAULT, key, info, nullptr, &texture);
    EXPECT_EQ(hr, D3D_OK);
    return texture;
  }
};

TEST_F(TexFixture, ImageInfoFromMemory) {
  // The last argument leaves alpha out of the file, which is why X8R8G8B8 is expected below.
  const auto file = Encoded(D3DXIFF_PNG, Gradient(10, 6), 10, 6, false);
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), uint32_t(file.size()), &info), D3D_OK);
  EXPECT_EQ(info.Width, 10u);
  EXPECT_EQ(info.Height, 6u);
  EXPECT_EQ(info.Depth, 1u);
  EXPECT_EQ(info.MipLevels, 1u);
  EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  // sizeof counts the terminating zero too, so the library is given 13 bytes that match no image
  // format.
  const char junk[] = "not an image";
  EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(junk, sizeof junk, &info), D3DXERR_INVALIDDATA);
}

TEST_F(TexFixture, ReducedLoadHalvesLevelZeroWithAFullChain) {
  // Columns alternate 0 and 200: every halved pixel averages to 100.
  std::vector<uint8_t> stripes(1000u * 600 * 4);
  // i / 4 is the pixel index. The width of 1000 is even, so every row starts with the same parity
  // and the stripes stand upright. Alpha alternates along with the colours.
  for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = (i / 4) % 2 ? 200 : 0;
  const auto file = Encoded(D3DXIFF_BMP, stripes, 1000, 600, true);
  D3DXIMAGE_INFO info{};
  IDirect3DTexture9* texture =
      Load(file, 500, 300, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, 0, &info);
  ASSERT_NE(texture, nullptr);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 500u);
  EXPECT_EQ(desc.Height, 300u);
  // 500x300 halves, rounding down, through widths 250, 125, 62, 31, 15, 7 and 3 to 1: nine levels
  // with the first.
  EXPECT_EQ(texture->GetLevelCount(), 9u);
  // The info describes the file, not the texture, so it keeps the size from before the reduction.
  EXPECT_EQ(info.Width, 1000u);
  EXPECT_EQ(info.Height, 600u);
  auto* fake = static_cast<FakeTexture*>(texture);
  // 0x64 is 100, the mean of 0 and 200, in all four channels. Picking one source column instead of
  // averaging would give 0x00 or 0xC8.
  EXPECT_EQ(fake->level(0)->ArgbAt(17, 33), 0x64646464u);
  // The 1x1 level is averaged from levels that are already uniform, so the value must not drift on
  // its way down the chain.
  EXPECT_EQ(fake->level(8)->ArgbAt(0, 0), 0x64646464u);
  texture->Release();
}

TEST_F(TexFixture, TexturesTakingTheirBytesHoldWhatTheLockPathWrites) {
  // Half-transparent, so that X8R8G8B8 must come out opaque; 10x6 reduced to 8x4 hands over the
  // scaled picture. The memory texture takes level 0 but makes no level on its own.
  struct Case {
    D3DFORMAT format;
    uint32_t mipLevels, width, height;
    int taken;
  };
  // The last column is how many levels the texture accepts as whole byte vectors. It stays 1 for
  // full chains, because lower levels are written through locks, and is 0 for R5G6B5, whose
  // two-byte pixels differ from the four-byte picture.
  const Case cases[] = {{D3DFMT_A8R8G8B8, 1, 10, 6, 1},
                        {D3DFMT_X8R8G8B8, 1, 10, 6, 1},
                        {D3DFMT_A8R8G8B8, 0, 10, 6, 1},
                        {D3DFMT_X8R8G8B8, 0, 8, 4, 1},
                        {D3DFMT_R5G6B5, 0, 10, 6, 0}};
  const auto file = Encoded(D3DXIFF_PNG, Gradient(10, 6, 0x80), 10, 6, true);
  FakeDevice* taker = new FakeDevice;
  taker->texturesTakeBytes = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", levels " << c.mipLevels << ", "
                                    << c.width << "x" << c.height);
    IDirect3DTexture9* written = nullptr;
    IDirect3DTexture9* taken = nullptr;
    // Both devices get the same call, so a difference in the bytes can only come from handing them
    // over instead of locking.
    for (auto [on, made] : {std::pair{device, &written}, std::pair{taker, &taken}}) {
      ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(on, file.data(), uint32_t(file.size()), c.width,
                                                    c.height, c.mipLevels, 0, c.format,
                                                    D3DPOOL_MANAGED, D3DX_FILTER_BOX, D3DX_DEFAULT,
                                                    0, nullptr, nullptr, made),
                D3D_OK);
    }
    EXPECT_EQ(static_cast<FakeTexture*>(taken)->taken, c.taken);
    ASSERT_EQ(taken->GetLevelCount(), written->GetLevelCount());
    for (uint32_t level = 0; level < taken->GetLevelCount(); ++level) {
      // Raw bytes are compared, not colours, so the unused byte of X8R8G8B8 counts as well.
      EXPECT_EQ(static_cast<FakeTexture*>(taken)->level(level)->bytes(),
                static_cast<FakeTexture*>(written)->level(level)->bytes())
          << "level " << level;
    }
    taken->Release();
    written->Release();
  }
  taker->Release();
}

TEST_F(TexFixture, DeviceThatNeedsPowersOfTwoGetsLargerLevels) {
  // Has to be set before the load, which picks the texture size from the caps.
  device->caps.TextureCaps = D3DPTEXTURECAPS_POW2;
  const auto file = Encoded(D3DXIFF_PNG, Gradient(100, 60), 100, 60, false);
  IDirect3DTexture9* texture =
      Load(file, 50, 30, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  // Each side is rounded up on its own: 50 to 64 and 30 to 32.
  EXPECT_EQ(desc.Width, 64u);
  EXPECT_EQ(desc.Height, 32u);
  texture->Release();
}

TEST_F(TexFixture, FormatsColourKeyAndNoFilterPadding) {
  // 2 x 1: magenta, then (x=1) a gradient colour.
  std::vector<uint8_t> picture = Gradient(2, 1);
  // In BGRA order these bytes are opaque magenta, the ARGB key 0xFFFF00FF passed to the load
  // below.
  picture[0] = 0xFF, picture[1] = 0x00, picture[2] = 0xFF, picture[3] = 0xFF;
  const auto file = Encoded(D3DXIFF_PNG, picture, 2, 1, true);
  // Without a filter the 2x1 picture is not stretched over the 4x2 level: it keeps its size in the
  // top left corner and the rest is padding.
  IDirect3DTexture9* texture =
      Load(file, 4, 2, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, D3DX_FILTER_NONE, 0xFFFF00FF);
  auto* level = static_cast<FakeTexture*>(texture)->level(0);
  EXPECT_EQ(level->ArgbAt(0, 0), 0u) << "keyed out";
  // 100 becomes 6 of 15 and 20 becomes 1; widened to eight bits again they read 0x66 and 0x11.
  EXPECT_EQ(level->ArgbAt(1, 0), 0xFF660011u) << "100, 0, 20 in four bits";
  EXPECT_EQ(level->ArgbAt(3, 1), 0u) << "beyond the image: transparent black";
  texture->Release();

  // Format 0 takes the file's own; a 24-bit file becomes X8R8G8B8.
  const auto bmp = Encoded(D3DXIFF_BMP, picture, 2, 1, false);
  // D3DX_DEFAULT_NONPOW2 keeps the file's own size, and the default key of 0 turns colour keying
  // off.
  texture = Load(bmp, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                 D3DX_DEFAULT);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(desc.Width, 2u);
  texture->Release();
}

TEST_F(TexFixture, UnlockableDefaultPoolLevelsAreFilledThroughStaging) {
  const auto file = Encoded(D3DXIFF_PNG, Gradient(4, 4), 4, 4, false);
  IDirect3DTexture9* texture = Load(file, 4, 4, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE);
  ASSERT_NE(texture, nullptr);
  // One update for each level of the chain: 4x4, 2x2 and 1x1.
  EXPECT_EQ(device->updates, 3);
  auto* level = static_cast<FakeTexture*>(texture)->level(0);
  level->lockable_ = true;
  EXPECT_EQ(level->ArgbAt(2, 3), 0xFF645A28u);
  texture->Release();
}

TEST_F(TexFixture, SurfaceLoadsStayInsideTheirRectangle) {
  FakeSurface* surface = new FakeSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 4);
  const auto file = Encoded(D3DXIFF_PNG, Gradient(2, 2), 2, 2, true);
  // Right and bottom are exclusive, so this is 2x2, exactly the picture's size.
  const RECT inside{5, 6, 7, 8};
  ASSERT_EQ(
      D3DXLoadSurfaceFromFileInMemory(surface, nullptr, &inside, file.data(), uint32_t(file.size()),
                                      nullptr, D3DX_FILTER_NONE, 0, nullptr),
      D3D_OK);
  // Surface pixel (6, 7) is picture pixel (1, 1): red 100, green 30, blue 20.
  EXPECT_EQ(surface->ArgbAt(6, 7), 0xFF641E14u);
  EXPECT_EQ(surface->ArgbAt(4, 6), 0xCDCDCDCDu) << "outside the rectangle untouched";
  // Reaches one pixel past the 8x8 surface on both axes. FakeSurface does not check rectangles, so
  // the refusal has to come from the library.
  const RECT beyond{7, 7, 9, 9};
  EXPECT_EQ(
      D3DXLoadSurfaceFromFileInMemory(surface, nullptr, &beyond, file.data(), uint32_t(file.size()),
                                      nullptr, D3DX_FILTER_NONE, 0, nullptr),
      D3DERR_INVALIDCALL);
  surface->Release();
}

TEST_F(TexFixture, SurfaceCopiesKeepFloatBytesAndConvertColours) {
  // Built directly rather than by FakeDevice::CreateTexture, this surface stays lockable in spite
  // of its default pool.
  FakeSurface* target = new FakeSurface(2, 2, D3DFMT_R32F, D3DPOOL_DEFAULT, 4);
  FakeSurface* backup = new FakeSurface(2, 2, D3DFMT_R32F, D3DPOOL_SYSTEMMEM, 4);
  const float depths[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  std::memcpy(target->bytes().data(), depths, sizeof depths);
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(backup, nullptr, nullptr, target, nullptr, nullptr,
                                       D3DX_FILTER_NONE, 0),
            D3D_OK);
  // Equal bytes mean the floats were copied as they are; a detour through eight-bit channels would
  // lose precision.
  EXPECT_EQ(backup->bytes(), target->bytes());

  FakeSurface* colour = new FakeSurface(2, 2, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 4);
  FakeSurface* packed = new FakeSurface(1, 1, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 2);
  const std::vector<uint8_t> white(16, 0xFF);
  // The replacement must be as long as the old contents, here 2 x 2 pixels of 4 bytes, since locks
  // compute addresses from the size and format.
  colour->bytes() = white;
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(packed, nullptr, nullptr, colour, nullptr, nullptr,
                                       D3DX_FILTER_BOX, 0),
            D3D_OK);
  // The box filter averages four white pixels into one, and white in 5-6-5 bits is 0xFFFF.
  EXPECT_EQ(packed->bytes(), (std::vector<uint8_t>{0xFF, 0xFF}));
  for (FakeSurface* s : {target, backup, colour, packed}) s->Release();
}

TEST_F(TexFixture, SavedSurfacesDecodeToTheirPixels) {
  FakeSurface* surface = new FakeSurface(6, 4, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, 4);
  const std::vector<uint8_t> picture = Gradient(6, 4);
  surface->bytes() = picture;
  const RECT part{1, 1, 5, 3};
  ID3DXBuffer* file = nullptr;
  ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(&file, D3DXIFF_PNG, surface, nullptr, &part), D3D_OK);
  DecodedImage image;
  // The span only views the buffer's memory, so the buffer is released after decoding.
  ASSERT_TRUE(DecodeImageFile(
      std::span(static_cast<const uint8_t*>(file->GetBufferPointer()), file->GetBufferSize()),
      &image));
  EXPECT_EQ(image.width(), 4u);
  EXPECT_EQ(image.height(), 2u);
  // The part starts at (1, 1), and in rows of six pixels that is index 1 * 6 + 1 = 7.
  EXPECT_EQ(ArgbOf(image.pixels, 0), ArgbOf(picture, 7));
  file->Release();

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "d3dx_save";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "shot.bmp").string();
  ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, surface, nullptr, nullptr), D3D_OK);
  // Binary mode matters: text mode on Windows would translate line endings and damage the picture.
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  ASSERT_TRUE(DecodeImageFile(bytes, &image));
  // The whole picture can match, alpha included, because the gradient is opaque and a file without
  // alpha decodes to 0xFF.
  EXPECT_EQ(image.pixels, picture);
  // DDS is refused when saving a surface.
  EXPECT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_DDS, surface, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  surface->Release();

  // The pixels keep their initial fill; only the format recorded in the file matters here.
  FakeTexture* texture = new FakeTexture(3, 3, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 4);
  ASSERT_EQ(D3DXSaveTextureToFileInMemory(&file, D3DXIFF_BMP, texture, nullptr), D3D_OK);
  ImageFileInfo info;
  ASSERT_TRUE(ReadImageFileInfo(
      std::span(static_cast<const uint8_t*>(file->GetBufferPointer()), file->GetBufferSize()),
      &info));
  EXPECT_EQ(info.format, D3DFMT_A8R8G8B8) << "alpha kept";
  file->Release();
  texture->Release();
}

}  // namespace
