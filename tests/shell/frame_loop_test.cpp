// The frame with a fake clock on the null device: step measurement and clamp, the process update
// rule, pause and single step, the GDI mode, the lost device and the frame-rate counter.
#include "shell/frame_loop.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "core/process.h"
#include "media/device/d3d_application.h"
#include "platform/d3d9/null_device.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "shell/window/main_window.h"

namespace {

// Drives RunFrame with a clock the tests set by hand and checks what each frame did. The fixture's
// FrameAt stores the time in now and runs one frame; the frame loop reads that time through the
// installed clock and hands a step to the processes on the stack. RecordingProcess keeps the steps
// it receives and counts its draws, so a test reads back who was updated, how often and by how
// much. A process made later stands above the earlier ones, and the tests never delete one
// themselves: ReleaseAllProcesses does.
class RecordingProcess : public CProcess {
 public:
  RecordingProcess(const char* name, int32_t result = 1) : CProcess(name), result_(result) {}
  int32_t Update(double step) override {
    steps.push_back(step);
    // The step is recorded first, so it is already in the list when the hook puts a new process on
    // top.
    if (onUpdate) onUpdate();
    return result_;
  }
  int32_t Draw() override {
    ++draws;
    return 1;
  }
  std::vector<double> steps;
  int draws = 0;
  std::function<void()> onUpdate;

 private:
  int32_t result_;
};

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameLoopState();
    ResetNullDeviceStats();
    // Sleeps are noted and not waited for, so time moves only when a test changes now. Both
    // lambdas hold this, which is why TearDown replaces the clock before the fixture goes.
    SetFrameClock({[this] { return now; }, [this](uint32_t ms) { sleeps.push_back(ms); }});
    ASSERT_EQ(D3D_CreateApplication(), 1);
    ASSERT_NE(CreateMainWindow(), nullptr);
    ASSERT_TRUE(SUCCEEDED(D3DApp::SetDevice(0, D3DDEVTYPE_HAL)));
  }
  void TearDown() override {
    ReleaseAllProcesses();
    // TearDown also runs when an ASSERT in SetUp fails, so the window may not exist yet.
    if (MainWindow != nullptr) DestroyWindow(MainWindow);
    MSG msg;
    // Empties the thread's message queue, which would otherwise carry leftovers into the next
    // test.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    D3D_DestroyApplication();
    SetFrameClock({});
  }
  // A frame from the main loop at time t.
  void FrameAt(double t) {
    now = t;
    RunFrame(1);
  }

  double now = 0.0;
  std::vector<uint32_t> sleeps;
};

TEST_F(FrameLoopTest, StepsAreMeasuredAndPositiveOnesClamped) {
  struct Case {
    double gap;
    double step;
    bool sleptOneMs;
  };
  // Only a positive gap is raised to the minimum: 0.0005 gives kMinFrameStep, while 0.0 gives
  // DBL_MIN, far below it.
  const Case cases[] = {
      {0.0005, kMinFrameStep, true},  // two frames 0.5 ms apart
      {0.2, kMaxFrameStep, false},    // a 200 ms stall
      {0.03, 0.03, false},            // an ordinary frame
      {0.0, DBL_MIN, true},           // no time at all: the smallest positive step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    ResetFrameLoopState();
    FrameAt(10.0);
    // Drops the sleep of the first frame, which has no previous frame to measure from, so
    // sleeps[0] belongs to the second.
    sleeps.clear();
    FrameAt(10.0 + c.gap);
    // Compared exactly, since a tolerance of 1e-12 would accept zero as well.
    if (c.step == DBL_MIN) {
      EXPECT_EQ(LastFrameStep(), DBL_MIN);
    } else {
      EXPECT_NEAR(LastFrameStep(), c.step, 1e-12);
    }
    EXPECT_EQ(!sleeps.empty() && sleeps[0] == 1, c.sleptOneMs);
    EXPECT_DOUBLE_EQ(LastFrameTime, 10.0 + c.gap);
  }
}

TEST_F(FrameLoopTest, FirstFrameAndInactiveSpellMeasureZeroAndUpdateWithTheSmallestStep) {
  auto* process = new RecordingProcess("Script");
  FrameAt(5.0);  // the start: no previous frame
  ASSERT_EQ(process->steps.size(), 1u);
  EXPECT_EQ(process->steps[0], DBL_MIN);
  EXPECT_EQ(sleeps, std::vector<uint32_t>{1});

  AppActive = 0;
  // The inactive frame measures zero but still moves the last frame time to 9.0. The next step is
  // therefore 9.05 - 9.0 = 0.05, not the 4.05 since the frame at 5.0.
  FrameAt(9.0);
  EXPECT_EQ(process->steps.back(), DBL_MIN);
  AppActive = 1;
  FrameAt(9.05);
  EXPECT_NEAR(process->steps.back(), 0.05, 1e-12);
}

