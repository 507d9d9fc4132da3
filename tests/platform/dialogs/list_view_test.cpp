// List view messages answered from the control's state, and dialogs that stay hidden until shown
// and hear WM_SIZE when moved to a new size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_controls.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// SizeProc has no access to the fixture, so the sizes go to a static list, which SetUp empties for
// each test.
std::vector<LPARAM>& Sizes() {
  static std::vector<LPARAM> sizes;
  return sizes;
}

INT_PTR SizeProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_SIZE) Sizes().push_back(lParam);
  return FALSE;
}

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForceHeadlessDialogs(true);
    // Emptied before the dialog is made, so a WM_SIZE sent during creation would stay in the list
    // and fail the later check that a move alone sends none.
    Sizes().clear();
    const DialogTemplate shape{
        0, "list", 200, 100, {{ControlKind::ListView, 10, "", 0, 0, 200, 100}}, 0, 0};
    dialog_ = CreateDialogIndirectParamA(nullptr, &shape, nullptr, SizeProc, 0);
    ASSERT_NE(dialog_, nullptr);
    list_ = GetDlgItem(dialog_, 10);
  }
  void TearDown() override { DestroyWindow(dialog_); }

  LRESULT InsertColumn(int index, const char* title, int width) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(title);
    column.cx = width;
    return SendMessageA(list_, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
  }
  LRESULT InsertItem(int index, const char* text, int subItem = 0) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.iSubItem = subItem;
    item.pszText = const_cast<char*>(text);
    // The row travels in the item here, while SetText passes it in wParam and leaves iItem at 0.
    return SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  LRESULT SetText(WPARAM row, int column, const char* text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    return SendMessageA(list_, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  }
  // The state is looked up again on each call, so a check sees the latest changes. It may be used
  // only while the list exists.
  const ControlState& State() const { return *FindControlState(list_); }

  HWND dialog_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(ListViewTest, ColumnsRowsAndCells) {
  EXPECT_EQ(InsertColumn(0, "Name", 120), 0);
  EXPECT_EQ(InsertColumn(5, "Hex", 80), 1) << "beyond the end: appended";
  EXPECT_EQ(InsertItem(0, "b"), 0);
  // The second insertion at 0 pushes "b" down to row 1. Index 9 is then cut to the end and gives
  // 2, so the rows read a, b, c.
  EXPECT_EQ(InsertItem(0, "a"), 0);
  EXPECT_EQ(InsertItem(9, "c"), 2);
  EXPECT_EQ(InsertItem(0, "x", 1), -1) << "an item is inserted with its first cell";
  EXPECT_TRUE(SetText(1, 1, "0000001a"));
  // Null text empties the cell and keeps the row, which is why "c" is gone from the rows below.
  EXPECT_TRUE(SetText(2, 0, nullptr));
  // Each row has a cell for each column, even where none was written.
  EXPECT_EQ(State().rows, (Rows{{"a", ""}, {"b", "0000001a"}, {"", ""}}));

  struct Case {
    WPARAM row;
    // With three rows and two columns, row 3 and column 2 are each one past the end, and -1 lies
    // before the first column.
    int column;
  } refused[] = {{3, 0}, {0, 2}, {0, -1}};
  for (const Case& c : refused) EXPECT_FALSE(SetText(c.row, c.column, "?")) << c.row << c.column;
  // A message without a structure is refused with -1, the same answer as for any other failed
  // insertion.
  EXPECT_EQ(SendMessageA(list_, LVM_INSERTITEMA, 0, 0), -1);
  EXPECT_EQ(SendMessageA(list_, LVM_INSERTCOLUMNA, 0, 0), -1);

  // A column between the others moves the later cells along.
  EXPECT_EQ(InsertColumn(1, "Dec", 40), 1);
  EXPECT_EQ(State().rows[1], (std::vector<std::string>{"b", "", "0000001a"}));
  ASSERT_EQ(State().columns.size(), 3u);
  // "Hex" moves from index 1 to 2 and keeps its width of 80, just as its cell "0000001a" moved
  // along in row "b".
  EXPECT_EQ(State().columns[1].title, "Dec");
  EXPECT_EQ(State().columns[2].width, 80);

  EXPECT_TRUE(SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_TRUE(State().rows.empty());
  EXPECT_EQ(State().columns.size(), 3u) << "the columns stay";
}

TEST_F(ListViewTest, AModelessDialogWithoutVisibleStyleWaitsToBeShown) {
  EXPECT_FALSE(IsWindowVisible(dialog_));
  // ShowWindow returns whether the window was visible before the call, so false is the right
  // answer for a first showing.
  EXPECT_FALSE(ShowWindow(dialog_, SW_SHOWNOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(dialog_));
}

TEST_F(ListViewTest, MovingADialogToANewSizeTellsItOfItsClientSize) {
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(dialog_, &outer));
  RECT client{};
  ASSERT_TRUE(GetClientRect(dialog_, &client));
  // The client rectangle starts at 0, so its right edge is its width and can be compared with the
  // outer width directly.
  EXPECT_GT(outer.right - outer.left, client.right) << "a frame around the client area";
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;

  ASSERT_TRUE(MoveWindow(dialog_, 700, 400, width, height, FALSE));
  EXPECT_TRUE(Sizes().empty()) << "the same size: no WM_SIZE";
  ASSERT_TRUE(GetWindowRect(dialog_, &outer));
  EXPECT_EQ(outer.left, 700);
  EXPECT_EQ(outer.bottom, 400 + height);

  ASSERT_TRUE(MoveWindow(dialog_, 700, 400, width + 50, height + 20, FALSE));
  ASSERT_EQ(Sizes().size(), 1u);
  // The frame keeps its thickness, so 50 more outside means 50 more inside. The client rectangle
  // was read before the move and serves as the old size.
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(Sizes()[0])), client.right + 50);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(Sizes()[0])), client.bottom + 20);

  ASSERT_TRUE(MoveWindow(list_, 0, 0, 30, 40, TRUE));
  RECT control{};
  ASSERT_TRUE(GetWindowRect(list_, &control));
  // The dialog stands at 700, 400, yet the list's rectangle ends at 30, 40: a control's position
  // is reported within its dialog.
  EXPECT_EQ(control.right, 30);
  EXPECT_EQ(control.bottom, 40);
  // A handle that belongs to no window makes the move fail.
  EXPECT_FALSE(MoveWindow(reinterpret_cast<HWND>(0x1234), 0, 0, 1, 1, TRUE));
}

}  // namespace
