// The media layer on the headless GL device: textures shared by path and reduced in size, a reset
// during a loss and after it (default-pool pixels kept through backup and restore), render
// targets, effects (the transition at progress 0, 0.5 and 1) and depth surfaces across a reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_surface.h"
#include "media/device/d3d_texture.h"
#include "platform/d3d9/null_device.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

// The pixel areas in the tests below are written for this 64 x 48 back buffer. AreaIs also finds a
// pixel at y * kWidth + x, so a change here moves both.
constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;
constexpr D3DCOLOR kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Gives each test a fresh application and device. The settings, the cooperative level and the
// texture reduction are globals that outlive a test, so SetUp writes the first two and TearDown
// puts all three back.
class MediaDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ChooseNullDirect3D(false);
    SetDeviceCooperativeLevelForTest(D3D_OK);
    // The size and format have to be in the settings before SetDevice makes the device. Starting
    // from the defaults drops whatever was set earlier.
    PresentSettings = DefaultPresentSettings();
    PresentSettings.BackBufferWidth = kWidth;
    PresentSettings.BackBufferHeight = kHeight;
    PresentSettings.BackBufferFormat = D3DFMT_X8R8G8B8;
    ASSERT_EQ(D3D_CreateApplication(), 1);
    const HRESULT hr = D3DApp::SetDevice(0, D3DDEVTYPE_HAL);
    // A skip here leaves SetUp with device_ still null. The test body does not run, but TearDown
    // does.
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    // A borrowed pointer: no reference is added, so nothing here releases it and it must not be
    // used once the application is destroyed.
    device_ = TheD3DApplication->device;
  }
  void TearDown() override {
    // A test that stops early may leave the device marked as lost, so the level is put right
    // before the application goes.
    SetDeviceCooperativeLevelForTest(D3D_OK);
    // The reduction test sets this to 2 and relies on this line to undo it.
    TextureReduction = 1;
    D3D_DestroyApplication();
    PresentSettings = DefaultPresentSettings();
  }

  // A picture file in the temporary folder: the left half `left`, the right half `right`.
  static std::string WritePng(const std::string& name, uint32_t width, uint32_t height,
                              D3DCOLOR left, D3DCOLOR right) {
    // Widening to size_t first keeps the product from wrapping at 32 bits. A little-endian
    // D3DCOLOR lies in memory as blue, green, red, alpha, so copying its four bytes gives the BGRA
    // order the encoder is handed.
    std::vector<uint8_t> bgra(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x)
        std::memcpy(&bgra[(size_t(y) * width + x) * 4], x < width / 2 ? &left : &right, 4);
    }
    std::vector<uint8_t> file;
    EXPECT_TRUE(EncodeImageFile(D3DXIFF_PNG, bgra.data(), width, height, width * 4, true, &file));
    const std::string disk = std::string(std::getenv("TMPDIR")) + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before a loader opens it.
    std::ofstream(disk, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), file.size());
    return platform::ToGamePath(disk);
  }

  std::vector<D3DCOLOR> ReadBackBuffer() { return headless_device::ReadBackBuffer(device_); }
  // Right and bottom are exclusive, and the first pixel out of tolerance ends the check with its
  // position. An empty area passes.
  static ::testing::AssertionResult AreaIs(const std::vector<D3DCOLOR>& pixels, int left, int top,
                                           int right, int bottom, D3DCOLOR expected,
                                           int tolerance = 3) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const D3DCOLOR got = pixels[y * kWidth + x];
        // Shifts 0, 8 and 16 compare blue, green and red. Alpha is left out, as the back buffer is
        // X8R8G8B8.
        for (int shift = 0; shift < 24; shift += 8) {
          const int a = int((got >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
          // With the default tolerance of 3, a channel expected as 0xFF passes at 0xFC and fails
          // at 0xFB.
          if (std::abs(a - b) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel " << x << "," << y << " is " << std::hex << got;
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  IDirect3DDevice9* device_ = nullptr;
};

// One texture stays loaded with a single reference while each case loads the same file again and
// releases it, so every case starts from the same list.
TEST_F(MediaDevice, LoadsShareByPathOnlyWhenUsagePoolAndKeyMatch) {
  const std::string path = WritePng("Share.png", 8, 8, kRed, kBlue);
  D3DTexture* first = nullptr;
  ASSERT_EQ(D3D_LoadTexture(path.c_str(), &first, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_LINEAR,
                            D3DPOOL_MANAGED, 0),
            D3D_OK);
  EXPECT_EQ(first->name, "Share.png");
  EXPECT_EQ(first->path, path);

  std::string lower = path;
  // The cast matters: tolower is undefined for a negative char. The file on disk keeps its capital
  // letter, so the cases that load anew also need the path to open in any letter case.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    uint32_t options;
    uint32_t filter;
    D3DPOOL pool;
    D3DCOLOR key;
    bool shared;
  };
  // Each row that must not share differs from the first load, apart from letter case, in one
  // argument only, so a failure points at the argument that was ignored.
  const Case cases[] = {
      {"other letter case", 0, D3DX_FILTER_LINEAR, D3DPOOL_MANAGED, 0, true},
      {"filter none matches any", 0, D3DX_FILTER_NONE, D3DPOOL_MANAGED, 0, true},
      {"always anew", kLoadAlwaysNew, D3DX_FILTER_LINEAR, D3DPOOL_MANAGED, 0, false},
      {"another filter", 0, D3DX_FILTER_POINT, D3DPOOL_MANAGED, 0, false},
      {"another pool", 0, D3DX_FILTER_LINEAR, D3DPOOL_DEFAULT, 0, false},
      {"a colour key", 0, D3DX_FILTER_LINEAR, D3DPOOL_MANAGED, kRed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    D3DTexture* other = nullptr;
    ASSERT_EQ(D3D_LoadTexture(lower.c_str(), &other, c.options, 0, D3DFMT_UNKNOWN, c.filter, c.pool,
                              c.key),
              D3D_OK);
    EXPECT_EQ(other == first, c.shared);
    // A shared load hands out the same record with one more reference, which the release below
    // takes back.
    if (c.shared) {
      EXPECT_EQ(first->count, 2);
    }
    // For a texture of its own this is the last reference and removes its record. The list size of
    // 1 after the loop depends on that.
    other->Release();
    EXPECT_EQ(first->count, 1);
  }
  // Finding adds no reference: the single release of the first texture further down still empties
  // the list.
  EXPECT_EQ(D3D_FindTexture(lower.c_str(), 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE), first);
  EXPECT_EQ(TextureList().size(), 1u);

  const size_t before = TextureList().size();
  // Starts as a non-null dummy that is never followed, so the null check below proves that a
  // failed load clears the output.
  D3DTexture* missing = reinterpret_cast<D3DTexture*>(1);
  EXPECT_EQ(D3D_LoadTexture("Z:\\nowhere\\missing.png", &missing, 0, 0, D3DFMT_UNKNOWN, 1,
                            D3DPOOL_MANAGED, 0),
            E_FAIL);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(TextureList().size(), before);
  first->Release();
  EXPECT_TRUE(TextureList().empty());
}

TEST_F(MediaDevice, ReductionHalvesTheTextureButKeepsTheSourceSize) {
  const std::string path = WritePng("wide.png", 1000, 600, kRed, kBlue);
  // Read while loading, so it has to be set before the call: 1000 x 600 divided by 2 gives 500 x
  // 300, with no rounding to a power of two.
  TextureReduction = 2;
  D3DTexture* texture = nullptr;
  ASSERT_EQ(D3D_LoadTexture(path.c_str(), &texture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                            D3DPOOL_MANAGED, 0),
            D3D_OK);
  EXPECT_EQ(texture->width, 500u);
  EXPECT_EQ(texture->height, 300u);
  EXPECT_EQ(texture->imageWidth, 500u);
  EXPECT_EQ(texture->imageHeight, 300u);
  EXPECT_EQ(texture->sourceWidth, 1000u);
  EXPECT_EQ(texture->sourceHeight, 600u);
  // The load asked for no filter, yet the record holds the linear one. D3DX_FILTER_NONE does not
  // scale, so a reduced picture needs another.
  EXPECT_EQ(texture->filter, D3DX_FILTER_LINEAR);
  texture->Release();
}

TEST_F(MediaDevice, DrawAtShowsTheWholeImageTexelForTexel) {
  const std::string path = WritePng("halves.png", 32, 16, kRed, kBlue);
  D3DTexture* texture = nullptr;
  ASSERT_EQ(D3D_LoadTexture(path.c_str(), &texture, 0, 0, D3DFMT_UNKNOWN, 1, D3DPOOL_MANAGED, 0),
            D3D_OK);
  ASSERT_EQ(D3D_ColorFill(nullptr, kBlack), D3D_OK);
  // White as the colour leaves the texels as they are.
  ASSERT_EQ(D3DTexture::DrawAt(nullptr, texture, 8, 8, kWhite), D3D_OK);
  const auto pixels = ReadBackBuffer();
  // The 32 x 16 picture at 8,8 covers columns 8 to 39 and rows 8 to 23, with its seam at 8 + 16 =
  // 24. A quad off by one pixel would put the wrong colour beside the seam.
  EXPECT_TRUE(AreaIs(pixels, 8, 8, 24, 24, kRed));
  EXPECT_TRUE(AreaIs(pixels, 24, 8, 40, 24, kBlue));
  EXPECT_TRUE(AreaIs(pixels, 40, 0, 64, 48, kBlack));
  EXPECT_TRUE(AreaIs(pixels, 0, 24, 64, 48, kBlack));
  texture->Release();
}

// A picture file goes into a rectangle of a larger texture at its own size; the rest stays black,
// and a missing file changes nothing.
TEST_F(MediaDevice, LoadFileAtPutsThePictureIntoItsRectangle) {
  const std::string path = WritePng("patch.png", 16, 8, kRed, kBlue);
  D3DTexture* texture = nullptr;
  ASSERT_EQ(D3D_CreateTexture(&texture, 32, 32, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
  // A new texture's contents are undefined, so the black expected around the picture has to be
  // written first.
  ASSERT_EQ(texture->ColorFill(), D3D_OK);
  EXPECT_EQ(D3DTexture::LoadFileAt(path.c_str(), texture, 8, 4), D3D_OK);
  // Aimed at the corner 0,0, where a stray write would spoil the black strip checked below.
  EXPECT_EQ(D3DTexture::LoadFileAt((path + ".missing").c_str(), texture, 0, 0), E_FAIL);
  // The target is white, so any black read back must come from the texture.
  ASSERT_EQ(D3D_ColorFill(nullptr, kWhite), D3D_OK);
  ASSERT_EQ(D3DTexture::DrawAt(nullptr, texture, 0, 0, kWhite), D3D_OK);
  const auto pixels = ReadBackBuffer();
  // Placed at 8,4, the 16 x 8 picture turns from red to blue at column 16 and ends before column
  // 24 and row 12.
  EXPECT_TRUE(AreaIs(pixels, 8, 4, 16, 12, kRed));
  EXPECT_TRUE(AreaIs(pixels, 16, 4, 24, 12, kBlue));
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 32, 4, kBlack));
  EXPECT_TRUE(AreaIs(pixels, 0, 12, 32, 32, kBlack));
  EXPECT_TRUE(AreaIs(pixels, 24, 4, 32, 12, kBlack));
  texture->Release();
}

// A reset while the device is lost touches nothing; after the loss it succeeds and every kind of
// resource comes back: default-pool pictures and render targets with their pixels, managed ones
// untouched, depth surfaces with their description.
TEST_F(MediaDevice, ResetKeepsEveryResourceAcrossALoss) {
  const std::string path = WritePng("kept.png", 32, 16, kRed, kBlue);
  D3DTexture* picture = nullptr;
  ASSERT_EQ(D3D_LoadTexture(path.c_str(), &picture, 0, 0, D3DFMT_UNKNOWN, 1, D3DPOOL_DEFAULT, 0),
            D3D_OK);
  D3DTexture* managed = nullptr;
  // The same path again, but in another pool, so this is a second record and not a share of the
  // first.
  ASSERT_EQ(D3D_LoadTexture(path.c_str(), &managed, 0, 0, D3DFMT_UNKNOWN, 1, D3DPOOL_MANAGED, 0),
            D3D_OK);
  D3DTexture* target = nullptr;
  ASSERT_EQ(
      D3D_CreateTexture(&target, 16, 16, D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT),
      D3D_OK);
  ASSERT_EQ(D3D_SetRenderTarget(target), D3D_OK);
  ASSERT_EQ(D3D_ColorFill(nullptr, kBlue),
            D3D_OK);  // the back buffer's size, clipped to the target
  // The back buffer is the target again before the reset, and the blue fill exists only in the
  // texture.
  ASSERT_EQ(D3D_SetRenderTarget(nullptr), D3D_OK);
  D3DSurface* depth = nullptr;
  ASSERT_EQ(D3D_CreateDepthStencil(&depth, 40, 24), D3D_OK);

  // Kept for comparing identity: the refused reset must leave the default-pool texture object in
  // place, and the managed one must survive both resets.
  IDirect3DTexture9* const pictureTexture = picture->texture;
  IDirect3DTexture9* const managedTexture = managed->texture;
  SetDeviceCooperativeLevelForTest(D3DERR_DEVICELOST);
  EXPECT_EQ(TheD3DApplication->Reset(nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(picture->texture, pictureTexture);
  // No backup yet: the refused reset stopped before copying any pixels.
  EXPECT_EQ(picture->backup, nullptr);
  EXPECT_NE(depth->surface, nullptr);

  SetDeviceCooperativeLevelForTest(D3D_OK);
  ASSERT_EQ(TheD3DApplication->Reset(nullptr), D3D_OK);
  // The backup is made by the reset that goes through and is still held afterwards. The managed
  // texture never gets one.
  EXPECT_NE(picture->backup, nullptr);
  EXPECT_EQ(managed->texture, managedTexture);
  EXPECT_EQ(managed->backup, nullptr);
  ASSERT_NE(depth->surface, nullptr);
  D3DSURFACE_DESC desc{};
  depth->surface->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 40u);
  EXPECT_EQ(desc.Height, 24u);
  // The format was never passed in: a depth surface created from a size alone is D16, and is so
  // again after the reset.
  EXPECT_EQ(desc.Format, D3DFMT_D16);
  EXPECT_EQ(depth->discard, 1);

  ASSERT_EQ(D3D_ColorFill(nullptr, kBlack), D3D_OK);
  ASSERT_EQ(D3DTexture::DrawAt(nullptr, picture, 0, 0, kWhite), D3D_OK);
  // The 16 x 16 target lands on columns 40 to 55 and rows 24 to 39, clear of the picture. Its blue
  // was drawn on the device and is in no file, so only the backup can bring it back.
  ASSERT_EQ(D3DTexture::DrawAt(nullptr, target, 40, 24, kWhite), D3D_OK);
  const auto pixels = ReadBackBuffer();
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 16, 16, kRed));
  EXPECT_TRUE(AreaIs(pixels, 16, 0, 32, 16, kBlue));
  EXPECT_TRUE(AreaIs(pixels, 40, 24, 56, 40, kBlue));
  EXPECT_TRUE(AreaIs(pixels, 0, 40, 64, 48, kBlack));

  depth->Release();
  target->Release();
  managed->Release();
  picture->Release();
}

TEST_F(MediaDevice, RenderTargetOfNullGoesBackToTheBackBufferWithTheStoredViewport) {
  D3DTexture* target = nullptr;
  ASSERT_EQ(
      D3D_CreateTexture(&target, 32, 32, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT),
      D3D_OK);
  // Direct3D 9 sets the viewport to the whole surface whenever the render target changes. Without
  // the stored one being applied again, X would read 0 and Width 64.
  D3D_SetViewport(D3DVIEWPORT9{4, 2, 20, 10, 0.0f, 1.0f});
  ASSERT_EQ(D3D_SetRenderTarget(target), D3D_OK);
  ASSERT_EQ(D3D_SetRenderTarget(nullptr), D3D_OK);
  D3DVIEWPORT9 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 4u);
  EXPECT_EQ(viewport.Width, 20u);
  IDirect3DSurface9* current = nullptr;
  IDirect3DSurface9* back = nullptr;
  // Both getters add a reference to the surface they return, hence the two releases below.
  device_->GetRenderTarget(0, &current);
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  EXPECT_EQ(current, back);
  current->Release();
  back->Release();
  target->Release();
}

std::string TransitionPath() {
  return platform::ToGamePath(CORVALIS_SOURCE_DIR "/data/pack/shader/transition.fx");
}

TEST_F(MediaDevice, TransitionEffectRevealsThePictureWithProgress) {
  D3DEffect* effect = nullptr;
  ASSERT_EQ(D3D_LoadEffect(&effect, TransitionPath().c_str()), D3D_OK);
  EXPECT_EQ(effect->name, "transition.fx");
  ASSERT_EQ(effect->effect->SetTechnique("universal"), D3D_OK);

  // The picture is white; the rule's alpha rises from 0 at the left edge to 252 at the right.
  D3DTexture* picture = nullptr;
  ASSERT_EQ(D3D_CreateTexture(&picture, kWidth, kHeight, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED),
            D3D_OK);
  D3DTexture* rule = nullptr;
  ASSERT_EQ(D3D_CreateTexture(&rule, kWidth, kHeight, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(picture->texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Pitch is in bytes and may exceed the row's width, so rows are stepped by Pitch / 4 pixels and
  // not by kWidth.
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x)
      static_cast<D3DCOLOR*>(locked.pBits)[y * (locked.Pitch / 4) + x] = kWhite;
  }
  picture->texture->UnlockRect(0);
  ASSERT_EQ(rule->texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      // The shift binds before the OR: column 32 gives 0x80808080 and column 63 gives 0xFC808080.
      static_cast<D3DCOLOR*>(locked.pBits)[y * (locked.Pitch / 4) + x] = (x * 4) << 24 | 0x808080;
    }
  }
  rule->texture->UnlockRect(0);

  struct Case {
    uint32_t alpha;  // the progress
    int shownFrom;   // first column fully shown (kWidth: none)
    int hiddenTo;    // columns before this are black
  };
  // At progress 128 the rule's alpha matches at column 32. Columns from 36 (alpha 144, 16 above)
  // are fully shown and columns up to 28 (alpha 112, 16 below) are black; the soft edge between
  // them is not checked.
  const Case cases[] = {{0, kWidth, kWidth}, {128, 36, 29}, {255, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    // Each round leaves blending on, so it is switched off for the plain fill and on again for the
    // draw.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    ASSERT_EQ(D3D_ColorFill(nullptr, kBlack), D3D_OK);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    ASSERT_EQ(D3D_SetTexture(rule, 1), D3D_OK);
    ASSERT_EQ(effect->Begin(), D3D_OK);
    EXPECT_EQ(ActiveEffect, effect);
    ASSERT_EQ(effect->effect->BeginPass(0), D3D_OK);
    const float whole[4] = {0, 0, kWidth, kHeight};
    // Progress travels in the alpha of the quad's colour: 128 becomes 0x80FFFFFF.
    ASSERT_EQ(D3DTexture::DrawQuad(c.alpha << 24 | 0xFFFFFF, nullptr, picture, whole), D3D_OK);
    effect->effect->EndPass();
    effect->effect->End();
    // The pass was ended on the inner effect, which leaves this pointer set. Left so, the next
    // Begin would try to end an effect that has already ended.
    ActiveEffect = nullptr;
    const auto pixels = ReadBackBuffer();
    if (c.hiddenTo > 0) {
      EXPECT_TRUE(AreaIs(pixels, 0, 0, c.hiddenTo, kHeight, kBlack));
    }
    if (c.shownFrom < int(kWidth)) {
      EXPECT_TRUE(AreaIs(pixels, c.shownFrom, 0, kWidth, kHeight, kWhite));
    }
  }
  // A bound texture is referenced by the device, so the rule is unbound before its release.
  device_->SetTexture(1, nullptr);
  rule->Release();
  picture->Release();
  effect->Release();
}

TEST_F(MediaDevice, OneActiveEffectAndEffectsFoundByPath) {
  D3DEffect* a = nullptr;
  D3DEffect* b = nullptr;
  ASSERT_EQ(D3D_LoadEffect(&a, TransitionPath().c_str()), D3D_OK);
  ASSERT_EQ(D3D_LoadEffect(&b, TransitionPath().c_str()), D3D_OK);
  std::string upper = TransitionPath();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(D3D_FindEffect(upper.c_str()), a);
  // Unlike textures, a second load of the same path makes a record of its own, so the count stays
  // 1. Finding returns the earlier record and adds no reference.
  EXPECT_EQ(a->count, 1);

  ASSERT_EQ(a->Begin(), D3D_OK);
  ASSERT_EQ(b->Begin(), D3D_OK);  // ends a
  EXPECT_EQ(ActiveEffect, b);
  // Begun on the inner effect, which leaves ActiveEffect at b. An effect still between Begin and
  // End would refuse this.
  EXPECT_EQ(a->effect->Begin(nullptr, 0), D3D_OK) << "a was ended, so it begins again";
  a->effect->End();
  b->Release();  // the active one: ended and forgotten
  EXPECT_EQ(ActiveEffect, nullptr);
  a->Release();
  EXPECT_TRUE(EffectList().empty());
}

TEST_F(MediaDevice, EffectFilesThatAreMissingOrBrokenLeaveNoRecord) {
  D3DEffect* effect = nullptr;
  EXPECT_EQ(D3D_LoadEffect(&effect, "Z:\\nowhere\\missing.fx"), E_FAIL);
  EXPECT_EQ(effect, nullptr);
  const std::string disk = std::string(std::getenv("TMPDIR")) + "/broken.fx";
  // Only the fragment's body is nonsense; the lines around it give the file an effect's usual
  // frame.
  std::ofstream(disk) << "effect 1\ntechnique t\npass p\nfragment\nthis is not a shader\nend\n";
  // Any failure code will do here, while the missing file must give E_FAIL.
  EXPECT_TRUE(FAILED(D3D_LoadEffect(&effect, platform::ToGamePath(disk).c_str())));
  EXPECT_EQ(effect, nullptr);
  EXPECT_TRUE(EffectList().empty());
}

}  // namespace
