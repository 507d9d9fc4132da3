// The list of every schedule in opening order, shared by building and playback, with an index by
// object so that each object's update finds its schedule without walking the list.
#pragma once

#include <memory>
#include <vector>

#include "guild/schedule.h"

namespace pellix {

const std::vector<std::shared_ptr<Schedule>>& ScheduleList();
void AppendSchedule(std::shared_ptr<Schedule> schedule);
// The schedule of this object; null when none, or when the one found belongs to an object that
// died at the same address (it is dropped then).
std::shared_ptr<Schedule> FindScheduleOf(const CObject& object);
void EraseSchedule(const Schedule* schedule);
void EraseAllSchedules();

}  // namespace pellix
