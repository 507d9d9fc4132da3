// The sample's frame pictures on the headless device: a menu sized to its text and an older window
// fitted to its rows both keep a band of page between their content and the frame's dark line, so
// that a row as wide as its box never touches the frame; a scrolled window's arrows stand clear of
// its rows. A menu's page is opaque.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "menu2/ui_frame_images.h"
#include "menu2/ui_window.h"
#include "menu_widget_fixture.h"
#include "platform/fs/paths.h"

namespace {

constexpr D3DCOLOR kWhite = 0xFFFFFFFF, kRow = 0xFF2040C0;
constexpr int kLeastPage = 8;  // pixels of page between the frame's line and the content

class SampleFrameTest : public menu_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    const std::filesystem::path sample(CORVALIS_SAMPLE_DATA);
    for (const char* name : {"frame0.png", "frame1.png", "frame2.png", "frame3.png", "frame4.png"})
      CopySample(sample / "bmp" / name, "bmp\\" + std::string(name));
    CopySample(sample / "data" / "mainFrame.dat", "data\\mainFrame.dat");
  }
  void CopySample(const std::filesystem::path& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    ASSERT_TRUE(in) << from;
    WriteFile(platform::GetProgramFolder() + to,
              {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
  // The frame's line is the only dark thing on the white ground.
  bool Dark(int x, int y) const {
    const D3DCOLOR p = Pixel(x, y);
    return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 100;
  }
  // Pixels from the content's edge at `edge` outward (step -1 left, +1 right) to the frame's line.
  int PageBeside(int edge, int y, int step) const {
    int x = edge;
    while (x > 0 && x < static_cast<int>(ui_test::kWidth) - 1 && !Dark(x, y)) x += step;
    return step < 0 ? edge - x : x - edge;
  }
};

TEST_F(SampleFrameTest, AMenuRowAsWideAsItsBoxKeepsPageOnEitherSide) {
  // The message box's way: the menu takes the width and height of its one row.
  menu2::CMenu2& menu = Make({200, 100}, {menu2::kUnset, menu2::kUnset}, 1);
  menu.callbacks.itemDraw = [this](const menu2::CMenu2&, const menu2::CMenu2Item::SDrawParam& p) {
    Fill(p.x, p.y, p.x + p.width, p.y + p.height, kRow);
  };
  DrawTree(kWhite);
  SaveArtefact("sample_frame_menu.png");
  const int left = static_cast<int>(menu.x), right = static_cast<int>(menu.x + menu.size.x);
  const int middle = static_cast<int>(menu.y + menu.size.y / 2);
  ASSERT_TRUE(Near(Pixel(left, middle), kRow)) << "the row fills the box";
  EXPECT_GE(PageBeside(left - 1, middle, -1), kLeastPage);
  EXPECT_GE(PageBeside(right, middle, 1), kLeastPage);
}

// A menu opened over another is drawn only where that one is not: whatever shows through the
// upper menu's page is the screen under both, such as the scene the menu layer dims.
TEST_F(SampleFrameTest, AMenusPageHidesWhatLiesBeneathIt) {
  const menu2::CMenu2& menu = Make({200, 100}, {160, 80}, 0);
  const int x = static_cast<int>(menu.x + menu.size.x / 2);
  const int y = static_cast<int>(menu.y + menu.size.y / 2);
  DrawTree(kWhite);
  const D3DCOLOR overWhite = Pixel(x, y);
  DrawTree(0xFF000000);
  EXPECT_EQ(Pixel(x, y), overWhite) << "the ground shows through the page";
}

TEST_F(SampleFrameTest, AnOlderWindowFittedToItsRowsKeepsPageOnEitherSide) {
  LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  UiWindow* window = MakeWindow(200, 100, 0, 1);  // the notice's way: fitted to its text
  DrawPass(kWhite);
  SaveArtefact("sample_frame_window.png");
  const RECT content = window->contentRect;
  const int middle = static_cast<int>((content.top + content.bottom) / 2);
  EXPECT_GE(PageBeside(content.left - 1, middle, -1), kLeastPage);
  EXPECT_GE(PageBeside(content.right, middle, 1), kLeastPage);
}

TEST_F(SampleFrameTest, AScrolledWindowsArrowsStandClearOfItsRows) {
  LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  UiWindow* window = MakeWindow(200, 100, 0, 12);
  window->requestedHeight = 72;  // three of the twelve rows shown
  UiWindow_Layout(window);
  UiWindow_SetFocus(window);
  window->selection = 5;
  window->scrollOffset = 2 * window->lineHeight;
  DrawPass(kWhite);
  SaveArtefact("sample_frame_arrows.png");
  const RECT &up = window->arrowUpRect, &down = window->arrowDownRect;
  const RECT& content = window->contentRect;
  ASSERT_LT(up.top, up.bottom) << "rows above to show";
  ASSERT_LT(down.top, down.bottom) << "rows below to show";
  EXPECT_LE(up.bottom, content.top) << "the up arrow over the first row shown";
  EXPECT_GE(down.top, content.bottom) << "the down arrow over the last row shown";
}

}  // namespace
