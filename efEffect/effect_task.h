// Starting an effect task from a creator: the effect table owns it from its construction.
#pragma once

#include <utility>

// The new task, or null when the effect table could not take it (it is then deleted at once).
template <typename Task, typename... Arguments>
Task* StartTask(Arguments&&... arguments) {
  auto* task = new Task(std::forward<Arguments>(arguments)...);
  if (task->index != -1) return task;
  delete task;
  return nullptr;
}