TEST_F(FrameLoopTest, SystemMenuRule) {
  struct Case {
    const char* name;
    int32_t menuResult;
    bool menuActive;
    bool belowActive;
    size_t menuUpdates;
    size_t belowUpdates;
  };
  const Case cases[] = {
      {"inactive menu is still updated", 0, false, true, 1, 0},
      {"non-zero result updates the one below", 1, true, true, 1, 1},
      {"an inactive process below is left alone", 1, true, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFrameLoopState();
    auto* below = new RecordingProcess("Script");
    below->active = c.belowActive;
    // Made second, so the menu lies directly above the script process.
    auto* menu = new RecordingProcess("SystemMenu", c.menuResult);
    menu->active = c.menuActive;
    FrameAt(1.0);
    FrameAt(1.02);
    // Two frames run for each case, hence twice the updates of one frame.
    EXPECT_EQ(menu->steps.size(), 2 * c.menuUpdates);
    EXPECT_EQ(below->steps.size(), 2 * c.belowUpdates);
    if (!menu->steps.empty()) {
      EXPECT_NEAR(menu->steps.back(), 0.02, 1e-12);
    }
    // The next case needs an empty stack, or this menu would stay beneath the new processes.
    ReleaseAllProcesses();
  }
}

TEST_F(FrameLoopTest, WithoutSystemMenuOnlyAnActiveTopIsUpdated) {
  auto* bottom = new RecordingProcess("Script");
  auto* top = new RecordingProcess("Title");
  FrameAt(1.0);
  EXPECT_EQ(top->steps.size(), 1u);
  EXPECT_TRUE(bottom->steps.empty());
  top->active = false;
  FrameAt(1.02);
  // An inactive top blocks the update altogether; it is not passed on to the process below.
  EXPECT_EQ(top->steps.size(), 1u);
  EXPECT_TRUE(bottom->steps.empty());
}

TEST_F(FrameLoopTest, UpdateRepeatsWithZeroStepWhileTheTopChanges) {
  auto* first = new RecordingProcess("Script");
  RecordingProcess* second = nullptr;
  RecordingProcess* third = nullptr;
  RecordingProcess* fourth = nullptr;
  first->onUpdate = [&] {
    // The null check limits the hook to one new process, so the repeated update comes to an end.
    if (second == nullptr) second = new RecordingProcess("battle");
  };
  FrameAt(1.0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->steps.size(), 1u);
  EXPECT_EQ(second->steps, std::vector<double>{0.0});

  // A chain of two new tops in one frame: each new top runs once more with step 0.
  second->onUpdate = [&] {
    if (third == nullptr) third = new RecordingProcess("quest_order");
  };
  FrameAt(1.02);
  ASSERT_NE(third, nullptr);
  third->onUpdate = [&] {
    if (fourth == nullptr) fourth = new RecordingProcess("quest_result");
  };
  FrameAt(1.04);
  ASSERT_NE(fourth, nullptr);
  // At 1.0 second gets 0.0; at 1.02 it gets 0.02 and makes third, which gets 0.0; at 1.04 third
  // gets 0.02 and makes fourth.
  EXPECT_EQ(second->steps.size(), 2u);
  EXPECT_NEAR(second->steps.back(), 0.02, 1e-12);
  ASSERT_EQ(third->steps.size(), 2u);
  EXPECT_EQ(third->steps[0], 0.0);
  EXPECT_NEAR(third->steps[1], 0.02, 1e-12);
  EXPECT_EQ(fourth->steps, std::vector<double>{0.0});
  EXPECT_EQ(first->steps.size(), 1u);
}

TEST_F(FrameLoopTest, PauseAndSingleStep) {
  auto* process = new RecordingProcess("Script");
  FrameAt(1.0);

  // Space while running does nothing.
  MainWndProc(MainWindow, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(StepOnce, 0);
  EXPECT_EQ(LoopPaused, 0);

  MainWndProc(MainWindow, WM_KEYDOWN, VK_PAUSE, 0);
  ASSERT_EQ(LoopPaused, 1);
  FrameAt(1.5);  // a redraw while paused: nothing advances
  EXPECT_EQ(process->steps.back(), 0.0);

  MainWndProc(MainWindow, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(StepOnce, 1);
  EXPECT_EQ(LoopPaused, 0);
  // Two seconds after the first frame, the step is still the fixed kSingleStep, and the loop
  // pauses itself again afterwards.
  FrameAt(3.0);
  EXPECT_DOUBLE_EQ(process->steps.back(), kSingleStep);
  EXPECT_EQ(LoopPaused, 1);
  EXPECT_EQ(StepOnce, 0);

  MainWndProc(MainWindow, WM_KEYDOWN, VK_PAUSE, 0);
  EXPECT_EQ(LoopPaused, 0);
}

TEST_F(FrameLoopTest, GdiModeNestsAndPausesTheFrames) {
  SetGdiMode(1);
  SetGdiMode(1);
  EXPECT_EQ(GdiModeDepth, 2);
  EXPECT_EQ(GdiModeActive, 1);
  EXPECT_EQ(LoopPaused, 1);
  EXPECT_EQ(GetNullDeviceStats().dialogBoxMode, TRUE);

  GdiModePulse();  // inside the mode a pulse changes nothing
  EXPECT_EQ(GdiModeDepth, 2);
  EXPECT_EQ(GdiModeActive, 1);

  auto* process = new RecordingProcess("Script");
  FrameAt(2.0);
  EXPECT_EQ(process->steps.back(), 0.0);

  // The depth falls from 2 to 1, so the mode and the pause hold until the second leave.
  SetGdiMode(0);
  EXPECT_EQ(GdiModeActive, 1);
  EXPECT_EQ(LoopPaused, 1);
  SetGdiMode(0);
  EXPECT_EQ(GdiModeDepth, 0);
  EXPECT_EQ(GdiModeActive, 0);
  EXPECT_EQ(LoopPaused, 0);
  EXPECT_EQ(GetNullDeviceStats().dialogBoxMode, FALSE);
}

TEST_F(FrameLoopTest, EmptyScriptStackClearsToBlackAndDrawsNoProcess) {
  auto* process = new RecordingProcess("Script");
  FrameAt(1.0);
  const NullDeviceStats& stats = GetNullDeviceStats();
  EXPECT_EQ(stats.beginScenes, 1u);
  EXPECT_EQ(stats.endScenes, 1u);
  EXPECT_EQ(stats.presents, 1u);
  EXPECT_EQ(stats.lastClearColor, 0xFF000000u);
  EXPECT_EQ(process->draws, 0);

  uint32_t value = 0;
  TheD3DApplication->device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 1u);
  TheD3DApplication->device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DTEXF_POINT));
}

