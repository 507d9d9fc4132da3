// The whole program on a virtual display, started as a player would start it: the sample's packs,
// the launcher's start button pressed once it is enabled, message boxes answered with their
// default, and a frame hook through which a test drives the play with xdotool.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/main.h"
#include "core/pack.h"
#include "core/pointer_state.h"
#include "core/process.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/shell_state.h"
#include "media/device/d3d_application.h"
#include "menu2/menu_input.h"
#include "menu2/ui_window_list.h"
#include "menu2/widget_tree.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "script/script_stack.h"
#include "services/scenario.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launcher.h"
#include "shell/screenshot/screenshot.h"
#include "tests/platform/d3d9/headless_device.h"

namespace display_test {

// When the suite's process started, near enough: taken as its libraries are initialised.
inline const std::chrono::steady_clock::time_point kSuiteStarted = std::chrono::steady_clock::now();

// A command's standard output, without its trailing line ends and spaces.
inline std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  return output;
}

// Why the program cannot be driven here; empty when it can.
inline std::string MissingForDisplay() {
  if (DialogsHeadless()) return "no display";
  if (Shell("command -v xdotool").empty()) return "no xdotool";
  return {};
}

// Skips the running test where the program cannot be driven here.
#define SKIP_WITHOUT_DISPLAY()                                     \
  do {                                                             \
    const std::string missing = display_test::MissingForDisplay(); \
    if (!missing.empty()) GTEST_SKIP() << missing;                 \
  } while (0)

// The program's own window on the display, focused; empty while it is not shown yet. Other windows
// of the process that are still shown (the launcher's dialog while it goes away, which a loaded
// machine leaves up for longer) are passed over: the program's window has its SDL window's size.
inline std::string FocusProgramWindow() {
  SDL_Window* own = MainWindow != nullptr ? GetSdlWindow(MainWindow) : nullptr;
  if (own == nullptr) return {};
  int width = 0, height = 0;
  SDL_GetWindowSize(own, &width, &height);
  const std::string geometry = "Geometry: " + std::to_string(width) + "x" + std::to_string(height);
  std::istringstream shown(
      Shell("xdotool search --onlyvisible --pid " + std::to_string(getpid()) + " 2>/dev/null"));
  for (std::string window; std::getline(shown, window);) {
    if (Shell("xdotool getwindowgeometry " + window).find(geometry) == std::string::npos) continue;
    Shell("xdotool windowfocus --sync " + window);
    return window;
  }
  return {};
}

// Of two windows (xdotool's decimal ids), the one higher in the stacking order, as the display
// lists the screen's windows from the top one down; empty when neither is listed.
inline std::string UpperWindow(const std::string& one, const std::string& other) {
  const std::string listed = Shell("xwininfo -root -children");
  const auto at = [&](const std::string& window) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx ", std::stoul(window));
    return listed.find(hex);
  };
  const size_t oneAt = at(one), otherAt = at(other);
  if (oneAt == std::string::npos && otherAt == std::string::npos) return {};
  return oneAt < otherAt ? one : other;
}

// Saves what the player sees as <folder>/<name>.png; whether it was saved.
inline bool SaveScreenshotAs(const std::filesystem::path& folder, const char* name) {
  std::filesystem::create_directories(folder);
  char path[kPathBufferSize] = {};
  platform::ToGamePath((folder / name).string()).copy(path, sizeof path - 1);
  return SaveScreenshot(3, path, sizeof path);  // PNG
}

// What the frame drew, as it stands in the back buffer when the frame hook runs; opaque.
inline std::vector<D3DCOLOR> BackBufferPixels() {
  IDirect3DDevice9* device = TheD3DApplication->device;
  IDirect3DSurface9* back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device, back);
  back->Release();
  for (D3DCOLOR& pixel : pixels) pixel |= 0xFF000000;
  return pixels;
}

