// The gallery's replay and viewer: the replay menu of a scene entry (one row per alternative,
// greyed until unlocked), the call of the chosen alternative's script, and the picture viewer
// "title_cg".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct UiWindow;

inline constexpr int32_t kReplayEntryCount = 8;

inline constexpr uint32_t kReplayAvailableColour = 0xFF734D44;
inline constexpr uint32_t kReplayLockedColour = 0xFF808080;

struct ReplayMenuState {
  int32_t replayEntry = -1;  // the gallery entry whose replay menu was opened last
  UiWindow* window = nullptr;
  int32_t entryCount = 0;
  int32_t chosen = -1;  // the chosen row; -1 none
  std::array<uint32_t, kReplayEntryCount> colours = {
      kReplayAvailableColour, kReplayAvailableColour, kReplayAvailableColour,
      kReplayAvailableColour, kReplayAvailableColour, kReplayAvailableColour,
      kReplayAvailableColour, kReplayAvailableColour};
};

extern ReplayMenuState TheReplayMenu;

// An entry's alternatives, its name split at "+".
std::vector<std::string> SplitAlternatives(const std::string& name);

// `_MeMenu`: the replay menu of the entry, or (one alternative) its replay at once.
void OpenReplayMenu(int32_t entry, const std::array<const char*, kReplayEntryCount>& texts);
// `_MeCall`: the chosen alternative's script at the label; false without that alternative.
bool CallMeScript(int32_t alternative, const char* label);
// `_CallVisual`: "title_cg" at the entry's first alternative (else "normal"); false when it has no
// "normal", the entry does not exist or there is no script host.
bool CallVisual(int32_t entry);
// Each title update: a chosen row goes to the script "title" at "_mecall" with "Result" set to it.
bool RunReplayChoice();

void CloseReplayMenu();
bool IsReplayMenuOpen();
// The menu closed and forgotten, the replay entry and colours as at start.
void ResetReplayMenu();
