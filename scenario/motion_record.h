// One timed change of a picture (a move, fade, zoom, shake, sound, ...), its eased progress and the
// records scripts queue on layers and sprites.
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint32_t kMotionActive = 1u << 0;
inline constexpr uint32_t kMotionBlocking = 1u << 1;

enum MotionKind : int32_t {
  kMotionCentre = 1,
  kMotionMoveTo = 2,
  kMotionMoveBy = 3,
  kMotionOpacity = 4,
  kMotionZoom = 5,
  kMotionRotate = 6,
  kMotionPause = 7,
  kMotionShake = 8,
  kMotionBlend = 9,
  kMotionRemove = 10,
  kMotionAnimation = 11,
  kMotionLoop = 12,
  kMotionPriority = 13,
  kMotionScroll = 14,
  kMotionSound = 15,
  kMotionColour = 16,
};

struct MotionRecord {
  uint32_t flags = 0;
  int32_t kind = 0;
  float target1 = 0;  // the float target of kinds 1, 2, 3, 5, 6, 8, 14
  float target2 = 0;
  int32_t value = 0;    // the integer target of kinds 4, 9, 11, 13, 15; the ARGB colour of kind 16
  double duration = 0;  // seconds, never negative
  int32_t curve = 0;    // 0 linear, below 0 starts fast, above 0 starts slow
  std::string name;     // the sound file of kind 15, the animation of kind 11
  float start1 = 0;     // captured when the record starts
  float start2 = 0;
  uint32_t startColour = 0;  // kinds 4 and 16
  int32_t started = 0;
  double elapsed = 0;
};

// A positive duration makes an active blocking record; 0 or below an active record running
// alongside the next ones for the absolute duration. While a save replays, the duration is added
// to the replay time.
MotionRecord MakeMotion(int32_t kind, float target1, float target2, double duration, int32_t curve);
MotionRecord MakeValueMotion(int32_t kind, int32_t value, double duration);

// Eased progress 0..1 after a step of `step` seconds; the first call only starts the record (0),
// a zero duration or skip mode gives 1 at once, a negative step restarts the record.
float MotionProgress(MotionRecord& record, double step);

// The curve alone: progress at the fraction t of the duration.
float EaseMotion(float t, int32_t curve);