// The pixels inside a rectangle's two-pixel frame that are light in every channel, as the frame
// drew them: letters drawn white on a darker ground.
inline int LightPixelsInside(const RECT& r) {
  const std::vector<D3DCOLOR> pixels = BackBufferPixels();
  const auto width = static_cast<LONG>(TheD3DApplication->presentParameters.BackBufferWidth);
  int light = 0;
  for (LONG y = r.top + 2; y < r.bottom - 2; ++y) {
    for (LONG x = r.left + 2; x < r.right - 2; ++x) {
      const size_t at = static_cast<size_t>(y * width + x);
      if (at >= pixels.size()) continue;
      const D3DCOLOR c = pixels[at];
      if ((c & 0xFF) > 0xC0 && (c >> 8 & 0xFF) > 0xC0 && (c >> 16 & 0xFF) > 0xC0) ++light;
    }
  }
  return light;
}

// xdotool's move to a point of the client area: the program's X window holds the menu bar above
// the client area.
inline std::string MoveToClient(const std::string& window, int x, int y) {
  return "mousemove --window " + window + " " + std::to_string(x) + " " +
         std::to_string(y + MenuBarHeightOf(MainWindow));
}

// xdotool's move to the middle of a box of the client area, such as an icon's hit area.
inline std::string MoveToMiddle(const std::string& window, float left, float top, float right,
                                float bottom) {
  return MoveToClient(window, static_cast<int>((left + right) / 2),
                      static_cast<int>((top + bottom) / 2));
}

// True while no glide of the pointer is under way: a menu that opens or a cursor moved by keys
// glides the pointer onto its row, and a pointer moved meanwhile can be taken back by the glide's
// next step when that step comes before the program has heard of the move.
inline bool PointerAtRest() { return Settings.CursorAutoMove == 0 || CursorTarget.x < 0; }

// Input events the program has taken from the window system, counted as SDL hands them over: a
// test that acts through xdotool waits for its events to arrive rather than for a time.
class InputEventCount {
 public:
  InputEventCount() = default;
  InputEventCount(const InputEventCount&) = delete;
  InputEventCount& operator=(const InputEventCount&) = delete;
  ~InputEventCount() {
    if (watching_) SDL_DelEventWatch(Count, this);
  }
  // Starts counting; called once the program's window is up, as SDL's events start with it.
  void Watch() {
    if (watching_) return;
    SDL_AddEventWatch(Count, this);
    watching_ = true;
  }
  int seen() const { return seen_; }

 private:
  static int Count(void* self, SDL_Event* event) {
    switch (event->type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL: ++static_cast<InputEventCount*>(self)->seen_; break;
      default: break;
    }
    return 1;
  }
  std::atomic<int> seen_{0};
  bool watching_ = false;
};

// After an xdotool command, the frames until the program has taken the command's events and read
// its input state with them twice (the game reads the keyboard and mouse once a frame). A command
// that makes no event (a move onto the pointer's place) is given up on after a second of frames.
class EventsArrival {
 public:
  explicit EventsArrival(const InputEventCount& events) : events_(events) {}
  // Runs the command; the frames that follow wait.
  void Send(const std::string& command) {
    const int before = events_.seen();
    Shell("xdotool " + command);
    before_ = before;
    framesLeft_ = kMostFrames;
    readsLeft_ = 2;
  }
  // Called once a frame: true while the command's events are still on their way or unread.
  bool Waiting() {
    if (framesLeft_ == 0) return false;
    if (events_.seen() == before_ && --framesLeft_ > 0) return true;
    if (readsLeft_ > 0) {
      --readsLeft_;
      return true;
    }
    framesLeft_ = 0;
    return false;
  }

 private:
  static constexpr int kMostFrames = 60;
  const InputEventCount& events_;
  int before_ = 0;
  int framesLeft_ = 0;
  int readsLeft_ = 0;
};

