// Start-up time as a player meets it: from the start of the process to the first presented frame,
// headless, with the sample data beside the program, against a floor program that starts only what
// the game cannot do without (SDL's video and audio, an EGL surfaceless context, fontconfig with
// the IPA fonts; startup_floor, linked with those alone). Each run is a fresh process; prints the
// medians and the ratio judged against 1.5.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main.h"
#include "bench/startup_first_frame.h"
#include "platform/win32/messages.h"
#include "shell/frame_loop.h"
#include "shell/window/main_window.h"

namespace {

constexpr int kRuns = 9;

// The game as the executable runs it; the first frame is told and closes the window.
int RunGame(int fd, char* program) {
  bool told = false;
  SetFrameHook([&] {
    if (told) return;
    told = true;
    SayFirstFrame(fd);
    PostMessageA(MainWindow, kMsgClose, 0, 0);
  });
  char* argv[] = {program, nullptr};
  return RunProgram(1, argv);
}

// Seconds from the fork to the child's word; negative when it ended without one. The child is
// `program` with `kind` (if any) and the pipe's descriptor as its arguments.
double TimeChild(const std::string& program, const char* kind) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string fd = std::to_string(channel[1]);
    const char* path = program.c_str();
    if (kind != nullptr) execl(path, path, kind, fd.c_str(), static_cast<char*>(nullptr));
    execl(path, path, fd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(channel[1]);
  char done = 0;
  const bool told = read(channel[0], &done, 1) == 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return told ? seconds : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A home of the benchmark's own, without a display; one run of each first, so that the timed runs
// start as a player's second start does (settings and font caches in place).
bool PrepareHome() {
  char folder[] = "/tmp/startup_bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return false;
  const std::string home = folder;
  for (const char* sub : {"/run", "/tmp"}) mkdir((home + sub).c_str(), 0700);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
  setenv("TMPDIR", (home + "/tmp").c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::printf("home: %s\n", home.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--game") == 0) return RunGame(std::atoi(argv[2]), argv[0]);

  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0 || !PrepareHome()) return 1;
  const std::string game = self;
  const std::string floor = game.substr(0, game.rfind('/') + 1) + "startup_floor";
  if (TimeChild(floor, nullptr) < 0 || TimeChild(game, "--game") < 0) {
    std::fprintf(stderr, "startup_bench: a warm-up run ended without its first frame\n");
    return 1;
  }
  std::vector<double> floorTimes, gameTimes;
  for (int run = 0; run < kRuns; ++run) {
    floorTimes.push_back(TimeChild(floor, nullptr));
    gameTimes.push_back(TimeChild(game, "--game"));
  }
  const auto failed = [](const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end()) < 0;
  };
  if (failed(floorTimes) || failed(gameTimes)) {
    std::fprintf(stderr, "startup_bench: a run ended without its first frame\n");
    return 1;
  }
  const double floorMedian = Median(floorTimes);
  const double gameMedian = Median(gameTimes);
  std::printf(
      "start to first frame, median of %d: game %.3f s, floor %.3f s, ratio %.2f (goal <= 1.50)\n",
      kRuns, gameMedian, floorMedian, gameMedian / floorMedian);
  return 0;
}
