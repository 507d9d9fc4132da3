// "MSG" read back: its size and format; a page with a name plate drawn at once puts the masks in
// the upper half and the coloured glyphs in the lower half at the rows of the default layout, and
// the same page revealed glyph by glyph draws the same pixels; the three planes darken and add
// over a known background, also through the scenario's own draw after other states; every glyph
// of the line-breaking tables and the marks comes from the mapped face.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/device/d3d_texture.h"
#include "media/planes/d3d_plane.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "scenario/pictures.h"
#include "scenario/scenario_process.h"
#include "tests/scenario/message_layout_fixture.h"

namespace message_layout_test {
namespace {

constexpr D3DCOLOR kBackground = 0xFF808080;

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

class MessageLayoutPixels : public MessageLayoutFixture {
 protected:
  // "MSG" as colours, row by row, and kept in artefacts/ under `picture`.
  std::vector<Rgb> ReadTarget(const char* picture) {
    D3DTexture* target = MessageRenderTarget();
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(target->texture->GetSurfaceLevel(0, &surface), D3D_OK);
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                   D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device_->GetRenderTargetData(surface, copy), D3D_OK);
    Save(picture, copy);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<Rgb> pixels(static_cast<size_t>(desc.Width) * desc.Height);
    for (uint32_t y = 0; y < desc.Height; ++y) {
      const auto* row = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch;
      for (uint32_t x = 0; x < desc.Width; ++x)
        pixels[y * desc.Width + x] = desc.Format == D3DFMT_R5G6B5
                                         ? FromR5G6B5(reinterpret_cast<const uint16_t*>(row)[x])
                                         : FromArgb(reinterpret_cast<const uint32_t*>(row)[x]);
    }
    copy->UnlockRect();
    copy->Release();
    surface->Release();
    width_ = desc.Width;
    return pixels;
  }

  static Rgb FromR5G6B5(uint16_t p) {
    return {(p >> 11) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
  }
  static Rgb FromArgb(uint32_t p) {
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }

  static void Save(const char* picture, IDirect3DSurface9* surface) {
    const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    D3DXSaveSurfaceToFileA(platform::ToGamePath((folder / picture).string()).c_str(), D3DXIFF_PNG,
                           surface, nullptr, nullptr);
  }

  // The box of pixels brighter than `least` (channel sum) in rows [top, bottom).
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  };
  Box InkBox(const std::vector<Rgb>& pixels, int top, int bottom, int least = 96) const {
    Box box;
    const int w = static_cast<int>(width_);
    for (int y = std::max(0, top); y < bottom && y * w < static_cast<int>(pixels.size()); ++y) {
      for (int x = 0; x < w; ++x) {
        if (pixels[y * w + x].Sum() < least) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
        ++box.count;
      }
    }
    return box;
  }