// Notices of the menu layer (boxes with only their OK button, such as the one after the sample
// scene's save) are read for half a second and closed with Return, held until the program has read
// it down: the menus read the keyboard's state once a frame.
class LayerNoticeCloser {
 public:
  explicit LayerNoticeCloser(const InputEventCount& events) : key_(events) {}
  void Frame() {
    if (key_.Waiting()) return;
    if (held_) {
      key_.Send("keyup Return");
      held_ = false;
      return;
    }
    const auto& menus = open_menus();
    const auto* box =
        menus.empty() ? nullptr : dynamic_cast<const messagebox_t*>(menus.back().get());
    if (box == nullptr || !box->ok_only) {
      shown_ = 0;
      return;
    }
    if (++shown_ < 30) return;
    key_.Send("keydown Return");
    held_ = true;
    shown_ = 0;
  }

 private:
  EventsArrival key_;
  int shown_ = 0;  // frames the notice has been up
  bool held_ = false;
};

// A page of the sample scene is up, its text revealed, and nothing else is in front of it.
inline bool ScenePageShown() {
  const MessageState& m = TheMessageState;
  const char* module = GetCurrentScriptName();
  return module != nullptr && std::string(module) == "scene" && IsTopProcess("Script") &&
         open_menus().empty() && m.pageWaiting && m.textShown && IsRevealDone();
}

// The name of an enumerator as the compiler spells it, empty for a value that names none.
template <auto V>
constexpr std::string_view EnumeratorName() {
  std::string_view text = __PRETTY_FUNCTION__;  // "... [with auto V = ns::kName; ...]", "[V = ...]"
  const size_t at = text.find("V = ");
  if (at == std::string_view::npos) return {};
  text.remove_prefix(at + 4);
  text = text.substr(0, text.find_first_of(";]"));
  const size_t scope = text.rfind("::");
  if (scope != std::string_view::npos) text.remove_prefix(scope + 2);
  // A value that names no enumerator is spelt as a cast, "(StepId)7".
  if (text.empty() || (text.front() >= '0' && text.front() <= '9')) return {};
  for (const char c : text) {
    const bool word =
        c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) return {};
  }
  return text;
}

template <typename Enum, size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> EnumeratorNames(std::index_sequence<I...>) {
  return {EnumeratorName<static_cast<Enum>(I)>()...};
}

// A step's name for a failure message: its enumerator, or its number where it has none here.
template <typename StepId>
std::string StepName(StepId step) {
  static constexpr auto kNames = EnumeratorNames<StepId>(std::make_index_sequence<128>());
  const auto index = static_cast<size_t>(step);
  if (index < kNames.size() && !kNames[index].empty()) return std::string(kNames[index]);
  return "step " + std::to_string(index);
}

// The real time this suite's process may run: ctest stops a suite after CORVALIS_SUITE_SECONDS
// (900 where unset), counted from the process's start, and the program's close and the leak check
// at its exit take up to a minute of that on a loaded machine.
inline std::chrono::steady_clock::time_point SuiteDeadline() {
  static const std::chrono::steady_clock::time_point deadline = [] {
    const char* given = std::getenv("CORVALIS_SUITE_SECONDS");
    const long seconds = given != nullptr ? std::strtol(given, nullptr, 10) : 0;
    const auto limit = std::chrono::seconds(seconds > 0 ? seconds : 900);
    return kSuiteStarted + limit - std::chrono::seconds(60);
  }();
  return deadline;
}

