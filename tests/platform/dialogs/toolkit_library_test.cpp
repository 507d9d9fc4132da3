// The toolkit's libraries are opened by their first use, not at start-up; where they cannot be
// opened, dialogs and message boxes run as without a display and the menu bar has no picture, with
// one line saying why. The tests run in order: the first opens the libraries, the second takes them
// away.
#include "platform/win32/toolkit_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/debug_output.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/message_box.h"
#include "platform/win32/popup_menu.h"
#include "tests/platform/mapped_library.h"

namespace {

HMENU TwoTitles() {
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 10, "Open");
  const HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_STRING, 20, "&View");
  return bar;
}

TEST(ToolkitLibrary, OpenedByTheFirstCallThatNeedsIt) {
  EXPECT_FALSE(LibraryMapped("libgtk-3.so")) << "linked, not opened on first use";
  EXPECT_FALSE(LibraryMapped("libpango-1.0.so"));
  const HMENU bar = TwoTitles();
  EXPECT_EQ(LayOutMenuBar(bar).size(), 2u);
  EXPECT_EQ(PaintMenuBar(bar, 120).size(), 120u * kMenuBarHeight * 4);
  EXPECT_TRUE(LibraryMapped("libgtk-3.so"));
  EXPECT_TRUE(LibraryMapped("libpango-1.0.so"));
  DestroyMenu(bar);
}

TEST(ToolkitLibrary, WithoutItDialogsRunAsWithoutADisplay) {
  std::string debug;
  SetDebugOutputSink([&](std::string_view text) { debug += text; });
  std::vector<std::string> log;
  SetDialogLogHook([&](const char* line) { log.push_back(line); });
  // A display is named, so only the missing libraries keep the toolkit from starting.
  setenv("DISPLAY", ":4321", 1);
  SetToolkitLibrariesMissingForTest();

  EXPECT_EQ(MessageBoxA(nullptr, "Connect?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_TRUE(DialogsHeadless());
  const HMENU bar = TwoTitles();
  EXPECT_TRUE(LayOutMenuBar(bar).empty());
  EXPECT_TRUE(PaintMenuBar(bar, 120).empty());
  DestroyMenu(bar);

  SetDialogLogHook(nullptr);
  SetDebugOutputSink({});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "MessageBox [Question] Connect? -> 7");
  const std::string said = "toolkit library not loaded: libgtk-3.so.0: missing for the test\n";
  EXPECT_NE(debug.find(said), std::string::npos) << debug;
  EXPECT_EQ(debug.find(said), debug.rfind(said)) << "said once";
}

}  // namespace
