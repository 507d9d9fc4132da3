// Backlog (Part 5.103). Interim: no window and no history.
#include "scenario/backlog.h"

bool IsBacklogOpen() { return false; }

void CloseBacklog() {}

bool BacklogHasEntries() { return false; }

void OpenBacklog(bool) {}

void BacklogInput(POINT, double, bool&) {}

void DrawBacklog() {}

void CommitBacklogPage() {}

void ResetBacklog() {}