  // The name plate and a line with a red span, then a ruby group.
  void LayOutPage() {
    LayOut("[FF0000]" + Repeat(kKan, 2) + "[]" + Repeat(kJi, 2) + "\\n{" + std::string(kKan) +
               std::string(kJi) + "/" + std::string(kKanji) + "}",
           std::string(kA) + std::string(kI));
  }
};

TEST_F(MessageLayoutPixels, TheTargetIsFiveSixFiveAndHoldsBothHalves) {
  const D3DTexture* target = MessageRenderTarget();
  EXPECT_EQ(target->format, D3DFMT_R5G6B5);
  EXPECT_EQ(target->name, "MSG");
  EXPECT_EQ(target->width, 1024u);
  EXPECT_GE(target->height, 2u * kHalf);
  const auto planes = MessageTextPlanes();
  EXPECT_EQ(planes[kMsgShadowPlane]->name, "MSG SHADOW");
  EXPECT_EQ(planes[kMsgWordPlane]->destinationBlend, static_cast<uint32_t>(D3DBLEND_ONE));
  EXPECT_EQ(planes[kMsgMaskPlane]->sourceBlend, static_cast<uint32_t>(D3DBLEND_ZERO));
}

TEST_F(MessageLayoutPixels, ADeviceTornDownTakesTheTargetAlong) {
  D3D_DestroyApplication();
  EXPECT_EQ(MessageRenderTarget(), nullptr);
  EXPECT_EQ(MessageTextPlanes()[kMsgWordPlane], nullptr);
  ASSERT_EQ(media_test::CreateTestDevice(1024, 576), D3D_OK);
  device_ = TheD3DApplication->device;
  ASSERT_TRUE(EnsureMessageTarget());
  ASSERT_NE(MessageRenderTarget(), nullptr);
  EXPECT_NE(MessageRenderTarget()->texture, nullptr);
}

TEST_F(MessageLayoutPixels, MasksAboveColouredGlyphsBelowAndTheRevealDrawsTheSame) {
  TheScenarioState.advanceQueued = 1;  // drawn at once
  EnsureMessageTarget();
  LayOutPage();
  const std::vector<Rgb> instant = ReadTarget("message_page_instant.png");

  // The name plate's mask on the name row, the line's a line below; each thickened one pixel up
  // and left and grey.
  const Box name = InkBox(instant, 0, kCell);
  EXPECT_GE(name.left, 182 - 1);
  EXPECT_LE(name.right, 182 + 2 * kCell + 1);
  EXPECT_GT(name.count, 40);
  const Box line = InkBox(instant, kFirstRow - 1, kFirstRow + kCell);
  EXPECT_GE(line.left, kTextX + kCell - 1);
  EXPECT_LE(line.right, kTextX + 5 * kCell + 1);
  EXPECT_GE(line.top, kFirstRow - 1);
  const int w = static_cast<int>(width_);
  int grey = 0;
  for (int y = line.top; y < line.bottom; ++y)
    for (int x = line.left; x < line.right; ++x)
      if (const Rgb p = instant[y * w + x]; p.Sum() > 96)
        grey += std::abs(p.r - p.g) < 8 && std::abs(p.g - p.b) < 8 ? 1 : 0;
  EXPECT_GT(grey, line.count * 9 / 10);
  // Nothing between the two halves.
  EXPECT_EQ(InkBox(instant, kFirstRow + kLineAdvance + kCell, kHalf).count, 0);
  // The ruby over the second line, above its base.
  const Box ruby = InkBox(instant, kFirstRow + kCell, kFirstRow + kLineAdvance - 1);
  EXPECT_GT(ruby.count, 10);
  EXPECT_GE(ruby.left, kTextX + kCell);
  EXPECT_LE(ruby.right, kTextX + 3 * kCell);
  // At 8 pixels the ruby is drawn one bit deep: its mask is all grey or nothing.
  int partial = 0;
  for (int y = ruby.top; y < ruby.bottom; ++y)
    for (int x = ruby.left; x < ruby.right; ++x)
      partial += instant[y * w + x].Sum() > 30 && instant[y * w + x].Sum() < 540 ? 1 : 0;
  EXPECT_EQ(partial, 0);

  // Below: the coloured glyphs, the first two red, the last two white.
  const Box lower = InkBox(instant, kHalf + kFirstRow - 1, kHalf + kFirstRow + kCell);
  EXPECT_GE(lower.left, kTextX + kCell);
  EXPECT_LE(lower.right, kTextX + 5 * kCell);
  int red = 0, white = 0;
  for (int y = lower.top; y < lower.bottom; ++y) {
    for (int x = lower.left; x < lower.right; ++x) {
      const Rgb p = instant[y * w + x];
      if (p.r > 160 && p.g < 40 && p.b < 40) red += x < kTextX + 3 * kCell ? 1 : -1000;
      if (p.r > 160 && p.g > 160 && p.b > 160) white += x >= kTextX + 3 * kCell ? 1 : -1000;
    }
  }
  EXPECT_GT(red, 40);
  EXPECT_GT(white, 40);
  EXPECT_GT(InkBox(instant, kHalf, kHalf + kCell).count, 40);  // the name plate, white

  // The same page revealed glyph by glyph.
  TheScenarioState.advanceQueued = 0;
  ClearMessageTarget();
  TheMessageState = MessageState{};
  LayOutPage();
  TheMessageState.revealClock = 1e9;
  EnsureMessageTarget();
  RevealDueGlyphs();
  const std::vector<Rgb> revealed = ReadTarget("message_page_revealed.png");
  int differing = 0;
  for (size_t i = 0; i < instant.size(); ++i)
    differing += instant[i].Sum() != revealed[i].Sum() ? 1 : 0;
  EXPECT_LE(differing, 8);
}

class MessageLayoutPlanes : public MessageLayoutPixels {
 protected:
  // The back buffer after the three planes were drawn over the background, with the window
  // shown or hidden.
  std::vector<D3DCOLOR> DrawPlanes(bool shown, const char* picture) {
    D3D_SetRenderTarget(nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    TheMessageState.textShown = shown;
    for (D3DPlane* plane : MessageTextPlanes()) {
      plane->Update(0.0);
      plane->Draw(true);
    }
    device_->EndScene();
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    Save(picture, back);
    back->Release();
    return ReadBackBuffer();
  }

  // A line of four glyphs over the background: glyphs darkened then lightened, their masks and
  // shadow dark, and everything away from the line the background.
  static void ExpectTheLineOverTheBackground(const std::vector<D3DCOLOR>& screen) {
    const int row = kTop + kFirstRow;
    int bright = 0, dark = 0, other = 0;
    for (int y = 0; y < 576; ++y) {
      for (int x = 0; x < 1024; ++x) {
        const D3DCOLOR c = screen[y * 1024 + x] & 0xFFFFFF;
        const int level = static_cast<int>(c & 0xFF);
        const bool nearText = y >= row - 2 && y < row + kCell + 3 && x >= kTextX + kCell - 2 &&
                              x < kTextX + 5 * kCell + 3;
        if (!nearText) {
          other += c != (kBackground & 0xFFFFFF) ? 1 : 0;
          continue;
        }
        bright += level >= 0xF0 ? 1 : 0;  // the glyphs: darkened, then white added
        dark += level <= 0x30 ? 1 : 0;    // masks and shadow without a glyph over them
      }
    }
    EXPECT_EQ(other, 0);
    EXPECT_GT(bright, 100);
    EXPECT_GT(dark, 40);
  }
};

TEST_F(MessageLayoutPlanes, DarkenAndAddOverTheBackgroundAndLeaveItWhenHidden) {
  TheScenarioState.advanceQueued = 1;
  LayOut(Repeat(kKan, 4));
  ExpectTheLineOverTheBackground(DrawPlanes(true, "message_planes.png"));

  // A hidden window turns the planes black, which their blends leave unseen.
  int changed = 0;
  for (const D3DCOLOR c : DrawPlanes(false, "message_planes_hidden.png"))
    changed += (c & 0xFFFFFF) != (kBackground & 0xFFFFFF) ? 1 : 0;
  EXPECT_EQ(changed, 0);
}

// The scenario's own draw sets what its page needs, whatever states an earlier drawer left: the
// page over the scene looks as above.
TEST_F(MessageLayoutPlanes, TheScenarioDrawShowsThePageOverTheSceneWhateverStatesCameBefore) {
  TheScenarioState.advanceQueued = 1;
  LayOut(Repeat(kKan, 4));
  TheMessageState.textShown = true;
  ASSERT_EQ(CreateColorLayer(kBackground, "BG", 0, 1024, 576), D3D_OK);
  CScriptProcess process;
  for (D3DPlane* plane : MessageTextPlanes()) plane->Update(0.0);  // as the frame's update does
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  device_->BeginScene();
  EXPECT_EQ(process.Draw(), 1);
  device_->EndScene();
  IDirect3DSurface9* back = nullptr;
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  Save("message_scenario_draw.png", back);
  back->Release();
  ExpectTheLineOverTheBackground(ReadBackBuffer());
  ReleaseScenarioPictures();
}

TEST_F(MessageLayoutPixels, TheBreakingTablesAndTheMarksHaveGlyphs) {
  const std::string marks = Utf8ToCp932(
      "’”′″、。々〉》」』】〕ぁぃぅぇぉっゃゅょゎ゛゜ゝゞァィゥェォッャュョヮヵヶ・ーヽヾ！％），．"
      "：；？］｝‥"
      "‘“〈《「『【〔（［｛▼♪");
  std::vector<std::string> characters;
  for (size_t at = 0; at < marks.size(); at += 2) characters.push_back(marks.substr(at, 2));
  ASSERT_EQ(characters.size(), 54u + 11u + 2u);
  D3DFont* big = nullptr;
  ASSERT_EQ(D3D_CreateFont(&big, MessageFontTemplate(32), 1024, 0), S_OK);
  D3D_SetRenderTarget(nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  device_->SetRenderState(D3DRS_ZENABLE, FALSE);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  for (size_t i = 0; i < characters.size(); ++i)
    big->Draw(characters[i].c_str(), static_cast<int32_t>(i % 24) * 40,
              static_cast<int32_t>(i / 24) * 40, false);
  big->Draw(Utf8ToCp932("　").c_str(), 0, 160, false);
  device_->EndScene();
  const std::vector<D3DCOLOR> screen = ReadBackBuffer();
  const auto lit = [&](int left, int top) {
    int count = 0;
    for (int y = top; y < top + 40; ++y)
      for (int x = left; x < left + 40; ++x) count += (screen[y * 1024 + x] & 0xFF) > 0x60 ? 1 : 0;
    return count;
  };
  for (size_t i = 0; i < characters.size(); ++i) {
    EXPECT_GT(lit(static_cast<int>(i % 24) * 40, static_cast<int>(i / 24) * 40), 2)
        << Cp932ToUtf8(characters[i]);
  }
  EXPECT_EQ(lit(0, 160), 0);  // the ideographic space is blank
  big->Release();
}

}  // namespace
}  // namespace message_layout_test
