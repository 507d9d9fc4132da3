// The log's two ways in (LogPrintf and the line stream) and its one writer, which sends each text
// to the debugger output and to the log file of the game's documents folder.
#include "core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <streambuf>
#include <string>

#include "core/log_testing.h"
#include "core/path_table.h"
#include "core/thread_log_silence.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/sync.h"

std::atomic<int> LogEnabled{1};

namespace {

// How many silences the thread holds.
thread_local int thread_silences = 0;

bool LogIsOn() { return LogEnabled.load(std::memory_order_relaxed) != 0 && thread_silences == 0; }

constexpr const char* kProductKey = "corvalis_plus";
constexpr size_t kLogNameSize = 260;
constexpr size_t kFormatBufferSize = 4096;
constexpr size_t kFormatLimit = 4092;  // leaves room for "\r\n" and the terminator

int first_write = 1;
char log_path[kPathBufferSize];
// The same file on disk, worked out with the path: later lines, among them those flushed while the
// program exits, need nothing of the path code.
char log_disk_path[4096];

// Made on first use.
CriticalSection& LogLock() {
  static CriticalSection lock;
  return lock;
}

// Set while the log file's path is being built: the path table may log why it cannot build it, and
// that line, arriving from in here (the lock is recursive), is dropped rather than building the path
// again.
bool building_path = false;

// The log file's full path, built on the first write of the run. False while the path table cannot
// name it yet: such lines reach the debugger only, and the file is still truncated by the first line
// that does reach it.
bool HaveLogPath() {
  if (log_path[0] != '\0') return true;
  building_path = true;
  char name[kLogNameSize];
  std::snprintf(name, sizeof name, "%s.log", kProductKey);
  if (BuildPathTo(PathKey::kUserFile, log_path, name) != nullptr) {
    const std::string disk = platform::ToDiskPath(log_path);
    if (disk.size() < sizeof log_disk_path) {
      std::memcpy(log_disk_path, disk.c_str(), disk.size() + 1);
    } else {
      log_path[0] = '\0';
    }
  } else {
    log_path[0] = '\0';
  }
  building_path = false;
  return log_path[0] != '\0';
}

}  // namespace

void LogOutput(const char* text) {
  std::lock_guard<CriticalSection> guard(LogLock());
  if (building_path) return;
  OutputDebugStringA(text);
  if (!HaveLogPath()) return;
  if (std::FILE* file = std::fopen(log_disk_path, first_write ? "wb" : "ab")) {
    std::fwrite(text, 1, std::strlen(text), file);
    std::fclose(file);
  }
  first_write = 0;
}

void LogWrite(const char* text) {
  if (!LogIsOn()) return;
  LogOutput(text);
}

void LogPrintf(const char* format, ...) {
  if (!LogIsOn()) return;
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, kFormatLimit, format, args);
  va_end(args);
  // A text that does not fit keeps its first 4091 characters; a formatting error logs an empty line.
  if (written < 0) buffer[0] = '\0';
  buffer[kFormatLimit - 1] = '\0';
  std::strcat(buffer, "\r\n");
  LogWrite(buffer);
}

void restore_log_flag(unsigned char saved) { LogEnabled.store(saved, std::memory_order_relaxed); }

ThreadLogSilence::ThreadLogSilence() { ++thread_silences; }

ThreadLogSilence::~ThreadLogSilence() { --thread_silences; }

void StartNewLogRun() {
  std::lock_guard<CriticalSection> guard(LogLock());
  first_write = 1;
  log_path[0] = '\0';
  log_disk_path[0] = '\0';
}

namespace orvane {
namespace {

// Collects the characters of one line and hands the line to the log at each flush.
class logstreambuf : public std::streambuf {
 public:
  // What a write needs (the lock, the debugger output and, when it can be named yet, the file's
  // path) is made before the buffer, so that it is still there when the buffer flushes what is left
  // at exit.
  logstreambuf() {
    std::lock_guard<CriticalSection> guard(LogLock());
    OutputDebugStringA("");
    HaveLogPath();
    line_.reserve(kFormatBufferSize);
  }
  ~logstreambuf() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    // The end-of-file marker is no character: nothing is added for it.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    std::lock_guard<CriticalSection> guard(lock_);
    line_.push_back(static_cast<char>(c));
    return 0;
  }

  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }

  int sync() override {
    std::lock_guard<CriticalSection> guard(lock_);
    if (line_.empty()) return 0;
    try {
      LogWrite(line_.c_str());
      line_.clear();
    } catch (...) {
      // The text stays for the next flush.
    }
    return 0;
  }

 private:
  CriticalSection lock_;
  std::string line_;
};

}  // namespace

std::ostream& GetLogStream() {
  static logstreambuf buffer;
  static std::ostream stream(&buffer);
  return stream;
}

}  // namespace orvane
