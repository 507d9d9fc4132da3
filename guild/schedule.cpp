// The schedule list, the open schedule and the commands appended to it.
#include "guild/schedule.h"

#include "guild/guild_object.h"
#include "guild/object_list.h"
#include "guild/schedule_list.h"

namespace pellix {

namespace {

// Builds timed command lists into whichever schedule is open. ScheduleBegin registers a new
// schedule in the shared list and points this weak pointer at it; the setters then pass through
// Append, directly or by a helper, until ScheduleEnd adds the closing command and lets go. The
// list is the owner, so a schedule erased there and held by nobody else stops being open by
// itself, and later setters do nothing.
std::weak_ptr<Schedule> g_open;

std::string ScheduleNameOf(const char* text) { return text != nullptr ? text : ""; }

// A command of the kind at the time, appended to the open schedule; null while none is open.
ScheduleCommand* Append(ScheduleKind kind, double time) {
  // The result points into the command vector, so it holds only until the next append, which may
  // move the vector. Callers fill it in at once.
  const std::shared_ptr<Schedule> open = g_open.lock();
  if (open == nullptr) return nullptr;
  // Commands stay in call order and are not sorted by time. Playback walks them in this order, so
  // chained tweens of one kind should be appended in the order of their times.
  ScheduleCommand& command = open->commands.emplace_back();
  command.kind = kind;
  command.start = time;
  return &command;
}

ScheduleCommand* AppendTween(ScheduleKind kind, double time, double duration, const char* curve,
                             const D3DXVECTOR4& target) {
  ScheduleCommand* command = Append(kind, time);
  if (command == nullptr) return nullptr;
  command->duration = duration;
  // The name is kept beside the looked-up curve because EvaluateCurve falls back to it when the
  // lookup gave null. A null name becomes empty, which cannot be called as a script function.
  command->curveName = ScheduleNameOf(curve);
  command->curve = FindCurve(curve);
  command->target = target;
  return command;
}

// With no curve name stored, a null curve makes EvaluateCurve return the progress itself, a linear
// tween. The w of 0 is never applied, since playback reads w for colour only.
void AppendFixedTween(ScheduleKind kind, double time, double duration, TweenCurveFn curve,
                      const D3DXVECTOR3& target) {
  ScheduleCommand* command = Append(kind, time);
  if (command == nullptr) return;
  command->duration = duration;
  command->curve = curve;
  command->target = D3DXVECTOR4(target.x, target.y, target.z, 0);
}

void AppendSwitch(ScheduleKind kind, double time, bool on) {
  if (ScheduleCommand* command = Append(kind, time)) command->on = on;
}

}  // namespace

void ScheduleBegin(int32_t tag) {
  const std::shared_ptr<CObject> object = FindObjectById(tag);
  if (object == nullptr) return;
  // The index holds one schedule per object. If the old one stayed listed, erasing it later would
  // also remove the index entry of its replacement.
  RemoveSchedule(*object);
  auto schedule = std::make_shared<Schedule>();
  schedule->object = object;
  schedule->target = object.get();
  // Taken once, here: playback writes all six values from this snapshot in each step, so a
  // position set on the object afterwards is overwritten.
  schedule->start = ScheduleValues::Of(*object);
  AppendSchedule(schedule);
  // A schedule still open at this point stays in the list and plays on, but takes no more
  // commands.
  g_open = schedule;
}

void ScheduleEnd(double time) {
  // Playback removes a schedule that has commands only once an End has started, so without this
  // one it stays listed after its last tween.
  if (Append(ScheduleKind::kEnd, time) == nullptr) return;
  g_open.reset();
}

void ScheduleSetTimeRate(double time, double duration, const char* curve, double rate) {
  ScheduleCommand* command =
      AppendTween(ScheduleKind::kTimeRate, time, duration, curve, D3DXVECTOR4());
  if (command != nullptr) command->rate = rate;
}

void ScheduleSetActive(double time, bool on) { AppendSwitch(ScheduleKind::kActive, time, on); }
void ScheduleSetVisible(double time, bool on) { AppendSwitch(ScheduleKind::kVisible, time, on); }
void ScheduleSetRemove(double time, bool on) { AppendSwitch(ScheduleKind::kRemove, time, on); }

void ScheduleSetParam(double time, int32_t index, int32_t value) {
  ScheduleCommand* command = Append(ScheduleKind::kParam, time);
  if (command == nullptr) return;
  command->index = index;
  command->value = value;
}

void ScheduleSetPos(double time, double duration, const char* curve, float x, float y, float z) {
  // A NaN coordinate leaves that axis to the earlier tweens: (5, NaN, 0) drives x and z and does
  // not touch y.
  AppendTween(ScheduleKind::kPos, time, duration, curve, D3DXVECTOR4(x, y, z, 0));
}

void ScheduleSetOffset(double time, double duration, const char* curve, float x, float y, float z) {
  AppendTween(ScheduleKind::kOffset, time, duration, curve, D3DXVECTOR4(x, y, z, 0));
}

void ScheduleSetScale(double time, double duration, const char* curve, float x, float y, float z) {
  AppendTween(ScheduleKind::kScale, time, duration, curve, D3DXVECTOR4(x, y, z, 0));
}

void ScheduleSetCenter(double time, double duration, const char* curve, float x, float y, float z) {
  AppendTween(ScheduleKind::kCenter, time, duration, curve, D3DXVECTOR4(x, y, z, 0));
}

void ScheduleSetAngle(double time, double duration, const char* curve, float pitch, float yaw,
                      float roll) {
  AppendTween(ScheduleKind::kAngle, time, duration, curve, D3DXVECTOR4(pitch, yaw, roll, 0));
}

void ScheduleSetColor(double time, double duration, const char* curve, float r, float g, float b,
                      float a) {
  AppendTween(ScheduleKind::kColor, time, duration, curve, D3DXVECTOR4(r, g, b, a));
}

void ScheduleSetAnime(double time, double duration, const char* name, bool loop) {
  ScheduleCommand* command = Append(ScheduleKind::kAnime, time);
  if (command == nullptr) return;
  command->duration = duration;
  command->animation = ScheduleNameOf(name);
  command->on = loop;
}

void ScheduleBackup(double time) { Append(ScheduleKind::kBackup, time); }
void ScheduleRestore(double time) { Append(ScheduleKind::kRestore, time); }

void ScheduleMoveAlong(double time, double duration, TweenCurveFn curve, const D3DXVECTOR3& pos) {
  AppendFixedTween(ScheduleKind::kPos, time, duration, curve, pos);
}

void ScheduleHop(double time, double duration, const D3DXVECTOR3& offset) {
  AppendFixedTween(ScheduleKind::kOffset, time, duration, t_rlerp, offset);
}

void ScheduleScaleLinear(double time, double duration, const D3DXVECTOR3& scale) {
  AppendFixedTween(ScheduleKind::kScale, time, duration, t_lerp, scale);
}

void ScheduleCenterLinear(double time, double duration, const D3DXVECTOR3& center) {
  AppendFixedTween(ScheduleKind::kCenter, time, duration, t_lerp, center);
}

void ScheduleAngleLinear(double time, double duration, const D3DXVECTOR3& angle) {
  AppendFixedTween(ScheduleKind::kAngle, time, duration, t_lerp, angle);
}

bool RemoveSchedule(const CObject& object) {
  const std::shared_ptr<Schedule> schedule = FindScheduleOf(object);
  if (schedule == nullptr) return false;
  // The local pointer keeps the schedule alive while the list and the index both drop it.
  EraseSchedule(schedule.get());
  return true;
}

std::shared_ptr<CObject> GetScheduleObject() {
  const std::shared_ptr<Schedule> open = g_open.lock();
  // Null also when a schedule is open but its object has died, as the schedule holds the object
  // weakly.
  return open != nullptr ? open->object.lock() : nullptr;
}

int32_t GetScheduleTag() {
  const std::shared_ptr<CObject> object = GetScheduleObject();
  return object != nullptr ? object->tag : 0;
}

// The temporary lock ends with this statement, so the caller gets a borrowed pointer, good only
// while the list or a running playback holds the schedule.
const Schedule* OpenSchedule() { return g_open.lock().get(); }

void ClearSchedules() {
  EraseAllSchedules();
  // Needed when this is called from a script curve: RunSchedule still holds the schedule then, so
  // the weak pointer would not expire yet.
  g_open.reset();
}

}  // namespace pellix
