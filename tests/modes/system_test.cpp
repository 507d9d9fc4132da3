// The game-mode base: its steps, script labels and tasks, the end request, the live modes and the
// busy count, the pointer capture a new mode takes and gives back, window messages and the display
// timing caches.
#include "modes/system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "media/input/input.h"
#include "platform/win32/window.h"
#include "script/script_vars.h"
#include "tests/modes/mode_fixture.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

using modes_test::ModeFixture;
using modes_test::test_mode_t;
using orvane::system::live_systems;
using orvane::system::mode_busy_count;
using orvane::system::system_t;

// Differs from 1/60, about 0.0167, so the fixed first step can be told from the steps passed in.
constexpr double kStep = 0.02;

// The first step is always 1/60, so a long first frame, here 0.5 seconds, cannot make the mode
// jump ahead.
TEST_F(ModeFixture, FirstUpdateAdvancesOneSixtiethWhateverTheFrameStep) {
  auto* mode = new test_mode_t;
  mode->Update(0.5);
  mode->Update(kStep);
  ASSERT_EQ(mode->steps.size(), 2u);
  EXPECT_DOUBLE_EQ(mode->steps[0], 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(mode->steps[1], kStep);
  // The step is back at 0 once Update has returned.
  EXPECT_EQ(mode->current_step, 0.0);
}

TEST_F(ModeFixture, ControlKeyAdvancesFiveTimesAsFast) {
  // The dummy driver lets SDL start without a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
  auto* mode = new test_mode_t;
  // Uses up the fixed first step, which would hide the effect of the key.
  mode->Update(kStep);
  // The DirectInput codes of the left and right control keys; the top bit, 0x80, marks a key as
  // down.
  for (const uint8_t control : {0x1D, 0x9D}) {
    TheDIApplication->keys[control] = 0x80;
    mode->Update(kStep);
    TheDIApplication->keys[control] = 0;
  }
  mode->Update(kStep);
  EXPECT_EQ(mode->steps, (std::vector<double>{1.0 / 60.0, kStep * 5, kStep * 5, kStep}));
  // The mode goes before the input object that its updates read.
  mode->Release();
  DIApplication::Destroy();
}

TEST_F(ModeFixture, PausedGameStepsByZeroAndNothingMoves) {
  auto* mode = new test_mode_t;
  // The first update takes its fixed step here, so the pause is tested on ordinary ones.
  mode->Update(kStep);
  const int32_t fade = mode->fade.fade_to(0.0f, true, 1.0);
  mode->blank_countdown = 0.5;
  // A pause turns the step into 0 rather than skipping the update: steps still grows, while the
  // countdown and the fade keep their values.
  LoopPaused = 1;
  mode->Update(kStep);
  mode->Update(kStep);
  EXPECT_EQ(mode->steps.back(), 0.0);
  EXPECT_EQ(mode->blank_countdown, 0.5);
  EXPECT_EQ(mode->fade.tween(fade).elapsed, 0.0);
  EXPECT_FALSE(mode->running);
  // LoopPaused is global and must be cleared. The next update then moves both clocks by one step:
  // 0.5 - 0.02 = 0.48.
  LoopPaused = 0;
  mode->Update(kStep);
  EXPECT_DOUBLE_EQ(mode->blank_countdown, 0.5 - kStep);
  EXPECT_DOUBLE_EQ(mode->fade.tween(fade).elapsed, kStep);
  EXPECT_TRUE(mode->running);
}

// One update and one draw a frame, as the frame loop runs them.
void run_frames(test_mode_t& mode, int frames, double step) {
  for (int i = 0; i < frames; ++i) {
    mode.Update(step);
    mode.Draw();
  }
}

TEST_F(ModeFixture, ChildScreenDimsToHalfAndBackAndTheDimmingTweenGoes) {
  auto* mode = new test_mode_t;
  run_frames(*mode, 1, 0.05);
  mode->child_count = 1;
  // Six frames of 0.05 make 0.3 seconds, enough for the dimming to finish.
  run_frames(*mode, 6, 0.05);
  EXPECT_EQ(mode->dim_changes, 1);
  // The level falls only from 1 to 0.5, while the hook is fed the progress of the dimming, which
  // rises to 1.
  EXPECT_FLOAT_EQ(mode->fade.levels[1], 0.5f);
  EXPECT_FALSE(mode->may_run(nullptr));
  EXPECT_FALSE(mode->may_advance());
  EXPECT_EQ(mode->steps.back(), 0.0) << "a dimmed mode does not advance";
  ASSERT_EQ(mode->dims.size(), 6u);
  EXPECT_GT(mode->dims.front(), 0.0f);
  EXPECT_LT(mode->dims.front(), 0.5f);
  for (size_t i = 1; i < mode->dims.size(); ++i) EXPECT_GE(mode->dims[i], mode->dims[i - 1]);
  EXPECT_FLOAT_EQ(mode->dims.back(), 1.0f);

  mode->dims.clear();
  mode->child_count = 0;
  run_frames(*mode, 6, 0.05);
  EXPECT_EQ(mode->dim_changes, 2);
  EXPECT_EQ(mode->fade.levels[1], 1.0f);
  // Once the level is back at 1 the tween is gone. The map is asked directly, because tween()
  // makes an entry that is not there.
  EXPECT_FALSE(mode->fade.tweens.contains(orvane::system::fade_layer_t::kDimTweenId));
  ASSERT_FALSE(mode->dims.empty());
  // The hook gets an exact 0 as its last value, so whatever it controls ends fully undimmed before
  // the feeding stops.
  EXPECT_EQ(mode->dims.back(), 0.0f);
  EXPECT_FALSE(mode->dim_hook_active);
  const size_t fed = mode->dims.size();
  run_frames(*mode, 2, 0.05);
  EXPECT_EQ(mode->dims.size(), fed) << "the hook is not fed once it has ended at 0";
}

TEST_F(ModeFixture, TheFirstDimmedFrameFeedsTheHookJustAboveZero) {
  auto* mode = new test_mode_t;
  mode->child_count = 1;
  // Drawn without an update, so no time has passed for the dimming. The tiny positive value tells
  // a dimming that has just begun from the 0 that ends it.
  mode->Draw();
  ASSERT_EQ(mode->dims.size(), 1u);
  EXPECT_GT(mode->dims[0], 0.0f);
  EXPECT_LT(mode->dims[0], 1e-30f);
}

// Retargets a tween from where it stands back to clear.
void fade_back(orvane::system::fade_layer_t& fade, int32_t id) {
  orvane::system::fade_tween_t& t = fade.tween(id);
  t.from = t.current;
  t.to = 1.0f;
  // Without this reset the tween would keep its old time and count as finished at once.
  t.elapsed = 0.0;
  t.duration = 0.1;
}

TEST_F(ModeFixture, TweensAreKeptOrRemovedAtClearAsAsked) {
  auto* mode = new test_mode_t;
  orvane::system::fade_layer_t& fade = mode->fade;
  // The second argument says whether the tween is removed once it is back at clear. Ids count up
  // from kFirstFadeId.
  const int32_t kept = fade.fade_to(0.0f, false, 0.1);
  const int32_t removed = fade.fade_to(0.0f, true, 0.1);
  EXPECT_EQ(kept, orvane::system::fade_layer_t::kFirstFadeId);
  EXPECT_EQ(removed, kept + 1);
  // 0.2 seconds is longer than the 0.1 of either tween, so one update takes both to 0.
  fade.update(0.2, 0.2);
  EXPECT_EQ(fade.mode, orvane::system::fade_read_by_mode);
  EXPECT_EQ(fade.combined, 0.0f);
  for (const int32_t id : {kept, removed}) fade_back(fade, id);
  fade.update(0.2, 0.2);
  fade.update(0.2, 0.2);
  EXPECT_TRUE(fade.tweens.contains(kept));
  EXPECT_FALSE(fade.tweens.contains(removed));
  EXPECT_EQ(fade.find_tween(kept), &fade.tweens.at(kept));
  EXPECT_EQ(fade.find_tween(removed), nullptr) << "looking for an ended tween makes none";
  EXPECT_FALSE(fade.tweens.contains(removed));
  // The kept tween still exists but stands at clear, so there is nothing to fade.
  EXPECT_EQ(fade.mode, orvane::system::fade_nothing);
}

// At most two labels are called in one update, so the third stays queued and the requests stay
// pending. No Script process exists here to be raised, so the mode remains on top between the two
// calls.
TEST_F(ModeFixture, TwoLabelsAreCalledInOneUpdate) {
  auto* mode = new test_mode_t;
  mode->script_requests.labels = {"first", "second", "third"};
  mode->Update(kStep);
  EXPECT_EQ(record_.calls, (std::vector<std::string>{"modes:first", "modes:second"}));
  EXPECT_TRUE(mode->script_requests.pending);
  EXPECT_EQ(mode->script_requests.countdown, 1);
  EXPECT_EQ(mode->script_requests.labels.size(), 1u);
}

TEST_F(ModeFixture, EachLabelSetsItsOwnArgumentsJustBeforeItIsCalled) {
  auto* mode = new test_mode_t;
  const auto set_argument = [this](int32_t value) {
    // Returned as a function that runs right before its label. Both calls fall in one update and
    // use the same variable, so setting the values when queueing would leave 7 for both.
    return [this, value] {
      SetScriptVar("BtlArg0", value);
      record_.calls.push_back("BtlArg0=" + std::to_string(GetScriptVar("BtlArg0")));
    };
  };
  mode->script_requests.labels = {{"battle_link", set_argument(3)},
                                  {"battle_exit", set_argument(7)}};
  mode->Update(kStep);
  EXPECT_EQ(record_.calls, (std::vector<std::string>{"BtlArg0=3", "modes:battle_link", "BtlArg0=7",
                                                     "modes:battle_exit"}));
}

TEST_F(ModeFixture, CalledLabelRaisesScriptAndHoldsTasksUntilTheModeIsOnTopAgain) {
  auto* script = new CProcess("Script");
  auto* mode = new test_mode_t;
  int tasks_run = 0;
  mode->script_requests.labels = {"", "talk"};
  mode->script_requests.tasks = {[&] { return ++tasks_run > 0; }};
  mode->Update(kStep);  // the empty label is dropped; the task waits behind "talk"
  EXPECT_EQ(record_.calls, std::vector<std::string>{"modes:talk"});
  // Calling a label puts the Script process above the mode.
  EXPECT_EQ(GetProcessFromTop(0), script);
  EXPECT_TRUE(mode->script_requests.pending);
  EXPECT_EQ(mode->script_requests.countdown, 2);
  mode->Update(kStep);
  EXPECT_EQ(mode->script_requests.countdown, 1);
  EXPECT_EQ(tasks_run, 0) << "no task runs while the script call is pending";
  // With the mode on top again, the next update clears the pending call and runs the waiting task
  // in the same pass.
  RaiseProcess("test_mode");
  mode->Update(kStep);
  EXPECT_FALSE(mode->script_requests.pending);
  EXPECT_EQ(tasks_run, 1);
}

TEST_F(ModeFixture, LabelTheScriptCannotCallIsDroppedAndNothingIsRaised) {
  auto* script = new CProcess("Script");
  auto* mode = new test_mode_t;
  // A label whose call fails is dropped instead of tried again. Nothing becomes pending, so tasks
  // are not held up, and Script stays below the mode.
  record_.call_succeeds = false;
  mode->script_requests.labels = {"missing"};
  mode->Update(kStep);
  EXPECT_TRUE(mode->script_requests.labels.empty());
  EXPECT_FALSE(mode->script_requests.pending);
  EXPECT_EQ(GetProcessFromTop(0), mode);
  EXPECT_EQ(GetProcessFromTop(1), script);
}

TEST_F(ModeFixture, TaskReturningFalseEndsTheUpdateAndTheNextWaits) {
  auto* mode = new test_mode_t;
  std::vector<int> ran;
  mode->script_requests.tasks = {[&] {
                                   ran.push_back(1);
                                   return false;
                                 },
                                 [&] {
                                   ran.push_back(2);
                                   return true;
                                 }};
  // The false result makes Update return 0 before the mode advances, so steps stays empty. The
  // task has still been removed: the next update goes on with the second one, and ran reads 1, 2
  // and not 1, 1, 2.
  EXPECT_EQ(mode->Update(kStep), 0);
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_TRUE(mode->steps.empty());
  EXPECT_EQ(mode->Update(kStep), 1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(mode->script_requests.tasks.empty());
}

// The hold blocks may_run until an update finds the mode on top with no labels; that same update
// clears it and lets the mode run.
TEST_F(ModeFixture, HoldIsClearedOnceTheModeIsOnTopWithNoLabels) {
  auto* mode = new test_mode_t;
  mode->script_requests.hold = true;
  EXPECT_FALSE(mode->may_run(nullptr));
  mode->Update(kStep);
  EXPECT_FALSE(mode->script_requests.hold);
  EXPECT_TRUE(mode->running);
}

TEST_F(ModeFixture, EndRequestStoresTheResultKeepsTheLastPictureAndDeletesTheMode) {
  auto* mode = new test_mode_t("battle", "BtlResult");
  // Takes a busy count so that the deletion has one to give back.
  mode->count_busy();
  const int32_t busy = mode_busy_count;
  mode->end_request = true;
  mode->result = 7;
  // This update deletes the mode, so the pointer must not be used afterwards; the checks go
  // through global state. The result lands in the script variable named in the constructor, and
  // the last picture is captured under the mode's name.
  EXPECT_EQ(mode->Update(kStep), 0);
  EXPECT_EQ(GetScriptVar("BtlResult"), 7);
  EXPECT_EQ(record_.captured_layers, std::vector<std::string>{"battle"});
  EXPECT_TRUE(live_systems().empty());
  EXPECT_EQ(GetProcessCount(), 0u);
  EXPECT_EQ(mode_busy_count, busy - 1);
}

TEST_F(ModeFixture, LiveModesAreListedOldestFirstAndLeaveWhenDestroyed) {
  auto* first = new test_mode_t("first");
  auto* second = new test_mode_t("second");
  ASSERT_EQ(live_systems().size(), 2u);
  EXPECT_EQ(live_systems().front(), first);
  // Instance ids are handed out in order of creation, one apart.
  EXPECT_EQ(second->instance_id, first->instance_id + 1);
  first->Release();
  ASSERT_EQ(live_systems().size(), 1u);
  EXPECT_EQ(live_systems().front(), second);
}

// Whoever held the pointer capture hears once that it lost it and holds it again.
TEST_F(ModeFixture, ANewModeMovesThePointerCaptureAwayAndBack) {
  // Static, because a window procedure is a plain function pointer and its lambda cannot capture.
  static std::vector<std::pair<HWND, LPARAM>> heard;
  WNDCLASSEXA listening{};
  listening.cbSize = sizeof listening;
  listening.lpszClassName = "capture_listener";
  listening.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // The lParam of this message is the window that gains the capture, or 0 when it is released to
    // none.
    if (message == WM_CAPTURECHANGED) heard.emplace_back(hwnd, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  };
  RegisterClassExA(&listening);
  const auto window = [] {
    return CreateWindowExA(0, "capture_listener", "", 0, 0, 0, 64, 36, nullptr, nullptr, nullptr,
                           nullptr);
  };
  const HWND savedMain = MainWindow;
  const HWND main = window();
  const HWND other = window();
  // The new mode takes the capture for MainWindow, so a listening window has to stand there.
  MainWindow = main;
  const auto as = [](HWND hwnd) { return reinterpret_cast<LPARAM>(hwnd); };
  // With the capture at other, it moves to main and back, so each window hears one loss. With main
  // or nobody holding it, main hears a single release to none. The holder afterwards is the one
  // from before.
  const struct {
    HWND holder;
    std::vector<std::pair<HWND, LPARAM>> heard;
  } cases[] = {
      {other, {{other, as(main)}, {main, as(other)}}},
      {main, {{main, 0}}},
      {nullptr, {{main, 0}}},
  };
  for (const auto& c : cases) {
    ReleaseCapture();
    if (c.holder != nullptr) SetCapture(c.holder);
    // Cleared after the set-up, whose own capture changes would otherwise be counted with those of
    // the constructor.
    heard.clear();
    new test_mode_t;
    EXPECT_EQ(heard, c.heard) << (c.holder == main ? "main" : c.holder ? "other" : "none");
    EXPECT_EQ(GetCapture(), c.holder);
    ReleaseAllProcesses();
  }
  ReleaseCapture();
  MainWindow = savedMain;
  DestroyWindow(other);
  DestroyWindow(main);
}

// The name is compared with its case: "Battle" is not taken for "battle", and the search gives the
// end of the list.
TEST_F(ModeFixture, DestroyLiveBattleWithoutBattleDeletesNothing) {
  new test_mode_t("title_selector");
  new test_mode_t("Battle");
  EXPECT_EQ(system_t::find_live_battle(), live_systems().end());
  EXPECT_FALSE(system_t::destroy_live_battle());
  EXPECT_EQ(live_systems().size(), 2u);
}

TEST_F(ModeFixture, DestroyLiveBattleDeletesTheFirstBattle) {
  new test_mode_t("battle");
  auto* other = new test_mode_t("shop_menu");
  EXPECT_TRUE(system_t::destroy_live_battle());
  ASSERT_EQ(live_systems().size(), 1u);
  EXPECT_EQ(live_systems().front(), other);
  // The battle's process is gone too, not just its place in the list.
  EXPECT_EQ(GetProcessCount(), 1u);
}

// A mode holds at most one count, however often count_busy is called, and a second release does
// not take the total lower. A count still held is given back when the mode is destroyed.
TEST_F(ModeFixture, BusyCountIsHeldOnceAndGivenBackOnDestruction) {
  const int32_t before = mode_busy_count;
  auto* mode = new test_mode_t;
  mode->count_busy();
  mode->count_busy();
  EXPECT_EQ(mode_busy_count, before + 1);
  mode->release_busy();
  mode->release_busy();
  EXPECT_EQ(mode_busy_count, before);
  mode->count_busy();
  mode->Release();
  EXPECT_EQ(mode_busy_count, before);
}

TEST_F(ModeFixture, CursorShapeIsAppliedWhenItChangesAndOnActivation) {
  auto* mode = new test_mode_t;
  // The constructor already applies shape 1, so the first update adds nothing.
  EXPECT_EQ(record_.cursor_shapes, std::vector<int32_t>{1});
  mode->Update(kStep);
  mode->cursor_shape = 2;
  mode->Update(kStep);
  mode->Update(kStep);
  EXPECT_EQ(record_.cursor_shapes, (std::vector<int32_t>{1, 2}));
  // WM_ACTIVATE with wParam 0 means deactivation and applies nothing. Activation and leaving a
  // menu loop each apply shape 2 again although it has not changed, which gives the last two
  // entries.
  mode->WndProc(nullptr, WM_ACTIVATE, 0, 0);
  mode->WndProc(nullptr, WM_ACTIVATE, 1, 0);
  mode->WndProc(nullptr, WM_EXITMENULOOP, 0, 0);
  EXPECT_EQ(record_.cursor_shapes, (std::vector<int32_t>{1, 2, 2, 2}));
}

TEST_F(ModeFixture, ActivatingTheApplicationResetsTheInput) {
  auto* mode = new test_mode_t;
  mode->input.events.push_back({10, false});
  // With wParam 0 the application is losing activation, and the queued event stays; only gaining
  // it empties the queue.
  EXPECT_EQ(mode->WndProc(nullptr, WM_ACTIVATEAPP, 0, 0), 1);
  EXPECT_EQ(mode->input.events.size(), 1u);
  mode->WndProc(nullptr, WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(mode->input.events.empty());
}

TEST_F(ModeFixture, LostDeviceDrawsNothing) {
  auto* mode = new test_mode_t;
  EXPECT_EQ(mode->Draw(), 1);
  EXPECT_EQ(mode->scenes, 1);
  // While the device is lost, Draw returns 0 before it reaches the scene, so scenes stays at 1.
  SetDeviceCooperativeLevelForTest(D3DERR_DEVICELOST);
  EXPECT_EQ(mode->Draw(), 0);
  EXPECT_EQ(mode->scenes, 1);
  // Put back for the tests that follow.
  SetDeviceCooperativeLevelForTest(D3D_OK);
}

TEST_F(ModeFixture, RefreshRateAndFixedStepFollowTheWindowedState) {
  D3DPRESENT_PARAMETERS& p = TheD3DApplication->presentParameters;
  p.Windowed = FALSE;
  p.FullScreen_RefreshRateInHz = 60;
  p.PresentationInterval = 0;
  EXPECT_EQ(system_t::get_refresh_rate(), 60u);
  EXPECT_FALSE(system_t::uses_fixed_step());
  p.PresentationInterval = 1;
  p.FullScreen_RefreshRateInHz = 120;
  EXPECT_EQ(system_t::get_refresh_rate(), 60u) << "cached while the windowed state stands";
  EXPECT_FALSE(system_t::uses_fixed_step());
  // The cached values are renewed only when the windowed state differs from the last call. Both
  // functions are asked once while windowed, their results unused, so that the return to full
  // screen reads 120 Hz and interval 1 afresh.
  p.Windowed = TRUE;
  system_t::get_refresh_rate();
  system_t::uses_fixed_step();
  p.Windowed = FALSE;
  EXPECT_EQ(system_t::get_refresh_rate(), 120u);
  EXPECT_TRUE(system_t::uses_fixed_step());
}

// A mode whose scene is a white screen.
class white_scene_mode_t : public test_mode_t {
 public:
  void draw_scene() override { D3D_ColorFill(nullptr, 0xFFFFFFFF); }
};

// Returns the low byte, blue, which is enough because the picture is grey. With an even height,
// half the pixel count is the start of the middle row, and width / 2 more reaches its centre:
// 294912 + 512 at 1024 x 576.
uint32_t centre_grey(uint32_t width) {
  IDirect3DDevice9* device = TheD3DApplication->device;
  IDirect3DSurface9* back_buffer = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer);
  const std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device, back_buffer);
  // GetBackBuffer adds a reference, which must be released here.
  back_buffer->Release();
  return pixels.at(pixels.size() / 2 + width / 2) & 0xFF;
}

TEST_F(ModeFixture, FadeQuadDarkensTheFrameUnlessOnlyLevelThreeIsLowered) {
  struct Case {
    int32_t level;
    int32_t mode;
    uint32_t grey;  // 0.5 gives alpha 127 over white
  };
  // The one lowered level decides how the fade is shown. Levels 0 to 2 draw the quad and darken
  // white to 255 - 127 = 128; level 3 is left for the mode to read, so the picture stays at 255.
  for (const Case c : {Case{0, orvane::system::fade_drawn_last, 128},
                       Case{1, orvane::system::fade_drawn_by_layer, 128},
                       Case{2, orvane::system::fade_before_layer, 128},
                       Case{3, orvane::system::fade_read_by_mode, 255}}) {
    auto* mode = new white_scene_mode_t;
    orvane::system::fade_tween_t& t = mode->fade.tween(orvane::system::fade_layer_t::kFirstFadeId);
    t.level_index = c.level;
    t.to = 0.5f;
    // An update of zero seconds is enough: the tween is given no duration here and goes straight
    // to 0.5.
    mode->fade.update(0.0, 0.0);
    ASSERT_EQ(mode->fade.mode, c.mode);
    mode->Draw();
    // The tolerance of 2 allows for rounding in the blending.
    EXPECT_NEAR(centre_grey(kWidth), c.grey, 2) << "level " << c.level;
    mode->Release();
  }
}

// The fade covers the canvas wherever the screen's size puts it, not the default size's 1024 x 576
// pixels from the top left.
TEST_F(ModeFixture, FadeQuadCoversTheCanvasAtEveryScreenSize) {
  const RECT saved = LetterboxRect;
  for (const RECT canvas : {RECT{0, 0, 1152, 648}, RECT{0, 40, 1280, 760}}) {
    LetterboxRect = canvas;
    // Built after LetterboxRect is set, since the quad takes its corners during construction.
    const orvane::system::fade_layer_t fade;
    const auto& corners = fade.quad;
    // In Direct3D 9 pixel centres lie on whole coordinates, so edges half a pixel lower cover
    // exactly the canvas: {0, 40, 1280, 760} gives corners (-0.5, 39.5) and (1279.5, 759.5).
    // Corners 0 and 2 are opposite each other.
    EXPECT_EQ(corners[0].x, static_cast<float>(canvas.left) - 0.5f);
    EXPECT_EQ(corners[0].y, static_cast<float>(canvas.top) - 0.5f);
    EXPECT_EQ(corners[2].x, static_cast<float>(canvas.right) - 0.5f);
    EXPECT_EQ(corners[2].y, static_cast<float>(canvas.bottom) - 0.5f);
  }
  LetterboxRect = saved;
}

}  // namespace
