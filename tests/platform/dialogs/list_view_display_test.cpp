// A list view on a real display (run under xvfb-run), read back from the toolkit: its columns and
// rows as its messages set them, a dialog shown where it was moved to, and a list that follows its
// dialog when the user makes the window larger. Skipped without a display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/messages.h"
#include "platform/win32/toolkit_pump.h"
#include "platform/win32/window.h"
#include "tests/platform/dialogs/shown_layout.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int kList = 10;

// The toolkit's events and our queue, until `done` holds; false when five seconds pass first.
template <typename Done>
bool PumpUntil(Done done) {
  // A steady clock is used so that a change of the system time can't shorten or stretch the wait.
  // The condition is tested before the deadline, so one that already holds returns true without
  // pumping, and what the last round of pumping changed still counts.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    PumpToolkitEvents();
    // Messages for the dialog, such as WM_SIZE, reach its procedure only when they are dispatched,
    // so the queue is emptied in each round after the toolkit's events.
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  return true;
}

// The list fills the dialog, whatever size the user gives it.
INT_PTR FillingProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_SIZE) return FALSE;
  // WM_SIZE packs the client width in the low word of lParam and the height in the high word:
  // 0x012C0190 makes the list 400 wide and 300 high.
  MoveWindow(GetDlgItem(dialog, kList), 0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
             HIWORD(static_cast<uintptr_t>(lParam)), TRUE);
  return TRUE;
}

class ShownListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here keeps the test body from running but not TearDown, which therefore has to cope
    // with a null dialog_.
    if (DialogsHeadless()) GTEST_SKIP() << "no display";
    // WS_THICKFRAME gives the window a frame the user can drag. WS_VISIBLE is left out, so the
    // dialog stays hidden until a test calls ShowWindow.
    const DialogTemplate shape{
        9150,
        "list probe",
        200,
        100,
        {{ControlKind::ListView, kList, "", 0, 0, 200, 100, WS_VISIBLE | WS_TABSTOP | LVS_REPORT}},
        0,
        WS_THICKFRAME};
    dialog_ = CreateDialogIndirectParamA(nullptr, &shape, nullptr, FillingProc, 0);
    ASSERT_NE(dialog_, nullptr);
    list_ = GetDlgItem(dialog_, kList);
  }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
  }
  void AddColumn(const char* title, int width) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(title);
    column.cx = width;
    // Index 9 lies beyond the columns these tests make, so each new column is appended and the
    // order of the calls is the order on screen.
    SendMessageA(list_, LVM_INSERTCOLUMNA, 9, reinterpret_cast<LPARAM>(&column));
  }
  void SetCell(int row, int column, const char* text) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    // Column 0 inserts a new row and the other columns write into an existing one. A row's first
    // cell must be set before its others, and setting it twice would make two rows.
    if (column == 0) {
      SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    } else {
      SendMessageA(list_, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    }
  }
  bool Shown() const {
    RECT rect{};
    return ShownWindowRect(dialog_, &rect);
  }
  HWND dialog_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(ShownListViewTest, ColumnsAndRowsShowWhatTheirMessagesSet) {
  AddColumn("No.", 0);
  AddColumn("Name", 120);
  AddColumn("Dec", 40);
  SetCell(0, 0, "0");
  // The cell is set in bytes that aren't UTF-8 but is expected below as UTF-8 text, so the control
  // has to convert what it hands to the toolkit.
  SetCell(0, 1, "\x83\x74\x83\x89\x83\x4F");
  SetCell(1, 0, "1");
  SetCell(1, 1, "Flag2");
  // Row 0 gets its third cell only now, after row 1 was made, and row 1 gets none yet, which must
  // read back as an empty string.
  SetCell(0, 2, "3");
  EXPECT_FALSE(IsWindowVisible(dialog_)) << "hidden until shown";
  ShowWindow(dialog_, SW_SHOWNOACTIVATE);
  // The window may appear some time after ShowWindow returns, so the test waits before it reads
  // anything from the toolkit.
  ASSERT_TRUE(PumpUntil([&] { return Shown(); }));

  const std::vector<ShownColumn> columns = ShownListColumns(list_);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].title, "No.");
  EXPECT_FALSE(columns[0].visible) << "a column of width 0 shows nothing";
  EXPECT_EQ(columns[1].title, "Name");
  EXPECT_EQ(columns[1].width, 120);
  EXPECT_TRUE(columns[2].visible);
  EXPECT_EQ(ShownListRows(list_), (Rows{{"0", "フラグ", "3"}, {"1", "Flag2", ""}}));

  // No events are pumped between this change and the read, so a cell set while the list is on
  // screen must reach the toolkit at once.
  SetCell(1, 2, "-1");
  EXPECT_EQ(ShownListRows(list_)[1], (std::vector<std::string>{"1", "Flag2", "-1"}));
  const ShownImage image = CaptureDialog(dialog_, shown_layout::ArtefactPath("list_view.png"));
  ASSERT_GT(image.width, 0);
  EXPECT_TRUE(shown_layout::HasInk(image, {0, 0, image.width, image.height}));

  SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_TRUE(ShownListRows(list_).empty());
  EXPECT_EQ(ShownListColumns(list_).size(), 3u);
}

TEST_F(ShownListViewTest, ShownWhereMovedAndTheListFollowsTheUsersResize) {
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(dialog_, &outer));
  // The outer size is passed back unchanged, so that only the position moves. This is done while
  // the dialog is still hidden, and the position must survive until it is shown.
  MoveWindow(dialog_, 40, 60, outer.right - outer.left, outer.bottom - outer.top, FALSE);
  ShowWindow(dialog_, SW_SHOWNOACTIVATE);
  RECT shown{};
  ASSERT_TRUE(PumpUntil([&] {
    return ShownWindowRect(dialog_, &shown) && shown.left == 40 && shown.top == 60;
  })) << shown_layout::Describe(shown);

  // The resize needs an outside tool to act as the user. Without it the rest is skipped, but the
  // position has been checked by then.
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
  RECT list{};
  ASSERT_TRUE(PumpUntil([&] { return ShownControlRect(list_, &list); }));
  const int width = list.right - list.left;
  // The anchors ^ and $ match the whole title, so a window that merely contains these words isn't
  // resized.
  const std::string command =
      "xdotool search --onlyvisible --name '^list probe$' windowsize %@ 600 400";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(PumpUntil([&] {
    // The old width is the baseline, and a gain of over 100 pixels can't be taken for a small
    // adjustment of the layout.
    return ShownControlRect(list_, &list) && list.right - list.left > width + 100;
  })) << shown_layout::Describe(list);
  RECT client{};
  // FillingProc gives the list the full client width, so the two agree only if the window's stored
  // size was updated along with the real one.
  GetClientRect(dialog_, &client);
  EXPECT_EQ(client.right, list.right - list.left) << "the window's record follows the resize";
}

}  // namespace
