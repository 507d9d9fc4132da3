// Shell open through xdg-open, started with an argument vector and never through a shell, so no
// byte of the target is ever read as a command. The child is reaped by a waiting thread.
#include "platform/open/shell_open.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"

// Turns a shell-style open request into one argument for an opener program and starts that
// program. ShellExecuteA filters the request, ShellOpenArgument tries the target first as an
// address and then as a folder, and Spawn runs the opener with the result. An empty string means
// refusal all along this path, so nothing is started for it. The opener's name is the only shared
// state, guarded by its own mutex.
extern char** environ;

namespace {

struct Opener {
  std::mutex mutex;
  std::string program = "xdg-open";
};

Opener& TheOpener() {
  // Allocated once and not destroyed, so the name and its mutex stay usable while other static
  // objects are torn down at exit.
  static auto* opener = new Opener;
  return *opener;
}

// Only the text is folded to lower case, so the prefix must be given in lower case: "HTTPS:"
// matches "https:".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Control characters and blanks never belong in an address; a web address needs a host.
bool CleanAddress(std::string_view address, size_t schemeLength, bool needsHost) {
  for (const char c : address) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be refused as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  if (!needsHost) return address.size() > schemeLength;
  const std::string_view rest = address.substr(schemeLength);
  return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

std::string CheckedAddress(std::string_view targetCp932) {
  size_t scheme = 0;
  bool needsHost = true;
  if (StartsWithNoCase(targetCp932, "https:")) {
    scheme = 6;
  } else if (StartsWithNoCase(targetCp932, "http:")) {
    scheme = 5;
  } else if (StartsWithNoCase(targetCp932, "mailto:")) {
    scheme = 7;
    needsHost = false;
  } else {
    return {};
  }
  // Converted before the check, so that the bytes checked are the very ones the opener receives.
  const std::string utf8 = Cp932ToUtf8(targetCp932);
  return CleanAddress(utf8, scheme, needsHost) ? utf8 : std::string();
}

std::string ExistingFolder(std::string_view targetCp932) {
  if (targetCp932.empty()) return {};
  const std::string disk = platform::ToDiskPath(targetCp932);
  // Only an absolute folder: a relative one would be read against whatever folder we run in.
  if (disk.empty() || disk.front() != '/') return {};
  struct stat facts {};
  if (stat(disk.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode)) return {};
  return disk;
}

bool Spawn(const std::string& argument) {
  std::string program;
  {
    Opener& opener = TheOpener();
    std::lock_guard lock(opener.mutex);
    // Copied so that the lock is not held while the process starts, and because argv needs
    // writable characters.
    program = opener.program;
  }
  std::vector<char*> argv{program.data(), const_cast<char*>(argument.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  // Waiting in a detached thread keeps the caller from blocking until the opener ends. The exit
  // status is not used: true from Spawn means started, not that the target was shown.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(code)); }

}  // namespace

std::string ShellOpenArgument(std::string_view targetCp932) {
  std::string address = CheckedAddress(targetCp932);
  if (!address.empty()) return address;
  return ExistingFolder(targetCp932);
}

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* target, const char* parameters,
                        const char* directory, int) {
  const bool open = !operation || std::string_view(operation) == "open";
  const bool bare = (!parameters || !*parameters) && (!directory || !*directory);
  const std::string argument = open && bare && target ? ShellOpenArgument(target) : std::string();
  if (argument.empty()) {
    OutputDebugStringA("ShellExecute: refused\n");
    return Result(SE_ERR_ACCESSDENIED);
  }
  return Result(Spawn(argument) ? 42 : SE_ERR_NOASSOC);
}

void SetShellOpenProgram(std::string program) {
  Opener& opener = TheOpener();
  std::lock_guard lock(opener.mutex);
  opener.program = std::move(program);
}
