// A book of five tabs on the headless device, drawn in the frame loop's order: the dialog, then the
// widget pass that draws its shown page. The tabs stand above the book's top edge in their row with
// the gap before the fourth, the shown page's tab in its current picture, and the book's picture
// over the tabs' lower edge. Read back from the back buffer and kept as a picture.
#include <gtest/gtest.h>

#include <vector>

#include "menu2/draw_menus.h"
#include "menu2/ui_pointer.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/modes/test_book.h"

namespace book_test {
namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 576;
constexpr D3DCOLOR kClearColour = 0xffffffff;

// The pointer rests over the fourth tab.
constexpr POINT kPointer{585 + 48, 250};

class BookPixels : public BookDevice {
 protected:
  void SetUp() override {
    width_ = kWidth;
    height_ = kHeight;
    BookDevice::SetUp();
    saved_pointer_ = UiPointer;
    UiPointer.position = [](POINT* out) {
      *out = kPointer;
      return true;
    };
  }
  void TearDown() override {
    UiPointer = saved_pointer_;
    BookDevice::TearDown();
  }
  D3DCOLOR Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * kWidth + x]; }

  std::vector<D3DCOLOR> pixels_;

 private:
  UiPointerAccess saved_pointer_{};
};

TEST_F(BookPixels, TabsStandAboveTheBookWithTheShownOneCurrentAndTheHoveredOneRaised) {
  auto* book = new test_book_t({100.0f, 0.0f});
  for (int32_t tab = 1; tab <= 5; ++tab) book->add_page(0, tab);
  book->layout_tabs({});
  ASSERT_TRUE(book->select_group_page({0, 3}));
  book->Update(1.0 / 60);

  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColour, 1.0f, 0);
  book->Draw();
  menu2::DrawMenus(menu2::GetMenuRoot());
  device_->EndScene();
  pixels_ = ReadBackBuffer();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "book_tabs.png");

  // The book stands on the bottom edge from y 276, its left edge at 100.
  EXPECT_EQ(Pixel(500, 400), kBookColour);
  EXPECT_EQ(Pixel(101, 277), kBookColour);
  EXPECT_EQ(Pixel(98, 400), kClearColour);
  EXPECT_EQ(Pixel(560, 274), kClearColour);  // between the third and fourth tab
  EXPECT_EQ(Pixel(560, 276), kBookColour);
  // Each tab's middle above the book; the lower 8 units of every tab lie under the book. The
  // hovered fourth tab stands 10 units higher: from 226 to 274, clear of the book's edge.
  const int lefts[] = {200, 315, 430, 585, 700};
  for (int n = 0; n < 5; ++n) {
    const int middle = lefts[n] + 48;
    const int rise = n == 3 ? 10 : 0;
    EXPECT_EQ(Pixel(middle, 250), n == 2 ? kCurrentColour : kTabColour) << n;
    EXPECT_EQ(Pixel(middle, 280), kBookColour) << n;
    EXPECT_EQ(Pixel(middle, 234 - rise), kClearColour) << n;
    EXPECT_EQ(Pixel(middle, 237 - rise), Pixel(middle, 250)) << n;
    EXPECT_EQ(Pixel(lefts[n] + 1, 240), Pixel(middle, 250)) << n;
    EXPECT_EQ(Pixel(lefts[n] - 2, 240), kClearColour) << n;
  }
  EXPECT_EQ(Pixel(kPointer.x, 275), kClearColour);
  book->close(0);
}

}  // namespace
}  // namespace book_test
