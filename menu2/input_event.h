// `menu2::Input_ID` and `menu2::SInputEvent`: the menu inputs the tree delivers to its widgets, and
// the flags a widget hands back while one event travels through the front group.
#pragma once

#include <cstdint>

namespace menu2 {

enum Input_ID : int32_t {
  INPUT_UP = 1,
  INPUT_DOWN = 2,
  INPUT_LEFT = 3,
  INPUT_RIGHT = 4,
  INPUT_PAGE_UP = 5,
  INPUT_PAGE_DOWN = 6,
  INPUT_PAGE_UP_SHIFT = 7,
  INPUT_PAGE_DOWN_SHIFT = 8,
  INPUT_HOME = 9,
  INPUT_END = 10,
  INPUT_HOME_SHIFT = 11,
  INPUT_END_SHIFT = 12,
  INPUT_PREV_WIDGET = 13,
  INPUT_NEXT_WIDGET = 14,
  INPUT_DECIDE = 15,
  INPUT_CANCEL = 16,
  INPUT_SPACE = 17,
  INPUT_MOUSE_LEFT = 18,
  INPUT_MOUSE_RIGHT = 19,
  INPUT_WHEEL_UP = 20,
  INPUT_WHEEL_DOWN = 21,
  INPUT_POINTER = 22,
};
inline constexpr int32_t kInputIdCount = 22;

// Low half of the state word: modifiers.
inline constexpr uint32_t kModShift = 0x1;
inline constexpr uint32_t kModCtrl = 0x2;
inline constexpr uint32_t kModAlt = 0x4;
inline constexpr uint32_t kModMouse0 = 0x8;
inline constexpr uint32_t kModMouse1 = 0x10;
inline constexpr uint32_t kModMouse2 = 0x20;
// High half: the phase.
inline constexpr uint32_t kPhaseRelease = 0x00000;  // also a plain pointer move
inline constexpr uint32_t kPhasePress = 0x10000;
inline constexpr uint32_t kPhaseRepeat = 0x30000;
inline constexpr uint32_t kPhaseResend = 0x40000;

// The position of an absent pointer (the game window is not active).
inline constexpr int32_t kNoPointer = INT32_MIN;

struct SInputEvent {
  int32_t id = -1;
  uint32_t state = 0;
  int32_t x = kNoPointer;
  int32_t y = kNoPointer;

  uint32_t phase() const { return state & 0xFFFF0000u; }
};

// Flags of one delivery.
inline constexpr uint32_t kInputConsumed = 1;      // no widget further back sees the event
inline constexpr uint32_t kInputPointerTaken = 2;  // a widget in front has the pointer
inline constexpr uint32_t kInputDelivered = 4;     // the root adds it after every delivery
inline constexpr uint32_t kInputHover = 8;         // over something the widget reacts to

}  // namespace menu2
