// Older windows: rows measured with the window font (spans left out, multi-line rows raising the
// pitch), a row kept with its index when no font can be made, the placement on the screen, and the
// selection stepping over disabled rows with and without wrapping.
#include "menu2/ui_window.h"

#include <stdexcept>

#include "media/fonts/d3d_font.h"
#include "platform/text/cp932.h"
#include "ui_layer_fixture.h"

namespace {

using UiWindowTest = ui_test::UiLayerTest;

UiItem Row(const std::string& text, uint32_t flags = 0) {
  UiItem item;
  item.text = text;
  item.flags = flags;
  return item;
}

TEST_F(UiWindowTest, RowsAreMeasuredWithoutSpansAndTwoLineRowsRaiseThePitch) {
  UiWindow* window = MakeWindow(kUiCentred, kUiCentred, 0, 0);
  ASSERT_NE(window, nullptr);
  // The bold 20-pixel gothic: 21 pixels a double-byte character, half that a single byte.
  EXPECT_EQ(UiWindow_AddItem(Row("[FFFF0000]ab[]" + Utf8ToCp932("漢")), window), 0);
  EXPECT_EQ(window->items[0]->rect.right, 42);
  int32_t drawnWidth = 0, drawnHeight = 0;
  ASSERT_NE(window->font, nullptr);
  window->font->GetTextExtent(window->items[0]->text.c_str(), &drawnWidth, &drawnHeight);
  EXPECT_EQ(drawnWidth, 42) << "measured as it is drawn";
  EXPECT_EQ(window->lineHeight, 24);

  EXPECT_EQ(UiWindow_AddItem(Row("one\ntwo"), window), 1);
  EXPECT_EQ(window->lineHeight, 56) << "(2 + 0.8) x 20";
  EXPECT_EQ(window->linesPerRow, 2);
  EXPECT_EQ(window->items[1]->rect.bottom, 56);
  EXPECT_EQ(window->contentHeight, 24 + 56);
  EXPECT_EQ(window->contentWidth, 63) << "the lines run together";
}

TEST_F(UiWindowTest, ARowWithoutAFontIsKeptWithItsIndex) {
  UiWindow* window = MakeWindow(10, 10, 0, 1);
  window->fontDescription.lfHeight = 5000;  // beyond any face
  EXPECT_EQ(UiWindow_AddItem(Row("lost?"), window), 1);
  EXPECT_EQ(UiWindow_GetItem(1, window)->text, "lost?");
  EXPECT_THROW(UiWindow_GetItem(2, window), std::out_of_range);
}

TEST_F(UiWindowTest, WindowsAreCentredAndKeptOnTheScreen) {
  UiWindow* centred = MakeWindow(kUiCentred, kUiCentred, 0, 2);
  const int32_t width = centred->Width(), height = centred->Height();
  EXPECT_EQ(centred->contentRect.left, static_cast<LONG>(ui_test::kWidth - width) / 2);
  EXPECT_EQ(centred->contentRect.top, static_cast<LONG>(ui_test::kHeight - height) / 2);

  UiWindow* pushed = MakeWindow(ui_test::kWidth - 5, -30, 0, 2);
  EXPECT_EQ(pushed->contentRect.right, static_cast<LONG>(ui_test::kWidth));
  EXPECT_EQ(pushed->contentRect.top, 0);
}

TEST_F(UiWindowTest, TheFirstWindowReadsTheFrameMeasuresForTheMargins) {
  for (int i = 1; i <= 3; ++i)
    WritePicture("frame" + std::to_string(i) + ".png", 16, 16,
                 [](uint32_t, uint32_t) { return D3DCOLOR{0xFFFFFFFF}; });
  WritePicture("frame0.png", 8, 8, [](uint32_t, uint32_t) { return D3DCOLOR{0xFFFFFFFF}; });
  LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  std::vector<uint8_t> measures(48, 0);
  measures[0] = 5;  // horizontal
  measures[4] = 6;  // vertical
  WriteFile(platform::GetProgramFolder() + "data\\mainFrame.dat", measures);
  UiWindow* window = MakeWindow(40, 40, 0, 1);
  EXPECT_EQ(window->marginLeft, 5);
  EXPECT_EQ(window->marginRight, 5);
  EXPECT_EQ(window->marginTop, 6);
  EXPECT_EQ(window->marginBottom, 6);
  EXPECT_EQ(window->outerRect.left, window->contentRect.left - 5);

  // Without the file the images' halves give the margins.
  TheUiFrameMetrics = UiFrameMetrics{};
  UiWindow_Layout(window);
  EXPECT_EQ(window->marginLeft, 8);
}

TEST_F(UiWindowTest, UpWrapsPastADisabledRowOnlyInAWrappingWindow) {
  for (uint32_t wraps : {kUiWindowWraps, 0u}) {
    heard_.clear();
    UiWindow* window = MakeWindow(10, 10, wraps, 0);
    UiWindow_AddItem(Row("0", kUiItemDisabled), window);
    UiWindow_AddItem(Row("1"), window);
    UiWindow_AddItem(Row("2"), window);
    window->selection = 1;
    EXPECT_TRUE(UiWindow_MoveSelection(window, -1));
    if (wraps != 0) {
      EXPECT_EQ(window->selection, 2);
      EXPECT_EQ(MessagesHeard(kUiMessageSelectionChanged), std::vector<int32_t>{2});
    } else {
      EXPECT_EQ(window->selection, 1);
      EXPECT_TRUE(MessagesHeard(kUiMessageSelectionChanged).empty());
    }
    UiWindow_Delete(window);
  }
  UiWindow* disabled = MakeWindow(10, 10, kUiWindowDisabled, 2);
  EXPECT_FALSE(UiWindow_MoveSelection(disabled, 1));
}

TEST_F(UiWindowTest, FocusMessagesAndTheHeirOfADestroyedFocus) {
  UiWindow* first = MakeWindow(10, 10, 0, 2);
  UiWindow* second = MakeWindow(100, 10, 0, 2);
  UiWindow_SetFocus(first);
  heard_.clear();
  answers_[kUiMessageFocusLost] = 1;  // the old one keeps its highlight news to itself
  UiWindow_SetFocus(second);
  ASSERT_EQ(heard_.size(), 3u);
  EXPECT_EQ(heard_[0].message, kUiMessageFocusLost);
  EXPECT_EQ(heard_[0].parameter, reinterpret_cast<intptr_t>(second));
  EXPECT_EQ(heard_[1].message, kUiMessageFocusGained);
  EXPECT_EQ(heard_[2].message, kUiMessageSelectionChanged);

  UiWindow_Delete(second);
  EXPECT_EQ(UiWindow_GetFocused(), first);
  EXPECT_FALSE(UiWindow_SetFocusIfAlive(second));
}

}  // namespace
