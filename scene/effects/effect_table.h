// The effect table: every live effect task in one array with a most-recent-first list of freed
// indices and live counts per layer; the frame's step of all tasks, the layer passes that draw
// them, and clearing them all.
#pragma once

#include <cstdint>

#include "services/scene_renderer.h"

class CEffect;

inline constexpr int32_t kEffectLayers = 17;
inline constexpr int32_t kNeverDrawnLayer = 16;

// Live effects per layer 0..16.
extern int32_t g_effectLayerCount[kEffectLayers];
// The step of the `UpdateEffects` call in progress; 0 outside it.
extern double g_effectStepTime;
// Tasks whose group mask does not meet it stand still; all ones at rest.
extern uint32_t g_effectPauseMask;
// Set while a task of group 2 is inside its `Update`, so that tasks it creates join group 2.
extern bool g_inGroup2Step;
// The layer and draw mask that `DrawEffectTable` draws.
extern int32_t g_effectDrawLayer;
extern uint32_t g_effectDrawMask;

// Places the task at the most recently freed index, else at the end, and stamps a fresh
// registration serial into it; its index.
int32_t RegisterEffect(CEffect* task);
// Places the task at the end with a fresh serial; its index.
int32_t AppendEffect(CEffect* task);
// Takes a placed task out: its entry becomes null and its index free. Nothing for a task not placed.
void UnregisterEffect(CEffect* task);
// One step of one entry; false for an empty entry or a task that finished.
bool StepEffect(CEffect* task);

// The table's entry count, freed entries included.
int32_t EffectTableCount();
// How many of those entries are free.
int32_t FreeEffectIndexCount();
// Steps the camera key track, then every task by `step` seconds; true.
bool UpdateEffects(double step);

// Draws the entry when it runs, is on `g_effectDrawLayer` and meets `g_effectDrawMask`.
void DrawOneEffect(CEffect* task);
// Draws the entries 0 .. count - 1 in index order.
void DrawEffectTable(int32_t count);
// One layer pass with the layer's own states; true.
bool DrawEffects(int32_t layer, uint32_t drawMask);
// One layer straight from the table in the states the caller set, the view captured first; the
// world transform comes back and the vertex batch is reset.
void DrawEffectTableLayer(int32_t layer);

// The handle of a placed task: its index and serial.
effect_handle_t EffectHandleOf(const CEffect& task);
// The task the handle names, or null when the entry is empty or holds a task of another serial
// (the named task left and its index was reused).
CEffect* FindEffect(effect_handle_t handle);

// Deletes every task and empties the engine's state and shared resources.
void ClearAllEffects();
// Frees the array and the free-index list without touching the tasks.
void ResetEffectTable();
