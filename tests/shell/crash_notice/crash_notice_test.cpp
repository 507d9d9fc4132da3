// The crash notice run through its procedure without a display: the notice text, what each button
// does to "SafetyQuit", the support mail that leaves the notice open, and `WinMain` going back to
// the desktop before anything starts.
#include "shell/crash_notice/crash_notice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "core/settings_store.h"
#include "core/whole_file.h"
#include "platform/fs/paths.h"
#include "platform/open/shell_open.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "shell/startup.h"

namespace {

constexpr const char* kNotice = "\x91\x4F\x89\xF1\r\nline two";  // "前回" CRLF "line two"

int32_t ReadMain(const char* name) {
  int32_t value = -1;
  RegReadValue("main", name, &value, sizeof(value));
  return value;
}

void RemoveGameFile(const char* gamePath) {
  if (gamePath != nullptr) std::remove(platform::ToDiskPath(gamePath).c_str());
}

class CrashNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForceHeadlessDialogs(true);
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    SetShellOpenProgram("true");
    SetDialogLogHook([this](const char* line) { log_.push_back(line); });
    ASSERT_TRUE(WriteWholeFile(BuildPath(PathKey::kDocument, "emergency.txt"), kNotice,
                               std::char_traits<char>::length(kNotice)));
    ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 1));
  }
  void TearDown() override {
    SetDialogShownHook(nullptr);
    SetDialogLogHook(nullptr);
    SetShellOpenProgram("xdg-open");
    RemoveGameFile(BuildPath(PathKey::kDocument, "emergency.txt"));
    RemoveGameFile(BuildPath(PathKey::kDocument, "support.txt"));
  }
  bool Logged(const std::string& line) const {
    for (const std::string& entry : log_) {
      if (entry == line) return true;
    }
    return false;
  }
  std::vector<std::string> log_;
};

// Nobody pressing (the default button answers), or a press of "start" or "back to the desktop".
TEST_F(CrashNoticeTest, EachWayOutEndsTheNoticeWithItsValueAndMarker) {
  struct Case {
    const char* name;
    int pressed;  // 0: nobody presses
    INT_PTR result;
    int32_t safetyQuit;
  };
  const Case cases[] = {
      {"no display", 0, 1, 0},
      {"start the game", kCrashNoticeStart, 1, 0},
      {"back to the desktop", kCrashNoticeQuit, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 1));
    std::string shownText;
    int shownTemplate = 0;
    SetDialogShownHook([&](HWND dialog, int templateId) {
      shownTemplate = templateId;
      char text[256];
      GetDlgItemTextA(dialog, kCrashNoticeText, text, sizeof text);
      shownText = text;
      if (c.pressed != 0) {
        EXPECT_TRUE(PressDlgButton(dialog, c.pressed));
      }
    });
    log_.clear();
    EXPECT_EQ(ShowCrashNotice(), c.result);
    EXPECT_EQ(shownTemplate, kCrashNoticeTemplate);
    EXPECT_EQ(shownText, kNotice);
    EXPECT_EQ(ReadMain("SafetyQuit"), c.safetyQuit);
    EXPECT_TRUE(Logged("Dialog 144: ended with " + std::to_string(c.result)));
  }
}

TEST_F(CrashNoticeTest, MissingNoticeFileLeavesTheBoxEmpty) {
  RemoveGameFile(BuildPath(PathKey::kDocument, "emergency.txt"));
  std::string shownText = "unset";
  SetDialogShownHook([&](HWND dialog, int) {
    char text[64];
    GetDlgItemTextA(dialog, kCrashNoticeText, text, sizeof text);
    shownText = text;
  });
  EXPECT_EQ(ShowCrashNotice(), 1);
  EXPECT_EQ(shownText, "");
}

// The mail carries the previous run's log, untouched, and the notice stays up for the player's
// choice.
TEST_F(CrashNoticeTest, SupportMailCopiesThePreviousLogAndKeepsTheNoticeOpen) {
  const std::string previous = "Product: corvalis_plus 1.00\r\nerror: it broke\r\n";
  ASSERT_TRUE(WriteWholeFile(BuildPath(PathKey::kUserFile, "corvalis_plus.log"), previous.data(),
                             previous.size()));
  ASSERT_TRUE(WriteWholeFile(BuildPath(PathKey::kDocument, "support.txt"), "notice", 6));
  bool openAfterMail = false;
  SetDialogShownHook([&](HWND dialog, int) {
    EXPECT_TRUE(PressDlgButton(dialog, kCrashNoticeSupportMail));
    openAfterMail = IsDialog(dialog);
    EXPECT_TRUE(PressDlgButton(dialog, kCrashNoticeQuit));
  });
  EXPECT_EQ(ShowCrashNotice(), 2);
  EXPECT_TRUE(openAfterMail);
  EXPECT_EQ(GetClipboardTextA(), previous + "notice");
  EXPECT_EQ(ReadMain("SafetyQuit"), 1);
}

// After a crash in the background the pause rule is back on before the notice shows; going back to
// the desktop starts nothing: no log of this run, and the crash marker stays for the next start.
TEST_F(CrashNoticeTest, BackToTheDesktopEndsWinMainBeforeTheLog) {
  const char* logPath = BuildPath(PathKey::kUserFile, "corvalis_plus.log");
  const std::string logOnDisk = platform::ToDiskPath(logPath);
  std::remove(logOnDisk.c_str());
  ASSERT_TRUE(RegWriteDword("main", "SafetyPause", 1));
  ASSERT_TRUE(RegWriteDword("main", "PauseInactive", 0));
  int32_t pauseInactiveWhileShown = -1;
  SetDialogShownHook([&](HWND dialog, int) {
    pauseInactiveWhileShown = ReadMain("PauseInactive");
    PressDlgButton(dialog, kCrashNoticeQuit);
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(pauseInactiveWhileShown, 1);
  EXPECT_EQ(ReadMain("SafetyQuit"), 1);
  EXPECT_FALSE(std::ifstream(logOnDisk).good());
}

}  // namespace
