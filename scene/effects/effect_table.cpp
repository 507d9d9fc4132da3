// The effect table and the frame's step of its tasks.
#include "scene/effects/effect_table.h"

#include <vector>

#include "core/shell_state.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_resources.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_texture.h"
#include "script/running_battle.h"
#include "services/skill_effects.h"

int32_t g_effectLayerCount[kEffectLayers] = {};
double g_effectStepTime = 0;
uint32_t g_effectPauseMask = 0xFFFFFFFF;
bool g_inGroup2Step = false;
int32_t g_effectDrawLayer = kNeverDrawnLayer;
uint32_t g_effectDrawMask = 0xFFFFFFFF;

namespace {

// Entries of tasks that left hold null; the array never shrinks while the table lives.
std::vector<CEffect*> g_effectTable;
// Indices of null entries; the last pushed is reused first.
std::vector<int32_t> g_freeEffectIndices;
// The serial the next placed task gets; it keeps counting across clears, so that a handle kept
// from before a clear never names a later task.
uint32_t g_nextEffectSerial = 1;

void StampSerial(CEffect* task) {
  task->serial = g_nextEffectSerial++;
  if (g_nextEffectSerial == 0) g_nextEffectSerial = 1;  // 0 names no task
}

}  // namespace

int32_t RegisterEffect(CEffect* task) {
  if (g_freeEffectIndices.empty()) return AppendEffect(task);
  const int32_t index = g_freeEffectIndices.back();
  g_freeEffectIndices.pop_back();
  g_effectTable[static_cast<size_t>(index)] = task;
  StampSerial(task);
  return index;
}

int32_t AppendEffect(CEffect* task) {
  g_effectTable.push_back(task);
  StampSerial(task);
  return static_cast<int32_t>(g_effectTable.size()) - 1;
}

void UnregisterEffect(CEffect* task) {
  if ((task->flags & kEffectInTable) == 0) return;
  task->flags &= ~kEffectInTable;
  g_effectTable[static_cast<size_t>(task->index)] = nullptr;
  g_freeEffectIndices.push_back(task->index);
  --g_effectLayerCount[task->layer];
}

bool StepEffect(CEffect* task) {
  if (task == nullptr) return false;
  double dt = g_effectStepTime;
  if (task->localTime < 0) {
    task->localTime += dt;  // a delay counts down whatever the group
    if (task->localTime < 0) return true;
  }
  if ((task->groupMask & 2) != 0) g_inGroup2Step = true;
  if ((task->flags & kEffectRunning) == 0 || (task->groupMask & g_effectPauseMask) == 0) dt = 0;
  task->localTime += dt;
  const bool alive = task->Update(dt);
  g_inGroup2Step = false;
  if (alive) {
    task->flags |= kEffectRunning;
    return true;
  }
  if ((task->flags & kEffectKeep) != 0)
    UnregisterEffect(task);  // its owner keeps it
  else
    delete task;
  return false;
}

int32_t EffectTableCount() { return static_cast<int32_t>(g_effectTable.size()); }

int32_t FreeEffectIndexCount() { return static_cast<int32_t>(g_freeEffectIndices.size()); }

bool UpdateEffects(double step) {
  SkillEffectsServices().StepCameraTrack(step);
  g_effectStepTime = step;
  // Tasks appended during the pass wait for the next frame; the array may move under a step.
  const size_t count = g_effectTable.size();
  for (size_t i = 0; i < count; ++i) StepEffect(g_effectTable[i]);
  if (step != 0) AgeRecentSounds(step);
  g_effectStepTime = 0;
  return true;
}

void DrawOneEffect(CEffect* task) {
  if (task == nullptr || task->localTime < 0) return;
  if ((task->drawMask & g_effectDrawMask) != 0 && task->layer == g_effectDrawLayer &&
      (task->flags & kEffectRunning) != 0)
    task->Draw();
}

void DrawEffectTable(int32_t count) {
  for (int32_t i = 0; i < count; ++i) DrawOneEffect(g_effectTable[static_cast<size_t>(i)]);
}

void ClearAllEffects() {
  EffectsClearedSwitch = 1;
  // Each destructor unregisters, which refills the free list that the reset then empties.
  for (size_t i = 0; i < g_effectTable.size(); ++i) delete g_effectTable[i];
  ResetEffectTable();
  g_effectResources.Clear();
  ReleaseTextureHandle(&g_effectView.heldTexture);
  ClearRecentSounds();
  SkillEffectsServices().ClearCameraTrack();
  // An effect that held the battle camera has gone with the rest. Effects are cleared without a
  // battle too (the scenario's reset, the guild hall, a battle's own teardown): nothing is held then.
  if (current_battle_system() != nullptr) hold_battle_camera(false);
}

void ResetEffectTable() {
  g_effectTable = {};
  g_freeEffectIndices = {};
}

effect_handle_t EffectHandleOf(const CEffect& task) { return {task.index, task.serial}; }

CEffect* FindEffect(effect_handle_t handle) {
  if (handle.index < 0 || size_t(handle.index) >= g_effectTable.size()) return nullptr;
  CEffect* task = g_effectTable[size_t(handle.index)];
  if (task == nullptr || task->serial != handle.serial || handle.serial == 0) return nullptr;
  return task;
}