TEST_F(FrameLoopTest, LostDeviceSkipsTheFrame) {
  auto* process = new RecordingProcess("Script");
  SetNullDeviceCooperativeLevel(D3DERR_DEVICELOST);
  FrameAt(1.0);
  // The loss is noticed before the update, so game time does not advance while nothing can be
  // shown.
  EXPECT_TRUE(process->steps.empty());
  EXPECT_EQ(GetNullDeviceStats().beginScenes, 0u);
  EXPECT_EQ(GetNullDeviceStats().presents, 0u);

  SetNullDeviceCooperativeLevel(D3D_OK);
  FrameAt(1.02);
  EXPECT_EQ(process->steps.size(), 1u);
  EXPECT_EQ(GetNullDeviceStats().presents, 1u);
}

TEST_F(FrameLoopTest, ShownRateChangesOnlyAfterAPeriodLongerThanASecond) {
  // 1,000 frames in 0.9 s, then 0.2 s of nothing.
  for (int i = 0; i < 1000; ++i) FrameAt(100.0 + 0.9 * i / 999);
  EXPECT_EQ(FpsShownCount, 1);
  EXPECT_DOUBLE_EQ(FpsPeriodStart, 100.0);
  // Copied now because the frame that closes the period starts the count again at 1.
  const int32_t counted = FpsFrameCount;
  EXPECT_GE(counted, 1000);
  // 101.1 - 100.0 = 1.1 s exceeds a second, so the total is shown and a new period begins here.
  FrameAt(101.1);
  EXPECT_EQ(FpsShownCount, counted);
  EXPECT_EQ(FpsFrameCount, 1);
  EXPECT_NEAR(FpsPeriodLength, 1.1, 1e-9);
  EXPECT_DOUBLE_EQ(FpsPeriodStart, 101.1);
}

}  // namespace
