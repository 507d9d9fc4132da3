// The main loop and the frame: measured and clamped steps, the pause and GDI-mode flags, the
// process update rule, drawing, presenting and the frame-rate counter.
#pragma once

#include <cstdint>
#include <functional>

#include "core/shell_state.h"
#include "platform/win32/types.h"

// Shell flags and counters, main thread only (`LoopPaused`, `GdiModeActive` and `QuitFlag`
// are in shell_state.h).
extern int32_t StepOnce;            // one frame of 1/30 s while paused
extern int32_t GdiModeDepth;        // nesting of the GDI mode
extern int32_t ScreenResetPending;  // a screen-mode change failed; reset to the restored mode
extern int32_t AppActive;
extern int32_t ShowFps;
extern double LastFrameTime;
extern double FpsPeriodStart;
extern double FpsPeriodLength;
extern int32_t FpsFrameCount;
extern int32_t FpsShownCount;

inline constexpr double kMinFrameStep = 1.0 / 990.0;
inline constexpr double kMaxFrameStep = 1.0 / 15.0;
inline constexpr double kSingleStep = 1.0 / 30.0;

// fromLoop is 1 from the main loop and 0 for an immediate redraw, which neither steps nor polls.
void RunFrame(int32_t fromLoop);
// Runs frames and dispatches messages until WM_QUIT; returns its exit code.
int RunMainLoop(HACCEL accelerators);

// Enter (non-zero) or leave (0) the GDI mode; nests.
void SetGdiMode(int32_t enter);
// Enter and leave at once; changes nothing while the mode is already entered.
void GdiModePulse();

// Draws the frame-rate text while `ShowFps` is set and a font can be made.
void DrawFpsOverlay();

// The window disguise is active: its object exists.
bool IsDisguiseActive();

// The frame's clock and sleep, replaceable by tests. An empty member restores the system's:
// the performance counter (or the millisecond timer when its frequency cannot be read) and Sleep.
struct FrameClock {
  std::function<double()> now;
  std::function<void(uint32_t)> sleep;
};
void SetFrameClock(FrameClock clock);

// The step the last frame used (what updates saw first), for tests and the overlay.
double LastFrameStep();

// Called after every frame the main loop runs, for tests that count frames.
void SetFrameHook(std::function<void()> hook);

// Back to the initial values of every flag and counter above.
void ResetFrameLoopState();
