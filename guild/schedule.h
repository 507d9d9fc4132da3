// Object schedules: timed command lists that play back on one guild scene object. Each frame the
// whole list is evaluated again from the values the object had when its schedule was opened, so a
// tween starts where the previous tween of its kind ends. One schedule at a time is open for
// building.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/planes/tween.h"
#include "platform/d3dx/d3dx_math.h"

namespace pellix {

class CObject;

enum class ScheduleKind : uint32_t {
  kEnd = 1,
  kTimeRate = 2,
  kActive = 3,
  kVisible = 4,
  kRemove = 5,
  kParam = 6,
  kPos = 7,
  kOffset = 8,
  kScale = 9,
  kCenter = 10,
  kAngle = 11,
  kColor = 12,
  kAnime = 13,
  kBackup = 14,
  kRestore = 15,
};

struct ScheduleCommand {
  ScheduleKind kind = ScheduleKind::kEnd;
  double start = 0;
  double duration = 0;
  TweenCurveFn curve = nullptr;  // null: the script function named by curveName
  std::string curveName;
  D3DXVECTOR4 target;  // a tween's target; a NaN component is left alone
  double rate = 0;     // TimeRate
  bool on = false;     // Active, Visible, Remove; the loop flag of Anime
  int32_t index = 0;   // Param
  int32_t value = 0;
  std::string animation;  // Anime
};

// The six values a schedule drives, as (x, y, z, w) rows: position, offset, scale, centre, angle
// (pitch, yaw, roll) and colour.
struct ScheduleValues {
  static constexpr int kRows = 6;
  float rows[kRows][4] = {};

  static ScheduleValues Of(const CObject& object);
  void ApplyTo(CObject& object) const;
};

struct Schedule {
  std::weak_ptr<CObject> object;
  const CObject* target = nullptr;  // the object's address, for the index by object
  double time = 0;
  ScheduleValues start;
  std::vector<ScheduleCommand> commands;
};

// Opens a new schedule for the listed object with the tag, replacing its schedule; nothing changes
// without such an object.
void ScheduleBegin(int32_t tag);
// Appends End at the time and closes the open schedule.
void ScheduleEnd(double time);
// Each appends one command to the open schedule, nothing while none is open; the curve is looked
// up by name as the command is added.
void ScheduleSetTimeRate(double time, double duration, const char* curve, double rate);
void ScheduleSetActive(double time, bool on);
void ScheduleSetVisible(double time, bool on);
void ScheduleSetRemove(double time, bool on);
void ScheduleSetParam(double time, int32_t index, int32_t value);
void ScheduleSetPos(double time, double duration, const char* curve, float x, float y, float z);
void ScheduleSetOffset(double time, double duration, const char* curve, float x, float y, float z);
void ScheduleSetScale(double time, double duration, const char* curve, float x, float y, float z);
void ScheduleSetCenter(double time, double duration, const char* curve, float x, float y, float z);
void ScheduleSetAngle(double time, double duration, const char* curve, float pitch, float yaw,
                      float roll);
void ScheduleSetColor(double time, double duration, const char* curve, float r, float g, float b,
                      float a);
void ScheduleSetAnime(double time, double duration, const char* name, bool loop);
void ScheduleBackup(double time);
void ScheduleRestore(double time);

// The guild hall's own moves, with a fixed curve and no name: a position along the given curve
// (null: the linear value), an offset out and back (a hop), a scale, centre and angle linearly.
void ScheduleMoveAlong(double time, double duration, TweenCurveFn curve, const D3DXVECTOR3& pos);
void ScheduleHop(double time, double duration, const D3DXVECTOR3& offset);
void ScheduleScaleLinear(double time, double duration, const D3DXVECTOR3& scale);
void ScheduleCenterLinear(double time, double duration, const D3DXVECTOR3& center);
void ScheduleAngleLinear(double time, double duration, const D3DXVECTOR3& angle);

// Plays the object's schedule forward by dt; false when it has none or an empty one (which is
// then removed).
bool RunSchedule(CObject& object, double dt);
// Removes the object's schedule; false when it has none.
bool RemoveSchedule(const CObject& object);
// The object of the open schedule; empty when none is open.
std::shared_ptr<CObject> GetScheduleObject();
// Its tag; 0 when none is open.
int32_t GetScheduleTag();
// The open schedule, null when none is open.
const Schedule* OpenSchedule();
// The built-in curve of that name, null for any other.
TweenCurveFn FindCurve(const char* name);
// A command's progress t through its curve: the built-in curve, else the script function of its
// name (t without a name or a script manager, or when the call fails; 0 for a result that is not a
// number).
double EvaluateCurve(const ScheduleCommand& command, double t);
// Drops every schedule.
void ClearSchedules();

}  // namespace pellix
