// Branches, engine switches and the curtain, and the installer of the choice, link,
// switch and variable entries of the scenario's service table.
#pragma once

#include <array>
#include <cstdint>

struct scenario_services;

// `_branch`: the top script frame jumps to the label at `index` (0..15) when it is not empty;
// an index outside 0..15 logs "Branch(%d): error no. (%d)".
void Branch(int32_t index, const std::array<const char*, 16>& labels);
// `_SetSystemFlag` and `_GetSystemFlag` with the side effects of the switch table.
void SetSystemFlag(int32_t index, bool value);
bool GetSystemFlag(int32_t index);
// `_curtain`: mode and wait only with letterbox bars; the click-wait cursor hidden; skip ended
// unless "MsgSkipLowCancel" is on.
void SetCurtain(int32_t mode, double seconds);

// Puts `OpenChoiceWindow`, `AddSelectItem`, `BranchToLabel`, `StartLink`, `SetSystemFlag`,
// `GetSystemFlag`, `SetCurtain`, `SetMenuPos`, `SetMenuColor` and `InitVariables` in place.
void InstallChoiceServices(scenario_services& services);
