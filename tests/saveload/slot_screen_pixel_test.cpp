// What the player sees of a page on the headless device: the saves' thumbnails, their texts, the
// "New" tag of the newest one, a grey cell's dimmed thumbnail and the marks of held slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/path_table.h"
#include "media/fonts/d3d_font.h"
#include "menu2/draw_menus.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"
#include "tests/saveload/slot_screen_fixture.h"

namespace slot_screen_test {
namespace {

constexpr uint32_t kRed = 0xE02020, kGreen = 0x20E020;

class SlotScreenPixels : public SlotScreenOnDevice {
 protected:
  // The cell's rectangle on screen.
  menu2::CellRect CellOf(int32_t slot) {
    return menu->show_page(slot / 10)->GetCellRect({slot % 10 / 5, slot % 5});
  }
  // Reads the back buffer that the pixel queries below look at.
  void Look() { picture_ = headless_device::ReadBackBuffer(device_); }
  // The pixel at (dx, dy) inside the slot's cell.
  D3DCOLOR CellPixel(int32_t slot, float dx, float dy) {
    const menu2::CellRect rect = CellOf(slot);
    const auto x = static_cast<size_t>(rect.left + dx), y = static_cast<size_t>(rect.top + dy);
    return picture_[y * kWidth + x];
  }
  // The middle of the slot's thumbnail.
  D3DCOLOR ThumbnailPixel(int32_t slot) {
    const auto& g = menu->geometry;
    return CellPixel(slot, g.thumbnail_x + g.thumbnail_width / 2,
                     g.thumbnail_y + g.thumbnail_height / 2);
  }
  // How many pixels of the area inside the slot's cell pass the test.
  template <typename Test>
  int Count(int32_t slot, float left, float top, float right, float bottom, Test test) {
    int count = 0;
    for (float y = top; y < bottom; ++y)
      for (float x = left; x < right; ++x) count += test(CellPixel(slot, x, y)) ? 1 : 0;
    return count;
  }
  int LitPixels(int32_t slot, float left, float top, float right, float bottom) {
    return Count(slot, left, top, right, bottom, [](D3DCOLOR c) { return (c & 0xFFFFFF) != 0; });
  }
  void Save(const char* name) {
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, name);
  }

