// A dialog's frame on the headless device, in the frame loop's order: the dialog draws over a white
// screen under a fade at level 0.5, then the widget pass draws its phase, which shows an outlined
// title and a wrapped Japanese description. Read back from the back buffer and kept as a picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/player/user.h"
#include "menu2/draw_menus.h"
#include "menu2/shared_font.h"
#include "modes/dialog.h"
#include "modes/dialog_text.h"
#include "modes/wrapped_text.h"
#include "platform/text/sjis_text.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/modes/dialog_device.h"

namespace {

using namespace orvane::usual;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 160;
constexpr D3DCOLOR kRed = 0xffff0000;
constexpr wrap_box_t kDescription{20, 60, 220};

const char* Description() {
  return SjisText("古い地図に記された「北の祠」へ向かい、封じられた護符を持ち帰ってほしい。");
}

class text_dialog_t : public dialog_t {
 public:
  explicit text_dialog_t(SharedFont font)
      : dialog_t(MENUTYPE_QuestResult, "text", 20), font_(font) {
    push_group(std::make_shared<drawable_phase_t>(this));
  }
  void draw_phase(drawable_phase_t&) override {
    draw_text_outlined(SjisText("依頼書"), *font_, 20, 16, kOpaqueBlack, kRed);
    draw_wrapped_text(Description(), *font_, kDescription);
  }

 private:
  SharedFont font_;
};

class DialogPixels : public modes_test::DialogDevice {
 protected:
  void SetUp() override {
    width_ = kWidth;
    height_ = kHeight;
    DialogDevice::SetUp();
  }

  D3DCOLOR Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * kWidth + x]; }
  static int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xff); }

  std::vector<D3DCOLOR> pixels_;
};

TEST_F(DialogPixels, PhaseTextOverADialogFadedToHalf) {
  const SharedFont font = GetSharedFont(20, kInterfaceFaceGothic, false);
  ASSERT_TRUE(font);
  auto* dialog = new text_dialog_t(font);
  orvane::system::fade_tween_t& fade =
      dialog->fade.tween(orvane::system::fade_layer_t::kFirstFadeId);
  fade.level_index = 0;  // the quad drawn last, over everything the dialog drew
  fade.from = fade.to = fade.current = 0.5f;
  fade.keep = true;
  dialog->Update(1.0 / 60);
  ASSERT_EQ(dialog->fade.mode, orvane::system::fade_drawn_last);

  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0);
  dialog->Draw();
  menu2::DrawMenus(menu2::GetMenuRoot());
  device_->EndScene();
  pixels_ = ReadBackBuffer();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "dialog_text.png");

  // The white screen, darkened to half by the fade, where no text lies.
  const D3DCOLOR backdrop = Pixel(300, 150);
  for (int shift : {0, 8, 16}) EXPECT_NEAR(Channel(backdrop, shift), 128, 6);

  // The title: black strokes inside a red outline.
  int red = 0, black = 0;
  for (int y = 10; y < 45; ++y) {
    for (int x = 14; x < 100; ++x) {
      const D3DCOLOR c = Pixel(x, y);
      if (Channel(c, 16) > 200 && Channel(c, 8) < 50 && Channel(c, 0) < 50) ++red;
      if (Channel(c, 16) < 50 && Channel(c, 8) < 50 && Channel(c, 0) < 50) ++black;
    }
  }
  EXPECT_GT(red, 40);
  EXPECT_GT(black, 20);

  // The description: ink on every line the wrap gives, from the box's left edge, and none past
  // its right edge but for punctuation allowed to hang.
  const auto lines = wrap_text(Description(), kDescription, *font);
  ASSERT_GE(lines.size(), 3u);
  int32_t line_height = lines[1].y - lines[0].y;
  for (const wrapped_line_t& line : lines) {
    int ink = 0;
    for (int y = line.y; y < line.y + line_height && y < static_cast<int>(kHeight); ++y) {
      for (int x = kDescription.left; x < kDescription.right + 20; ++x)
        ink += Channel(Pixel(x, y), 8) < 60 ? 1 : 0;
    }
    EXPECT_GT(ink, 30) << "line at " << line.y;
  }
  for (int y = kDescription.top; y < static_cast<int>(kHeight); ++y) {
    for (int x = kDescription.right + 20; x < static_cast<int>(kWidth); ++x)
      ASSERT_GT(Channel(Pixel(x, y), 8), 100) << x << "," << y;
  }
}

}  // namespace
