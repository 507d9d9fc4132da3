// The script variable viewer, opened by the typed word while the scenario runs: its list of the
// variables of "_variable.esc" with their values, refreshed as the script goes on, and closed by
// its window. On a display also as the toolkit shows it, at the bottom-right of the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_controls.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/toolkit_pump.h"
#include "scenario/variable_viewer.h"
#include "services/shell.h"
#include "tests/scenario/scenario_harness.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// "グローバル変数インデックス" in Shift-JIS, then two variables, the second with a Japanese
// comment ("回数").
const std::string kList =
    "\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B\x95\xCF\x90\x94\x83\x43\x83\x93\x83\x66\x83\x62\x83"
    "\x4E\x83\x58\r\n"
    "Flag1\t// one\r\n"
    "Count // \x89\xF1\x90\x94\r\n"
    "end\r\n";

// Drives the viewer without a keyboard: the fixture puts its own word matcher into the shell
// services, and a test "types" the word by setting a flag that the scenario's next update
// consumes. The waiting script adds one to Count each time it runs on, which gives the viewer a
// changing value to follow.
class VariableViewerTest : public scenario_test::ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    savedShell_ = ShellServices();
    Typed() = false;
    // The lambda captures nothing, so the flag reaches it through the static Typed(). Asking for
    // the word clears the flag: one typed word matches once, and a flag still set means that
    // nobody asked.
    ShellServices().MatchTypedWord = [](const char* word) {
      if (std::strcmp(word, "peekvals") != 0) return false;
      const bool match = Typed();
      Typed() = false;
      return match;
    };
    WriteGlobal();
    WriteWaitingScript("w", "SetVar('Count', GetVar('Count') + 1)");
  }
  void TearDown() override {
    // A test may end, or fail midway, with the viewer open; its window would otherwise still be
    // there for the next test.
    if (const HWND viewer = VariableViewerWindow()) DestroyWindow(viewer);
    ShellServices() = savedShell_;
    ScenarioHarness::TearDown();
  }
  static bool& Typed() {
    static bool typed = false;
    return typed;
  }
  void WriteList(const std::string& text) {
    // Binary mode keeps the CR LF line ends and the Shift-JIS bytes as given. The folder is
    // created first because opening a stream for writing does not create one.
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kScript, "_variable.esc"));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    written_.push_back(path);
  }
  // The viewer opened by the typed word in the scenario's next update.
  const ControlState* OpenByTypedWord() {
    // Null means that the word opened nothing. The returned state stays in use over later frames:
    // the tests read refreshed rows through the same pointer.
    Typed() = true;
    Frame();
    if (!IsVariableViewerOpen()) return nullptr;
    return FindControlState(GetDlgItem(VariableViewerWindow(), 1004));
  }

 private:
  shell_services savedShell_{};
};

TEST_F(VariableViewerTest, ListsTheVariablesAndTheirValuesAndRefreshesAsTheScriptGoesOn) {
  WriteList(kList);
  ASSERT_TRUE(ScenarioServices().ExecScript("w", "top"));
  // A negative value shows that Dec is signed while Hex is the 32-bit pattern: -1 gives
  // "ffffffff".
  SetScriptVar("Flag1", -1);
  Frame();
  EXPECT_FALSE(IsVariableViewerOpen()) << "not without the typed word";
  const ControlState* list = OpenByTypedWord();
  ASSERT_NE(list, nullptr) << output_;

  char caption[32] = {};
  GetWindowTextA(VariableViewerWindow(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Value List");
  ASSERT_EQ(list->columns.size(), 5u);
  const char* titles[] = {"No.", "Name", "Dec", "Hex", "Comment"};
  const int widths[] = {0, 120, 40, 80, 200};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list->columns[i].title, titles[i]);
    EXPECT_EQ(list->columns[i].width, widths[i]);
  }
  // Four lines in the file give two rows: the heading and the closing "end" are not variables.
  // Either a tab or a space may stand between a name and its "//".
  ASSERT_EQ(list->rows.size(), 2u);
  EXPECT_EQ(list->rows[0], (std::vector<std::string>{"0", "Flag1", "-1", "ffffffff", "one"}));
  EXPECT_EQ(list->rows[1][1], "Count");
  EXPECT_EQ(list->rows[1][4], "\x89\xF1\x90\x94");
  const int count = GetScriptVar("Count");

  // The values follow the script each time it runs on.
  for (int frame = 0; frame < 10 && GetScriptVar("Count") == count; ++frame) Frame();
  // The wait ends after ten frames even when Count never moved, so this check must come before the
  // comparison below. The refresh precedes the script's run within a frame: when Count goes from 3
  // to 4, the row still shows "3".
  ASSERT_GT(GetScriptVar("Count"), count);
  EXPECT_EQ(list->rows[1][2], std::to_string(GetScriptVar("Count") - 1))
      << "refreshed just before the run that counted";
  SetScriptVar("Flag1", 26);
  // Refreshed directly, with no frame in between, so the script cannot run on. 26 is 1a in hex,
  // padded to eight digits.
  RefreshVariableViewer();
  EXPECT_EQ(list->rows[0][2], "26");
  EXPECT_EQ(list->rows[0][3], "0000001a");

  RECT outer{};
  ASSERT_TRUE(GetWindowRect(VariableViewerWindow(), &outer));
  EXPECT_EQ(outer.right, GetSystemMetrics(SM_CXSCREEN)) << "at the bottom-right";
  EXPECT_EQ(outer.bottom, GetSystemMetrics(SM_CYSCREEN));
  if (!DialogsHeadless()) {
    RECT shown{};
    // The toolkit shows the window only as its events are pumped, so the loop pumps until a
    // rectangle is there, for five seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ShownWindowRect(VariableViewerWindow(), &shown) &&
           std::chrono::steady_clock::now() < deadline) {
      PumpToolkitEvents();
    }
    // Without a window manager no frame is drawn: the window begins where its frame would.
    EXPECT_EQ(shown.left, outer.left);
    EXPECT_EQ(shown.top, outer.top);
    // The toolkit's cells hold the comment as UTF-8 text, while the rows of the control state keep
    // the Shift-JIS bytes of the file.
    const Rows cells = ShownListRows(list->hwnd);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1],
              (std::vector<std::string>{"1", "Count", list->rows[1][2], list->rows[1][3], "回数"}));
    const ShownImage image = CaptureDialog(
        VariableViewerWindow(), std::string(CORVALIS_ARTEFACT_DIR) + "/variable_viewer.png");
    EXPECT_GT(image.width, 0);
  }

  // The flag is set by hand, not through OpenByTypedWord, because the check is that it stays set:
  // a matcher that was asked would have cleared it.
  Typed() = true;
  Frame();
  const HWND viewer = VariableViewerWindow();
  EXPECT_TRUE(Typed()) << "the word is not even looked at while a viewer is open";
  SendMessageA(viewer, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsVariableViewerOpen());
  EXPECT_FALSE(IsWindow(viewer));
  EXPECT_NE(OpenByTypedWord(), nullptr) << "the word opens it again";
}

// No list is written, so the viewer has no file to read; it must still open with its five columns.
TEST_F(VariableViewerTest, AMissingListFileGivesAnEmptyList) {
  ASSERT_TRUE(ScenarioServices().ExecScript("w", "top"));
  const ControlState* list = OpenByTypedWord();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->rows.empty());
  EXPECT_EQ(list->columns.size(), 5u);
}

}  // namespace
