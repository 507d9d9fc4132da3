// The whole program as one call, for the executable's `main` and the start-up benchmark: the
// arguments, what runs before `WinMain`, every subsystem's services, `WinMain` and the stops.
#pragma once

int RunProgram(int argc, char** argv);