// A player that acts once a frame, step by step: after an xdotool command the next step waits
// until the program has taken and read the command's events, and the program is asked to close
// once the player is done or out of time. Its time is counted in the program's frames, at 60 a
// second, so that a loaded machine, which slows the play, does not cut it short; the menus' key
// repeats count the same time while it plays, so that a key held down for the few frames a step
// takes does not repeat because those frames were slow. Notices of the menu layer are closed on the
// way, and the sample's opening fight is ended as soon as it is up. In real time the player stops
// before ctest would stop the suite, and a step still waiting then fails with its name and frames.
template <typename StepId>
class StepPlayer {
 public:
  static constexpr int kFramesPerSecond = 60;
  StepPlayer(StepId first, StepId done, std::chrono::seconds limit = std::chrono::seconds(90))
      : step_(first), done_(done), limit_(limit) {
    playedSeconds_ = 0;
    menu2::MenuInputClock = PlayedSeconds;
  }
  virtual ~StepPlayer() { menu2::MenuInputClock = realClock_; }

  void Frame() {
    events_.Watch();
    if (closeNotices_) notices_.Frame();
    EveryFrame();
    playedSeconds_ = static_cast<double>(++frames_) / kFramesPerSecond;
    if (step_ != done_ && !givenUp_ && !closing_) SayWhyStopped();
    if (givenUp_ || closing_ || step_ == done_) {
      Finish();
      PostMessageA(MainWindow, kMsgClose, 0, 0);
      return;
    }
    if (arrival_.Waiting()) return;
    if (!SendHeld()) return;
    if (EndOpeningFight()) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (SendNextKey()) return;
    Step();
  }

  StepId step_;
  StepId last_step() const { return done_; }
  // Frames played so far: said when a step is not reached, as the run may have used up its frames.
  int frames_played() const { return frames_; }

