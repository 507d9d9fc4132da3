// The support mail: the clipboard gets this run's log followed by the support notice, and the mail
// program is started on the support address with the system's subject and body.
#include "shell/crash_notice/support_mail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/path_table.h"
#include "core/whole_file.h"
#include "platform/fs/paths.h"
#include "platform/open/shell_open.h"
#include "platform/text/cp932.h"
#include "platform/win32/clipboard.h"

namespace {

// The opener runs as its own process: wait until it has written what it was given.
std::string ReadDiskFile(const std::string& path) {
  // Polls for at most 200 × 10 ms, about two seconds. If the file never appears, the read below
  // yields an empty string and the caller's comparison fails.
  for (int i = 0; i < 200 && !std::ifstream(path).good(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The shell creates the file when it sets up the redirection, before printf has written to it,
  // so existing does not yet mean filled.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SupportMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    const std::string temp = std::getenv("TMPDIR");
    captured_ = temp + "/opened.txt";
    opener_ = temp + "/opener.sh";
    // The script stands in for the mail program and records its first argument. Passing the link
    // to printf as data for '%s' keeps its percent escapes, such as %0D, from being read as
    // formats.
    std::ofstream(opener_) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << captured_ << "'\n";
    std::system(("chmod +x " + opener_).c_str());
    SetShellOpenProgram(opener_);
    // A capture left by the previous test would end the wait in ReadDiskFile at once and be taken
    // for this test's link.
    std::remove(captured_.c_str());
  }
  void TearDown() override {
    SetShellOpenProgram("xdg-open");
    const char* notice = BuildPath(PathKey::kDocument, "support.txt");
    if (notice) std::remove(platform::ToDiskPath(notice).c_str());
  }
  std::string captured_;
  std::string opener_;
};

TEST_F(SupportMailTest, CopiesTheLogAndTheNoticeThenOpensTheMailLink) {
  ASSERT_TRUE(
      WriteWholeFile(BuildPath(PathKey::kUserFile, "corvalis_plus.log"), "log line\r\n", 10));
  ASSERT_TRUE(WriteWholeFile(BuildPath(PathKey::kDocument, "support.txt"), "notice", 6));

  SendSupportMail();

  EXPECT_EQ(GetClipboardTextA(), "log line\r\nnotice");
  const std::string link = ReadDiskFile(captured_);
  // rfind with position 0 can match only at the start, so this checks a prefix and leaves the rest
  // of the body open.
  EXPECT_EQ(
      link.rfind("mailto:support@brenlowworks.example?subject=corvalis_plus:サポート依頼&body="
                 "%0D%0ACtrlキーを押しながら、Vを押してください。",
                 0),
      0u)
      << link;
}

TEST_F(SupportMailTest, WithoutALogTheClipboardStaysEmptyAndTheMailStillOpens) {
  // TearDown removes the notice but not the log, so a log written by the other test may still be
  // there.
  std::remove(platform::ToDiskPath(BuildPath(PathKey::kUserFile, "corvalis_plus.log")).c_str());
  ASSERT_TRUE(WriteWholeFile(BuildPath(PathKey::kDocument, "support.txt"), "notice", 6));

  SendSupportMail();

  EXPECT_EQ(GetClipboardTextA(), "");
  EXPECT_EQ(ReadDiskFile(captured_).rfind("mailto:", 0), 0u);
}

}  // namespace
