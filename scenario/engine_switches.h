// The engine switches, the link list and the choice state: module-level values, made
// with the defaults below at program start; the scenario reset sets switches 0, 1 and 2 on and the
// others it names off.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct UiWindow;

// Switch numbers. 3 is `autoMode` of the message window, 7 reads the quitting flag,
// 9 and 10 are the settings of those names, 14 reads `skipActive` and 15 the `MsgSkipLowCancel`
// setting: those are kept where they belong, not in the array.
enum EngineSwitch : int32_t {
  kLoadAllowed = 0,
  kSaveAllowed = 1,
  kTitleAllowed = 2,
  kAutoModeSwitch = 3,
  kSkipForbidden = 4,
  kBacklogForbidden = 5,
  kBacklogRecordingOff = 6,
  kQuittingSwitch = 7,
  kInputLocked = 8,
  kAdvEffectSwitch = 9,
  kMovieSkipSwitch = 10,
  kPositionFrozen = 11,
  kChoiceSkipForbidden = 12,
  kPostingAllowed = 13,
  kSkipSwitch = 14,
  kSkipLowCancelSwitch = 15,
};
inline constexpr int kEngineSwitchCount = 16;

// One `_setlink` record; records with the same code are one link.
struct LinkRecord {
  std::string sprite;
  int32_t code = 0;
  std::map<int32_t, std::string> animations;  // by number 0 to 4
};

struct EngineSwitches {
  // 32-bit values, 0 or 1, by switch number.
  std::array<int32_t, kEngineSwitchCount> values{1, 1, 1};

  // Choice state.
  UiWindow* pendingChoiceWindow = nullptr;           // filled by `_param`, shown by `_select`
  uint8_t choiceOpen = 0;                            // a choice window is shown
  int32_t choiceId = 0;                              // the id of the last `_select`
  int32_t choiceCancellable = 0;                     // the cancel argument of the last `_select`
  std::pair<float, float> menuPosition{0.5f, 0.5f};  // `_SetMenuPos`
  uint32_t menuColor = 0xFFFFFFFF;                   // `_SetMenuColor`
  std::map<UiWindow*, std::pair<float, float>> windowPositions;

  // Link state.
  std::vector<LinkRecord> links;
  int32_t hoveredLink = -1;     // index into `links` under the pointer
  int32_t linkWait = 0;         // `_startlink` waits for a click
  uint8_t linkCancellable = 0;  // the wait may be cancelled

  int32_t& operator[](int32_t index) { return values[static_cast<size_t>(index)]; }
  int32_t operator[](int32_t index) const { return values[static_cast<size_t>(index)]; }
};

extern EngineSwitches TheEngineSwitches;

// Switch 8 is on: the reader cannot act on the message.
inline bool IsInputLocked() { return TheEngineSwitches[kInputLocked] != 0; }
