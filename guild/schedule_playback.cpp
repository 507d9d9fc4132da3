// Playing a schedule: every command that has started is evaluated again from the start values,
// tweens chaining through their kind's base value, and the object takes the result.
#include <algorithm>
#include <cmath>
#include <memory>

#include "guild/guild_object.h"
#include "guild/schedule.h"
#include "guild/schedule_list.h"

namespace pellix {

namespace {

// Works out an object's values for one step from its schedule. RunSchedule advances the time,
// makes two copies of the opening values and hands each started command to Evaluate in list order.
// Tweens write the value to show into `out` and the next tween's starting point into `base`, while
// the other kinds act on the object or mark the end. `out` is applied last, as a whole.
enum ValueRow { kPosRow, kOffsetRow, kScaleRow, kCenterRow, kAngleRow, kColorRow };

void SetRow(float* row, const D3DXVECTOR3& v) {
  row[0] = v.x;
  row[1] = v.y;
  row[2] = v.z;
}

D3DXVECTOR3 Row3(const float* row) { return D3DXVECTOR3(row[0], row[1], row[2]); }

// The value row a tween kind drives.
int RowOfTween(ScheduleKind kind) {
  // kPos (7) gives row 0 and kColor (12) row 5, so both enums must keep the same order. Any other
  // kind would index outside the rows.
  return static_cast<int>(kind) - static_cast<int>(ScheduleKind::kPos);
}

struct Playback {
  ScheduleValues out;
  ScheduleValues base;
  bool end = false;
};

void ApplyTween(const ScheduleCommand& command, double e, double e1, Playback& playback) {
  const int row = RowOfTween(command.kind);
  const int components = command.kind == ScheduleKind::kColor ? 4 : 3;
  const float target[4] = {command.target.x, command.target.y, command.target.z, command.target.w};
  for (int i = 0; i < components; ++i) {
    if (std::isnan(target[i])) continue;
    float& base = playback.base.rows[row][i];
    // `out` comes first because the next line overwrites `base`. From base 10 to target 20 with e
    // 0.5 and e1 1, the object shows 15 and the next tween starts at 20. A curve that ends at 0
    // leaves the base at 10.
    playback.out.rows[row][i] = static_cast<float>((target[i] - base) * e + base);
    base = static_cast<float>((target[i] - base) * e1 + base);
  }
}

// The one-time effect of a command that fired in this step.
void Fire(const ScheduleCommand& command, CObject& object, double time) {
  switch (command.kind) {
    case ScheduleKind::kTimeRate: object.SetTimeRate(command.rate); break;
    case ScheduleKind::kActive: object.SetFlag(CObject::kActive, command.on); break;
    case ScheduleKind::kVisible: object.SetFlag(CObject::kShown, command.on); break;
    case ScheduleKind::kRemove: object.SetFlag(CObject::kRemove, command.on); break;
    case ScheduleKind::kParam: object.SetParam(command.index, command.value); break;
    case ScheduleKind::kAnime:
      object.StopAnime();
      object.StartAnime(command.animation.c_str(), command.on, time - command.start);
      break;
    case ScheduleKind::kBackup: object.Backup(); break;
    default: break;
  }
}

double Progress(const ScheduleCommand& command, double time) {
  // A zero, negative or NaN duration counts as finished, so the tween jumps to its end without a
  // division by zero.
  if (!(command.duration > 0)) return 1;
  return std::clamp((time - command.start) / command.duration, 0.0, 1.0);
}

bool IsTween(ScheduleKind kind) {
  return kind >= ScheduleKind::kPos && kind <= ScheduleKind::kColor;
}

void Evaluate(const Schedule& schedule, size_t i, CObject& object, double prev,
              Playback& playback) {
  const ScheduleCommand& command = schedule.commands[i];
  const double time = schedule.time;
  // With the caller's test this means prev <= start < time, so a command fires in one step only.
  // With steps of 0.5, a start of 0.5 is passed over by the step 0 to 0.5 and fires in the step
  // 0.5 to 1.
  const bool fires = command.start >= prev;
  if (command.kind == ScheduleKind::kEnd) {
    // Only marked here: the commands after it are still evaluated and the final values applied
    // before the schedule goes.
    playback.end = true;
  } else if (IsTween(command.kind)) {
    const double e = EvaluateCurve(command, Progress(command, time));
    // Indexed again because a script curve may append to this schedule and move the vector, which
    // leaves `command` dangling.
    const double e1 = EvaluateCurve(schedule.commands[i], 1.0);
    ApplyTween(schedule.commands[i], e, e1, playback);
  } else if (command.kind == ScheduleKind::kRestore) {
    // Runs again in each step after its start, since evaluation begins anew from the opening
    // values. Tweens listed before it lose their effect, and those after it start from the
    // restored values.
    object.Restore();
    playback.out = playback.base = ScheduleValues::Of(object);
  } else if (fires) {
    Fire(command, object, time);
  }
}

}  // namespace

ScheduleValues ScheduleValues::Of(const CObject& object) {
  ScheduleValues values;
  SetRow(values.rows[kPosRow], object.GetPos());
  SetRow(values.rows[kOffsetRow], object.GetOffset());
  SetRow(values.rows[kScaleRow], object.GetScale());
  SetRow(values.rows[kCenterRow], object.GetCenter());
  SetRow(values.rows[kAngleRow], object.GetAngle());
  const D3DXVECTOR4 color = object.GetColor();
  float* row = values.rows[kColorRow];
  row[0] = color.x;
  row[1] = color.y;
  row[2] = color.z;
  row[3] = color.w;
  return values;
}

void ScheduleValues::ApplyTo(CObject& object) const {
  object.SetPosV(Row3(rows[kPosRow]));
  object.SetOffsetV(Row3(rows[kOffsetRow]));
  object.SetScaleV(Row3(rows[kScaleRow]));
  object.SetCenterV(Row3(rows[kCenterRow]));
  object.SetAngleV(Row3(rows[kAngleRow]));
  const float* color = rows[kColorRow];
  object.SetColorV(D3DXVECTOR4(color[0], color[1], color[2], color[3]));
}

bool RunSchedule(CObject& object, double dt) {
  // Held for the run: a script curve may replace or end this very schedule.
  const std::shared_ptr<Schedule> schedule = FindScheduleOf(object);
  if (schedule == nullptr) return false;
  if (schedule->commands.empty()) {
    EraseSchedule(schedule.get());
    return false;
  }
  const double prev = schedule->time;
  schedule->time += dt;
  Playback playback{schedule->start, schedule->start};
  // The size is read on each turn, as a script curve may add commands during the loop.
  for (size_t i = 0; i < schedule->commands.size(); ++i) {
    if (schedule->commands[i].start < schedule->time)
      Evaluate(*schedule, i, object, prev, playback);
  }
  playback.out.ApplyTo(object);
  // Looked up by its own address: if a script has already replaced it, nothing is found and the
  // new schedule stays.
  if (playback.end) EraseSchedule(schedule.get());
  return true;
}

}  // namespace pellix