  std::vector<D3DCOLOR> picture_;
};

uint32_t Channel(D3DCOLOR colour, int shift) { return colour >> shift & 0xFF; }

// The tag text's pale yellow, told apart from the date's brown.
bool PaleYellow(D3DCOLOR colour) {
  return Channel(colour, 16) > 0xC0 && Channel(colour, 8) > 0xC0 && Channel(colour, 0) < 0xB0;
}

TEST_F(SlotScreenPixels, APageWithTwoSavesShowsTheirThumbnailsTextsAndTheNewTag) {
  WriteSaves({{1, "first", 1700000000, "in the tower", kRed},
              {2, "second", 1700000100, "by the sea", kGreen}});
  Open(kSlotMenuLoad);
  Frames(2);
  Save("slot_screen_two_saves.png");
  Look();

  const D3DCOLOR red = ThumbnailPixel(1), green = ThumbnailPixel(2), empty = ThumbnailPixel(3);
  EXPECT_GT(Channel(red, 16), 0xC0u);
  EXPECT_LT(Channel(red, 8), 0x40u);
  EXPECT_GT(Channel(green, 8), 0xC0u);
  EXPECT_LT(Channel(green, 16), 0x40u);
  EXPECT_EQ(empty & 0xFFFFFF, 0u);  // no empty-thumbnail picture in the test's data

  const auto& g = menu->geometry;
  const float text_left = g.text_indent + g.margin, text_top = g.cell_height / 2 - 12;
  EXPECT_GT(LitPixels(1, text_left, text_top, text_left + 80, text_top + 24), 20);
  EXPECT_EQ(LitPixels(3, text_left, text_top, text_left + 80, text_top + 24), 0);
  // The tag text stands at the bottom left of the newest save's cell only.
  const float tag_top = g.cell_height - g.margin - g.text_font, tag_bottom = tag_top + g.text_font;
  EXPECT_GT(Count(2, g.margin, tag_top, g.margin + 30, tag_bottom, PaleYellow), 10);
  EXPECT_EQ(Count(1, g.margin, tag_top, g.margin + 30, tag_bottom, PaleYellow), 0);
}

// The number's font may be wider than the label's indent leaves room for: the label then starts
// where the number ends, never under it.
TEST_F(SlotScreenPixels, ALabelStartsPastItsNumber) {
  WriteSaves({{1, "first"}});
  Open(kSlotMenuLoad);
  for (const auto& cell : menu->cells) {
    int32_t width = 0, height = 0;
    menu->run_fonts[kRunNumber]->GetTextExtent(cell.runs[kRunNumber].text.c_str(), &width, &height);
    EXPECT_GE(cell.runs[kRunLabel].x, cell.runs[kRunNumber].x + static_cast<float>(width))
        << cell.slot;
    EXPECT_GE(cell.runs[kRunLabel].x, menu->geometry.label_indent + menu->geometry.margin)
        << cell.slot;
  }
}

TEST_F(SlotScreenPixels, TheNewestSavesTagPictureStandsAtTheCellsBottomLeftInPlaceOfItsText) {
  WriteSaves({{4, "only", 1700000000, "", 0x000000}});
  Open(kSlotMenuLoad);
  const std::string picture = (saveFolder_ / "tag.bmp").string();
  save_test::WriteDisk(picture, SolidThumbnail(0xFF00FF));  // 256 x 144
  menu->new_image = menu2::LoadUiImageShared(platform::ToGamePath(picture).c_str());
  ASSERT_NE(menu->new_image, nullptr);
  menu->rebuild_page(true);
  Frames(2);
  Look();
  const auto cell = std::find_if(menu->cells.rbegin(), menu->cells.rend(),
                                 [](const auto& record) { return record.slot == 4; });
  ASSERT_NE(cell, menu->cells.rend());
  EXPECT_EQ(cell->tag_image, menu->new_image);
  EXPECT_TRUE(cell->runs[kRunTag].text.empty());
  const auto& g = menu->geometry;
  const D3DCOLOR tag = CellPixel(4, g.tag_x + 10, g.tag_y - 10);
  EXPECT_GT(Channel(tag, 16), 0xC0u);
  EXPECT_LT(Channel(tag, 8), 0x40u);
  EXPECT_GT(Channel(tag, 0), 0xC0u);
}

// The rows of a picture file that hold any ink, first and one past the last, of its height; all 0
// when the file cannot be read.
struct inked_rows_t {
  uint32_t first = 0, end = 0, height = 0;
};
inked_rows_t InkedRows(const std::filesystem::path& file) {
  DecodedImage image;
  if (!DecodeImageFile(save_test::ReadDisk(file.string()), &image)) return {};
  inked_rows_t rows{image.height(), 0, image.height()};
  for (uint32_t y = 0; y < image.height(); ++y)
    for (uint32_t x = 0; x < image.width(); ++x)
      if (image.pixels[(static_cast<size_t>(y) * image.width() + x) * 4 + 3] != 0) {
        rows.first = std::min(rows.first, y);
        rows.end = y + 1;
      }
  return rows;
}

// The sample's tag pictures, their bottom-left corner at the cell's, stand in the room between a
// save's thumbnail text and its date: their ink covers neither line.
TEST_F(SlotScreenPixels, TheSamplesTagPicturesStandBetweenTheThumbnailTextAndTheDate) {
  WriteSaves({{1, "first", 1700000000, "in the tower", kRed}});
  Open(kSlotMenuLoad);
  const auto cell = std::find_if(menu->cells.rbegin(), menu->cells.rend(),
                                 [](const auto& record) { return record.slot == 1; });
  ASSERT_NE(cell, menu->cells.rend());
  int32_t width = 0, text_height = 0;
  menu->run_fonts[kRunThumbnailText]->GetTextExtent(cell->runs[kRunThumbnailText].text.c_str(),
                                                    &width, &text_height);
  const float text_bottom = cell->runs[kRunThumbnailText].y + static_cast<float>(text_height);
  const float date_top = cell->runs[kRunDate].y;
  const auto& g = menu->geometry;
  for (const char* name : {"new.png", "quick.png"}) {
    const std::filesystem::path file = std::filesystem::path(CORVALIS_SAMPLE_PICTURES) / name;
    const inked_rows_t rows = InkedRows(file);
    ASSERT_LT(rows.first, rows.end) << name;
    const float top = g.tag_y - static_cast<float>((rows.height - rows.first) * g.scale);
    const float bottom = g.tag_y - static_cast<float>((rows.height - rows.end) * g.scale);
    EXPECT_GE(top, text_bottom) << name << " covers the thumbnail text";
    EXPECT_LE(bottom, date_top) << name << " covers the date";
  }
}

TEST_F(SlotScreenPixels, AGreyCellWithASaveShowsItsThumbnailDimmedAndNoOutlines) {
  WriteSaves({{1, "first", 1700000000, "ABCDEFGH", 0xFFFFFF},
              {2, "second", 1700000000, "ABCDEFGH", 0xFFFFFF}});
  Open(kSlotMenuLoad, [](int32_t slot, const SaveSlotInfo&) { return slot != 1; });
  Frames(2);
  // Drawn once more over blue, where the translucent black outlines show as dark blue.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  device_->BeginScene();
  menu2::DrawMenus(menu2::GetMenuRoot());
  device_->EndScene();
  Save("slot_screen_grey_cell.png");
  Look();
  const D3DCOLOR dimmed = ThumbnailPixel(1), bright = ThumbnailPixel(2);
  for (const int shift : {0, 8, 16}) {
    EXPECT_NEAR(Channel(dimmed, shift), 102u, 3u);
    EXPECT_EQ(Channel(bright, shift), 0xFFu);
  }
  const auto& g = menu->geometry;
  const auto outline = [](D3DCOLOR c) {
    return Channel(c, 16) < 0x20 && Channel(c, 8) < 0x20 && Channel(c, 0) >= 0x60 &&
           Channel(c, 0) < 0xA0;
  };
  const float left = g.text_indent + g.margin - 2, top = g.cell_height / 2 - 14;
  EXPECT_EQ(Count(1, left, top, left + 100, top + 28, outline), 0);
  EXPECT_GT(Count(2, left, top, left + 100, top + 28, outline), 20);
}

TEST_F(SlotScreenPixels, TheHeldSlotsAreMarkedRedAndYellowGreen) {
  Open(kSlotMenuLoad);
  menu->target_slot = 3;
  menu->source_slot = 4;
  Frames(2);
  Look();
  // Alpha 0x64 over black: red at 100 of 255.
  const D3DCOLOR target = CellPixel(3, 40, 40), source = CellPixel(4, 40, 40);
  EXPECT_NEAR(Channel(target, 16), 0x64u, 3u);
  EXPECT_EQ(Channel(target, 8), 0u);
  EXPECT_GT(Channel(source, 8), Channel(source, 16));
  EXPECT_GT(Channel(source, 16), 0u);
  EXPECT_EQ(CellPixel(5, 40, 40) & 0xFFFFFF, 0u);
}

TEST_F(SlotScreenPixels, AThumbnailTextWiderThanItsRoomIsCutWithoutEllipsis) {
  const std::string kana = SjisText("ながいながいものがたりのはじまりはじまり");
  WriteSaves({{1, "long", 1700000000, kana}});
  Open(kSlotMenuLoad);
  const auto& font = menu->run_fonts[kRunThumbnailText];
  ASSERT_NE(font, nullptr);
  const auto width = [&font](const std::string& text) {
    int32_t w = 0, h = 0;
    font->GetTextExtent(text.c_str(), &w, &h);
    return w;
  };
  ASSERT_GT(width(kana), 202);
  const std::string& cut = menu->cells[1].runs[kRunThumbnailText].text;
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.size() % 2, 0u);  // whole double-byte characters
  EXPECT_EQ(kana.compare(0, cut.size(), cut), 0);
  EXPECT_LE(width(cut), 202);
  EXPECT_GT(width(kana.substr(0, cut.size() + 2)), 202);
}

