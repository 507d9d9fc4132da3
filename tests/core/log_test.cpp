// The log: first-line truncation, the switch, the 4091-character cut, the line stream and a log file
// that cannot be written.
#include "core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/log_once.h"
#include "core/log_testing.h"
#include "core/path_table.h"
#include "platform/win32/debug_output.h"

namespace {

namespace fs = std::filesystem;

// Writes through LogPrintf, LogWrite and the log stream, then compares the file on disk with the
// text the debugger sink received. Before each test the fixture empties a folder under
// XDG_DOCUMENTS_DIR, collects debugger output in debug_ and starts a new log run, so that the
// test's first line begins a fresh file. Cases that depend on process exit or on an inactive path
// table run in a child process, and the parent judges them by exit code or by the file left
// behind.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    if (documents == nullptr)
      GTEST_SKIP() << "runs under ctest, with a documents folder of its own";
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    folder_ = fs::path(documents) / "BrenlowWorks" / "corvalis_plus";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SetDebugOutputSink([this](std::string_view text) { debug_ += text; });
    LogEnabled = 1;
    // Whether the next line replaces the file is state of the whole process, so it has to be set
    // again for each test.
    StartNewLogRun();
  }
  void TearDown() override {
    // The sink holds this fixture's pointer and must be gone before the fixture is. The flag is
    // set again in case a test stopped while the log was silenced.
    SetDebugOutputSink({});
    LogEnabled = 1;
  }

  // Read as binary so that the \r\n endings can be compared; a file that does not exist reads as
  // empty text.
  std::string LogFile() const {
    std::ifstream in(folder_ / "corvalis_plus.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
  std::string debug_;
};

TEST_F(LogTest, FirstLineOfARunReplacesTheOldFileAndLaterLinesAppend) {
  std::ofstream(folder_ / "corvalis_plus.log") << "previous run\r\n";
  LogPrintf("Product: %s %d.%02d%c", "corvalis_plus", 1, 2, 'a');
  LogPrintf("Path: %s", "Z:\\game\\corvalis_plus");
  EXPECT_EQ(LogFile(), "Product: corvalis_plus 1.02a\r\nPath: Z:\\game\\corvalis_plus\r\n");
  EXPECT_EQ(debug_, LogFile());

  StartNewLogRun();
  LogPrintf("second run");
  EXPECT_EQ(LogFile(), "second run\r\n");
}

TEST_F(LogTest, SilencedLogWritesNothingUntilRestored) {
  LogPrintf("before");
  const unsigned char saved = LogEnabled != 0 ? 1 : 0;
  LogEnabled = 0;
  LogPrintf("silenced %d", 1);
  orvane::GetLogStream() << "silenced stream\r" << std::endl;
  LogWrite("silenced write\r\n");
  EXPECT_EQ(debug_, "before\r\n");
  EXPECT_EQ(LogFile(), "before\r\n");

  restore_log_flag(saved);
  EXPECT_EQ(LogEnabled, 1);
  LogPrintf("after");
  // What was written while silenced is dropped, not kept for later, and the stream's text is no
  // exception.
  EXPECT_EQ(LogFile(), "before\r\nafter\r\n");
}

TEST_F(LogTest, LongTextsAreCutTo4091CharactersBeforeTheLineEnd) {
  // The lengths straddle the cut: 4090 and 4091 come out whole, 4092 and above as 4091 characters
  // plus \r\n.
  for (const size_t length : {4090u, 4091u, 4092u, 4093u, 5000u}) {
    StartNewLogRun();
    const std::string text(length, 'x');
    LogPrintf("%s", text.c_str());
    EXPECT_EQ(LogFile(), std::string(std::min<size_t>(length, 4091), 'x') + "\r\n") << length;
  }
}

TEST_F(LogTest, StreamHandsOverWholeLinesAtEachFlush) {
  std::ostream& log = orvane::GetLogStream();
  // Nothing is flushed yet, so neither the file nor the debugger may have seen any of it.
  log << "error: "
      << "bad value " << 42;
  EXPECT_EQ(LogFile(), "");
  EXPECT_EQ(debug_, "");
  // The caller supplies the \r; std::endl adds the \n and the flush that hands the line over.
  log << "\r" << std::endl;
  log << "warning: next\r" << std::endl;
  EXPECT_EQ(LogFile(), "error: bad value 42\r\nwarning: next\r\n");
  log.flush();  // an empty flush writes nothing
  EXPECT_EQ(LogFile(), "error: bad value 42\r\nwarning: next\r\n");
}

TEST_F(LogTest, StreamTextWithoutALineEndIsWrittenAtExit) {
  // The block runs in a child process, where std::exit still destroys static objects. The parent
  // then reads the file the child left, to which no line end was added.
  EXPECT_EXIT(
      {
        LogPrintf("first");
        orvane::GetLogStream() << "unfinished";
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(LogFile(), "first\r\nunfinished");
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) LogPrintf("thread %d line %03d", t, i);
    });
  }
  for (auto& thread : threads) thread.join();
  std::istringstream lines(LogFile());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(line.size() == 18 && line.rfind("thread ", 0) == 0 && line.back() == '\r') << line;
    ++count;
  }
  EXPECT_EQ(count, 400);
}

TEST_F(LogTest, UnwritableLogFileLeavesTheDebuggerOutputOnly) {
  // A folder where the file should be: no open can succeed.
  fs::create_directories(folder_ / "corvalis_plus.log");
  LogPrintf("one");
  LogPrintf("two");
  EXPECT_EQ(debug_, "one\r\ntwo\r\n");
  // The log must not have removed the folder to make room for its file.
  EXPECT_TRUE(fs::is_directory(folder_ / "corvalis_plus.log"));
}

// A run whose path table is not active yet: its lines reach the debugger only (never a loop of the
// table's own warnings), and the first line after activation still starts the file afresh.
int LogBeforePathsExist(const fs::path& file) {
  std::ofstream(file) << "previous run\r\n";
  std::string debug;
  SetDebugOutputSink([&debug](std::string_view text) { debug += text; });
  LogPrintf("early");
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  LogPrintf("later");
  SetDebugOutputSink({});
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The exit code is all the parent sees, so 0 means that both texts matched. The file must hold
  // "later" alone: neither the old run nor "early" may remain.
  return debug == "early\r\nlater\r\n" && text.str() == "later\r\n" ? 0 : 1;
}

TEST(LogWithoutPathsTest, EarlyLinesReachTheDebuggerOnly) {
  const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
  if (documents == nullptr) GTEST_SKIP() << "runs under ctest, with a documents folder of its own";
  const fs::path folder = fs::path(documents) / "BrenlowWorks" / "corvalis_plus";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A fresh process of this program, in which nothing has activated the path table.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the program anew for the child; a plain fork would inherit the
  // path table that earlier tests activated.
  EXPECT_EXIT(std::exit(LogBeforePathsExist(folder / "corvalis_plus.log")),
              ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, "fast");
}

TEST(LogOnceTest, EachCauseIsFirstOnceAndTheRecordOfCausesIsBounded) {
  EXPECT_TRUE(FirstTimeOf("log once: a"));
  EXPECT_FALSE(FirstTimeOf("log once: a"));
  EXPECT_TRUE(FirstTimeOf("log once: b"));
  int first = 0;
  // Every cause here is new, so a false result can only mean that the record is full.
  for (int i = 0; i < 10000; ++i) first += FirstTimeOf("log once: many " + std::to_string(i));
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 10000) << "the record stops growing";
}

}  // namespace
