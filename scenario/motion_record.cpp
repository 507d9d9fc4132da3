/*
 * Builds the timed change records and turns elapsed time into eased progress. A record starts with
 * its first progress call, which returns 0 so that the caller can capture start values; later
 * calls add their step and bend the fraction through the curve.
 */
#include "scenario/motion_record.h"

#include <algorithm>

#include "scenario/message_window_state.h"
#include "scenario/replay_state.h"

namespace {

MotionRecord MakeTimedRecord(int32_t kind, double duration) {
  MotionRecord record;
  record.kind = kind;
  record.flags = kMotionActive | (duration > 0 ? kMotionBlocking : 0u);
  record.duration = duration > 0 ? duration : -duration;
  if (TheReplayState.replayActive != 0) TheReplayState.replaySeconds += record.duration;
  return record;
}

}  // namespace

MotionRecord MakeMotion(int32_t kind, float target1, float target2, double duration,
                        int32_t curve) {
  MotionRecord record = MakeTimedRecord(kind, duration);
  record.target1 = target1;
  record.target2 = target2;
  record.curve = curve;
  return record;
}

MotionRecord MakeValueMotion(int32_t kind, int32_t value, double duration) {
  MotionRecord record = MakeTimedRecord(kind, duration);
  record.value = value;
  return record;
}

// Curve 0 must return early, since e would be 1 and the formula would divide by zero. The ends
// stay fixed at 0 and 1. Halfway, curve 1 (e = 0.5) gives 1/3 and curve -1 (e = 2) gives 2/3.
float EaseMotion(float t, int32_t curve) {
  if (curve == 0) return t;
  // In doubles: a script's curve may be any integer, and neither 1 - curve nor curve + 1 may wrap;
  // the steepest curves also need the precision near t = 1.
  const double wide = curve;
  const double e = curve < 0 ? 1.0 - wide : 1.0 / (wide + 1.0);
  return static_cast<float>(1.0 - (e / (t * (e - 1.0) + 1.0) - 1.0) / (e - 1.0));
}

float MotionProgress(MotionRecord& record, double step) {
  if (record.duration == 0 || TheMessageWindow.skipActive) return 1.0f;
  if (step < 0) {
    record.started = 0;
    return 0.0f;
  }
  if (record.started == 0) {
    record.elapsed = 0;
    record.started = 1;
    return 0.0f;
  }
  // Clamping makes the equality test below exact.
  record.elapsed = std::min(record.elapsed + step, record.duration);
  if (record.elapsed == record.duration) return 1.0f;
  return EaseMotion(static_cast<float>(record.elapsed / record.duration), record.curve);
}
