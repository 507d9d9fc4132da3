// The title screen's keyboard cursor: one hot spot per pickable item with its neighbour in each of
// the four directions; arrow keys move the system pointer between hot spots, Enter and Escape post
// clicks, and shortcut keys move onto their item and click it. `PadToKeys` turns the pad's stick
// and buttons, the wheel and the extra mouse buttons into posted key messages.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/types.h"

// What the cursor needs of a title item: where it is on the screen (client coordinates) and its
// pick value (-1: not pickable).
struct TitleItemPlace {
  RECT screenRect;
  int32_t pickValue;
};

inline constexpr int32_t kNeighbourUnknown = 0x7FFFFFFF;

enum TitleDirection : int32_t { kTitleLeft = 0, kTitleUp = 1, kTitleRight = 2, kTitleDown = 3 };

struct TitleHotSpot {
  POINT hot;         // the centre of the rectangle
  RECT rect;         // client coordinates
  int32_t shortcut;  // a virtual-key code; 0 none
  int32_t neighbours[4] = {kNeighbourUnknown, kNeighbourUnknown, kNeighbourUnknown,
                           kNeighbourUnknown};  // hot spot indexes by TitleDirection
};

class CCursor {
 public:
  virtual ~CCursor() = default;

  // Posts a left (or right) button down and up to the window; true.
  virtual bool Click(HWND window);
  virtual bool RightClick(HWND window);
  // Puts the system pointer on the rectangle's lower middle and posts the move; true.
  virtual bool MoveTo(HWND window, int32_t key, const RECT& rect);

  // Answers a key with the pointer at `pointer` (client coordinates); false when the key does
  // nothing here.
  bool OnKey(HWND window, POINT pointer, int32_t key);

  // Works out every hot spot's neighbours from the hot spots as they stand.
  void ComputeNeighbours();

  std::vector<TitleHotSpot> hotSpots;
  // Left, up, right, down, decide, cancel.
  int32_t keys[6] = {0x25, 0x26, 0x27, 0x28, 0x0D, 0x1B};

 private:
  int32_t TargetFromPointer(POINT pointer, int32_t direction) const;
};

// One hot spot per item with a pick value, in list order (Page Up is the shortcut of 1001, Page
// Down of 1002), then the neighbours.
void BuildTitleHotSpots(CCursor& cursor, std::span<const TitleItemPlace> items);

// The key a window message's virtual key stands for at the title: the application key counts as
// Escape.
int32_t TitleCursorKey(WPARAM virtualKey);

// Once per title update: the stick (with the key repeat), the wheel and the buttons pressed in this
// poll become key messages (and the system-menu command) posted to the main window.
void PadToKeys(double step);
// Forgets the stick's repeat timers (a new title starts with the stick released).
void ResetPadToKeys();
