// The schedule list and its index by object.
#include "guild/schedule_list.h"

#include <algorithm>
#include <unordered_map>

namespace pellix {

namespace {

// Keeps each schedule in opening order and under its object's address; adding and erasing change
// both together.
std::vector<std::shared_ptr<Schedule>> g_schedules;
std::unordered_map<const CObject*, std::shared_ptr<Schedule>> g_byObject;

}  // namespace

const std::vector<std::shared_ptr<Schedule>>& ScheduleList() { return g_schedules; }

void AppendSchedule(std::shared_ptr<Schedule> schedule) {
  // Done before the move below, which empties the parameter.
  g_byObject[schedule->target] = schedule;
  g_schedules.push_back(std::move(schedule));
}

std::shared_ptr<Schedule> FindScheduleOf(const CObject& object) {
  const auto found = g_byObject.find(&object);
  if (found == g_byObject.end()) return nullptr;
  // A copy, because EraseSchedule destroys the map entry `found` refers to.
  std::shared_ptr<Schedule> schedule = found->second;
  if (!schedule->object.expired()) return schedule;
  EraseSchedule(schedule.get());
  return nullptr;
}

void EraseSchedule(const Schedule* schedule) {
  const auto found =
      std::find_if(g_schedules.begin(), g_schedules.end(),
                   [schedule](const auto& listed) { return listed.get() == schedule; });
  if (found == g_schedules.end()) return;
  // Both owners let go below while the schedule's target is still in use as the key to erase.
  const std::shared_ptr<Schedule> keep = *found;
  g_schedules.erase(found);
  g_byObject.erase(schedule->target);
}

void EraseAllSchedules() {
  g_byObject.clear();
  g_schedules.clear();
}

}  // namespace pellix
