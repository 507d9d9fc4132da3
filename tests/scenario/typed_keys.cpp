#include "tests/scenario/typed_keys.h"

#include <X11/Xlib.h>

bool KeepCharacterOnAKey(char32_t character) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // Keysyms of characters past Latin-1 are the code point with 0x01000000 added.
  const KeySym wanted = character < 0x100 ? character : character + 0x01000000;
  int low = 0, high = 0, perKey = 0;
  XDisplayKeycodes(display, &low, &high);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
  int free = -1;
  bool carried = false;
  for (int key = high; key >= low && !carried; --key) {
    bool empty = true;
    for (int level = 0; level < perKey; ++level) {
      const KeySym symbol = map[(key - low) * perKey + level];
      if (symbol == wanted) carried = true;
      if (symbol != NoSymbol) empty = false;
    }
    if (empty && free < 0) free = key;
  }
  XFree(map);
  if (!carried && free >= 0) {
    // The same character with and without Shift.
    KeySym both[2] = {wanted, wanted};
    XChangeKeyboardMapping(display, free, 2, both, 1);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return carried || free >= 0;
}