 protected:
  virtual void Step() = 0;
  // Called at the start of every frame.
  virtual void EveryFrame() {}
  // Called in each frame once the player is done or out of time, before the program is closed.
  virtual void Finish() {}
  // The command; the next step once the program has taken and read its events. A command that
  // moves the pointer is held while a glide is under way (a second of frames at most).
  void Act(const std::string& command, StepId next) {
    held_ = command;
    step_ = next;
    SendHeld();
  }
  // The command from inside the next frame, after the frame has taken in the window system's
  // events and before it glides the pointer: where a player's action lands when it comes while a
  // frame is drawn, also while a glide is under way. The next step some frames later.
  void ActWithinFrame(const std::string& command, StepId next) {
    withinFrame_.command = command;
    step_ = next;
    WaitFrames(10);
  }
  // Keys held over a few frames each, as a finger holds them (the menus read the keyboard once a
  // frame), one a step before the test's own steps; `next` once the last is up.
  void Keys(std::initializer_list<const char*> keys, StepId next) {
    for (const char* key : keys) {
      keys_.push_back(std::string("keydown ") + key);
      keys_.push_back(std::string("keyup ") + key);
    }
    afterKeys_ = next;
  }
  // The first press of a double click where the pointer stands, its time on the program's clock
  // kept for SecondsSinceFirstPress; the release is the test's next step.
  void PressFirstOfDouble(StepId next) {
    firstPressAt_ = menu2::MenuInputClock();
    Act("mousedown 1", next);
  }
  double SecondsSinceFirstPress() const { return menu2::MenuInputClock() - firstPressAt_; }
  // The menu layer's notices are the test's own to close, not closed by Return on the way.
  void LeaveNoticesToPlayer() { closeNotices_ = false; }
  // The sample's opening fight is the test's own to play, not ended by its word on the way.
  void LeaveOpeningFightToPlayer() { endOpeningFight_ = false; }
  // Called in every frame of a step that waits for a screen of the sample: true while a notice of
  // the script stands before it (what the screen's first opening gives), which a click closes once
  // it has stood half a second, as long as a player takes to read it.
  bool CloseScriptNotice() {
    if (UiWindow_List().empty()) return false;
    noticeRead_ = !noticeRead_;
    if (noticeRead_) {
      WaitFrames(kFramesPerSecond / 2);
    } else {
      Act(MoveToClient(window_, 512, 300) + " click 1", step_);
    }
    return true;
  }
  // Frames of the program's own time to let pass (a fade, a span in which nothing may happen).
  void WaitFrames(int frames) { wait_ = frames; }
  // Ends the run in the next frame as the limit would, for a step that has seen it cannot succeed;
  // the step stays where it is, and the test's checks say what was missing.
  void GiveUp() { givenUp_ = true; }
  // Called in every frame of a first step: true once the program's window is shown and has the
  // focus (`window_`).
  bool WindowFocused() {
    if (window_.empty()) window_ = FocusProgramWindow();
    return !window_.empty();
  }
  // Called in every frame of a first step that begins on a page of the sample scene, past the
  // title: true once the window has the focus and a page waits for a click, or turns by itself
  // with at least `timeToSpareMs` of its time left.
  bool ScenePageWithTimeToSpare(uint32_t timeToSpareMs) {
    if (!WindowFocused()) return false;
    if (IsTopProcess("Title")) PassTitle();
    const uint32_t left = TheMessageState.autoDeadlineMs;
    return ScenePageShown() && (left == 0 || left >= timeToSpareMs);
  }
  // Called in every frame while the sample's title screen is up: once its buttons have come in
  // (a second), the pointer goes above them, Down puts it on the start button and Return picks
  // it; tried again while the title stays.
  void PassTitle() {
    if (++titleFrames_ < 60) return;
    if (!titleDown_) {
      arrival_.Send(MoveToClient(window_, 500, 40) + " key Down");
      titleDown_ = true;
      return;
    }
    arrival_.Send("key Return");
    titleDown_ = false;
    titleFrames_ = 0;
  }
  // Called in every frame of a step that waits for what follows the sample scene: a page that waits
  // for the player (one a load brought back, one whose seconds a voice ended) is clicked once it has
  // stood a second.
  void TurnPageBackFromLoad() {
    const bool waits = ScenePageShown() && TheMessageState.autoDeadlineMs == 0;
    pageFrames_ = waits ? pageFrames_ + 1 : 0;
    if (pageFrames_ < kFramesPerSecond) return;
    pageFrames_ = 0;
    arrival_.Send(MoveToClient(window_, 512, 300) + " click 1");
  }
  // Called in every frame of a first step that goes on to a module or screen of the test's own
  // choice: true once the program's window has the focus, a script runs, the sample's title screen
  // has come up and been left as its exit would leave it, and "Script" is the top process. The
  // sample's start script loads a save and restarts the scenario before it shows the title, and
  // each of those resets the scenario with its effects: how many frames they take depends on the
  // machine's load, so the title, not a frame, says they are over.
  bool LeaveTitleForScript() {
    if (!scriptRuns_) {
      window_ = FocusProgramWindow();
      scriptRuns_ = !window_.empty() && GetCurrentScriptName() != nullptr;
      if (!scriptRuns_) return false;
    }
    if (FindProcess("Title") != nullptr) {
      titleShown_ = true;
      ScenarioServices().ExitTitle();
      return false;
    }
    return titleShown_ && IsTopProcess("Script");
  }
  // Called in every frame of a step that opens a module of the sample as its first step does, or
  // once the script it last opened is on top again: runs the module from the label once
  // LeaveTitleForScript holds, then `next`.
  void OpenModule(const char* module, const char* label, StepId next) {
    if (!LeaveTitleForScript()) return;
    ScenarioServices().ExecScript(module, label);
    step_ = next;
  }

  std::string window_;
  InputEventCount events_;

