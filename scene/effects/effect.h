// `CEffect`: the base of every effect task, placed in the effect table by its constructor and taken
// out by its destructor.
#pragma once

#include <cstdint>

// Flag bits of `CEffect::flags`.
inline constexpr uint32_t kEffectInTable = 1;  // placed in the table
inline constexpr uint32_t kEffectRunning = 2;  // its first `Update` has returned true
inline constexpr uint32_t kEffectKeep = 4;     // a finished task is only taken out, not deleted

// How a task is placed: most reuse a freed index; a few always go to the end so that a later task
// of their layer is also drawn later.
enum class EffectPlacement { kRegister, kAppend };

class CEffect {
 public:
  explicit CEffect(int32_t layer, EffectPlacement placement = EffectPlacement::kRegister);
  // Takes the task out of the table.
  virtual ~CEffect();
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // Tasks that follow a moving unit copy the point (x, y, z) into their own anchor.
  virtual void SetPosition(const float* point);
  // Tasks whose owner fades them take the alpha 0..255.
  virtual void SetAlpha(int32_t alpha);
  // One step of `step` seconds; false when the task has finished.
  virtual bool Update(double step) = 0;
  virtual bool Draw();

  int32_t index = -1;   // the table slot; kept after the task leaves the table
  uint32_t serial = 0;  // stamped by the table when it places the task; never reused
  int32_t layer = 0;    // 0..16
  uint32_t flags = kEffectInTable;
  uint32_t groupMask = 1;  // met by `g_effectPauseMask`, else the task's clock stands still
  uint32_t drawMask = 1;   // met by `g_effectDrawMask`, else a pass skips the task
  double localTime = 0;    // negative while the task waits for its start
};
