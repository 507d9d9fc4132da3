// The whole program as one call, for the executable's `main` and the start-up benchmark: the
// arguments, what runs before `WinMain`, every subsystem's services, `WinMain` and the stops.
#pragma once

#include <functional>

int RunProgram(int argc, char** argv);
// Tests: called at `WinMain`'s entry, after everything `RunProgram` starts before it.
void SetWinMainEntryHook(std::function<void()> hook);