 private:
  const StepId done_;
  const std::chrono::seconds limit_;
  static double PlayedSeconds() { return playedSeconds_; }
  // Out of the frames the test allows, or out of real time: says so with the step it stopped at,
  // and the player closes the program. Out of real time is a failure here; out of frames is left
  // to the test's own checks.
  void SayWhyStopped() {
    const auto now = std::chrono::steady_clock::now();
    const auto seconds = [](auto span) {
      return std::chrono::duration_cast<std::chrono::seconds>(span).count();
    };
    if (now >= SuiteDeadline()) {
      ADD_FAILURE() << "out of real time " << seconds(now - kSuiteStarted)
                    << " s after the suite started, waiting at " << StepName(step_) << " after "
                    << frames_ << " frames";
      closing_ = true;
    } else if (frames_ > limit_.count() * kFramesPerSecond) {
      std::fprintf(stderr,
                   "the player's %lld s of frames are over: waiting at %s after %d frames\n",
                   static_cast<long long>(limit_.count()), StepName(step_).c_str(), frames_);
      closing_ = true;
    }
  }
  // Until the sample's title first comes up: once the opening fight is on top, the player types
  // the battle's word for a lost fight, and the start goes on as after the fight the idle player
  // loses; typed again should the fight still be up five seconds later. True in a frame it types.
  bool EndOpeningFight() {
    if (!endOpeningFight_) return false;
    if (FindProcess("Title") != nullptr) {
      endOpeningFight_ = false;
      return false;
    }
    if (!IsTopProcess("battle")) return false;
    if (retypeFrames_ > 0) {
      --retypeFrames_;
      return false;
    }
    window_ = FocusProgramWindow();
    if (window_.empty()) return false;
    arrival_.Send("type xfail");
    retypeFrames_ = 5 * kFramesPerSecond;
    return true;
  }
  // Sends the next queued key; false when none is queued.
  bool SendNextKey() {
    if (keys_.empty()) return false;
    const std::string key = keys_.front();
    keys_.pop_front();
    Act(key, keys_.empty() ? afterKeys_ : step_);
    return true;
  }
  // Sends the held command unless it must wait for the pointer; true once nothing is held.
  bool SendHeld() {
    if (held_.empty()) return true;
    if (held_.find("mousemove") != std::string::npos && !PointerAtRest() &&
        ++heldFrames_ < kFramesPerSecond)
      return false;
    arrival_.Send(held_);
    held_.clear();
    heldFrames_ = 0;
    return true;
  }

  // Runs its command in the frame's advance step, once.
  struct WithinFrame : menu2::CAdvancable {
    void Advance(double) override {
      if (command.empty()) return;
      Shell("xdotool " + command);
      command.clear();
    }
    std::string command;
  };

  WithinFrame withinFrame_;
  int frames_ = 0;
  bool givenUp_ = false;
  bool noticeRead_ = false;  // the script's notice has stood its half second
  bool closing_ = false;     // out of frames or real time
  static inline double playedSeconds_ = 0;
  double (*const realClock_)() = menu2::MenuInputClock;
  EventsArrival arrival_{events_};
  std::string held_;
  int heldFrames_ = 0;
  std::deque<std::string> keys_;
  StepId afterKeys_ = done_;
  int wait_ = 0;
  double firstPressAt_ = 0.0;
  int titleFrames_ = 0;
  bool titleDown_ = false;
  int pageFrames_ = 0;
  bool scriptRuns_ = false;
  bool titleShown_ = false;
  LayerNoticeCloser notices_{events_};
  bool closeNotices_ = true;
  bool endOpeningFight_ = true;
  int retypeFrames_ = 0;
};

inline void PressStartWhenEnabled(HWND dialog, UINT, UINT_PTR id, DWORD) {
  if (!IsWindowEnabled(GetDlgItem(dialog, IDOK))) return;
  KillTimer(dialog, id);
  PressDlgButton(dialog, IDOK);
}

// The launcher's start button clicked through the display once it is enabled and shown, as a
// player's click.
inline void ClickStartWhenEnabled(HWND dialog, UINT, UINT_PTR id, DWORD) {
  const HWND start = GetDlgItem(dialog, IDOK);
  RECT window{}, button{};
  if (!IsWindowEnabled(start) || !ShownWindowRect(dialog, &window) ||
      !ShownControlRect(start, &button))
    return;
  KillTimer(dialog, id);
  Shell("xdotool mousemove " + std::to_string(window.left + (button.left + button.right) / 2) +
        " " + std::to_string(window.top + (button.top + button.bottom) / 2) + " click 1");
}