TEST_F(SlotScreenPixels, TheLayerDecodesTheScreensPicturesOnceWhileItStands) {
  const std::string disk = platform::ToDiskPath(BuildPath(PathKey::kBitmap, "new"));
  const std::vector<uint8_t> bgra(4 * 4 * 4, 0xFF);
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodeImageFile(D3DXIFF_PNG, bgra.data(), 4, 4, 16, true, &png));
  std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
  save_test::WriteDisk(disk, png);
  std::shared_ptr<toplevel_t> layer = get_menu_layer();  // as the system menu holds it

  Open(kSlotMenuLoad);
  const std::weak_ptr<D3DTexture> first = menu->new_image;
  ASSERT_FALSE(first.expired());
  menu->close(true);
  Open(kSlotMenuSave);  // the mode tabs' other kind, in place of the first screen
  EXPECT_EQ(menu->new_image, first.lock());

  menu->close(true);
  menu.reset();
  layer.reset();
  std::filesystem::remove(disk);
  EXPECT_TRUE(first.expired());  // the layer ended, and its pictures with it
}

TEST_F(SlotScreenPixels, TheCaptionCentresOnTheScreenUnderALetterbox) {
  const RECT kept = LetterboxRect;
  LetterboxRect = RECT{100, 0, 924, 576};  // the canvas moved right; the screen stays 1024 wide
  Open(kSlotMenuLoad);
  LetterboxRect = kept;
  menu->caption = "IIIIIIIIIIIIIIIIIIII";
  Frames(2);
  Look();
  const auto caption_row = static_cast<size_t>(menu->geometry.caption_top + 8);
  long left = -1, right = -1;
  for (long x = 0; x < static_cast<long>(kWidth); ++x) {
    const D3DCOLOR c = picture_[caption_row * kWidth + static_cast<size_t>(x)];
    if (Channel(c, 0) > 0xC0 && Channel(c, 8) > 0xC0) {
      if (left < 0) left = x;
      right = x;
    }
  }
  ASSERT_GE(left, 0);
  EXPECT_NEAR((left + right) / 2.0, 1024 * 0.55, 3.0);
  EXPECT_EQ(menu->geometry.frame_x, 204 + 100);
}

}  // namespace
}  // namespace slot_screen_test