// Who answers the program's start: the test's hooks (the launcher's start pressed, message boxes
// answered with their default), or the player on a first start (the network question asked, for a
// thread of the test to answer on the display, and the launcher's start clicked).
enum class Start { byHooks, byPlayer };

// What a run that talks to a loopback server starts with: the network on, the server's https
// address and the certificate it presents, and the account the launcher finds stored.
struct OnlineRun {
  std::string server;
  std::string certificate;
  std::vector<uint8_t> account;
};

inline void ArrangeNetwork(const OnlineRun* online) {
  setenv(kAccountStoreVariable, "file", 1);
  EXPECT_TRUE(RegWriteDword("main", "ConnectNetwork", online != nullptr ? 1 : 0));
  if (online == nullptr) return;
  EXPECT_TRUE(RegWriteValue("main", "InfoServer", REG_SZ, online->server.c_str(), 0));
  EXPECT_TRUE(RegWriteValue("main", "InfoServerCAFile", REG_SZ, online->certificate.c_str(), 0));
  StoreAccount(online->account);
}

// Runs the program on the sample's packs with `frame` called every frame; its exit code. Without
// `online` the network is off.
inline int RunSampleProgram(const std::function<void()>& frame, const OnlineRun* online = nullptr,
                            Start start = Start::byHooks) {
  ArrangeNetwork(online);
  if (start == Start::byPlayer) RegDeleteMainValue("ConnectNetwork");
  EXPECT_TRUE(RegWriteDword("main", "AutoUpdate", 0));
  EXPECT_TRUE(RegWriteDword("main", "PauseInactive", 0));
  // An earlier run stopped by its time limit leaves its crash mark, whose notice would wait here.
  EXPECT_TRUE(RegWriteDword("main", "SafetyQuit", 0));
  const auto sample = std::filesystem::path(CORVALIS_SAMPLE_PACK).parent_path() / "*.pak";
  if (MountPacks(platform::ToGamePath(sample.string()).c_str()) <= 0) {
    ADD_FAILURE() << "no sample packs beside " << CORVALIS_SAMPLE_PACK;
    return -1;
  }
  SetDialogShownHook([start](HWND dialog, int id) {
    if (id != kLauncherTemplate) return;
    SetTimer(dialog, 77, 20,
             start == Start::byPlayer ? ClickStartWhenEnabled : PressStartWhenEnabled);
  });
  if (start == Start::byHooks)
    SetMessageBoxHook(
        [](const char*, const char*, UINT type) { return DefaultMessageBoxAnswer(type); });
  SetFrameHook(frame);
  char name[] = "corvalis_plus";
  char* argv[] = {name, nullptr};
  const int code = RunProgram(1, argv);
  SetFrameHook({});
  SetDialogShownHook(nullptr);
  SetMessageBoxHook(nullptr);
  return code;
}

// A run's sound: silent (SDL's dummy driver, whose device takes the sound and plays it nowhere), or
// whichever driver SDL finds on the machine (on a machine without sound, none: nothing plays).
enum class Sound { silent, foundDriver };

// Runs the program with the player acting every frame: it must reach its last step and the program
// close normally. Whether the player reached its last step.
template <typename StepId>
bool PlayToTheEnd(StepPlayer<StepId>& player, Sound sound = Sound::silent) {
  if (sound == Sound::silent) setenv("SDL_AUDIODRIVER", "dummy", 0);
  EXPECT_EQ(RunSampleProgram([&] { player.Frame(); }), 0);
  EXPECT_EQ(player.step_, player.last_step()) << "stopped at " << StepName(player.step_)
                                              << " after " << player.frames_played() << " frames";
  return player.step_ == player.last_step();
}

}  // namespace display_test
