#include "tests/scenario/typed_keys.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {

// The connection whose refused requests are noted while a character is put on a key, whether the
// server refused one, and the handler that was in force before: errors of other connections go on
// to it. The default handler ends the process, which would end the whole suite with no word from
// its tests.
Display* watched = nullptr;
bool refused = false;
XErrorHandler earlierHandler = nullptr;

int NoteRefusal(Display* display, XErrorEvent* error) {
  if (display == watched) {
    refused = true;
    return 0;
  }
  return earlierHandler != nullptr ? earlierHandler(display, error) : 0;
}

// Errors of the display are noted in `refused` rather than fatal while it lives.
class RefusalsNoted {
 public:
  explicit RefusalsNoted(Display* display) {
    watched = display;
    refused = false;
    earlierHandler = XSetErrorHandler(NoteRefusal);
  }
  RefusalsNoted(const RefusalsNoted&) = delete;
  RefusalsNoted& operator=(const RefusalsNoted&) = delete;
  ~RefusalsNoted() {
    XSetErrorHandler(earlierHandler);
    earlierHandler = nullptr;
    watched = nullptr;
  }
};

}  // namespace

bool KeepCharacterOnAKey(char32_t character) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "typed keys: no X display to put a character on a key of\n");
    return false;
  }
  bool kept = false;
  {
    const RefusalsNoted noted(display);
    // Keysyms of characters past Latin-1 are the code point with 0x01000000 added.
    const KeySym wanted = character < 0x100 ? character : character + 0x01000000;
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(display, &low, &high);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
    if (map == nullptr || perKey <= 0) {
      std::fprintf(stderr, "typed keys: the display gave no keyboard mapping\n");
    } else {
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
      kept = carried;
      if (!carried && free < 0) std::fprintf(stderr, "typed keys: no key of the display is free\n");
      if (!carried && free >= 0) {
        // The same character with and without Shift.
        KeySym both[2] = {wanted, wanted};
        XChangeKeyboardMapping(display, free, 2, both, 1);
        XSync(display, False);
        kept = !refused;
        if (!kept) std::fprintf(stderr, "typed keys: the display refused the key's new mapping\n");
      }
    }
    if (map != nullptr) XFree(map);
  }
  XCloseDisplay(display);
  return kept;
}
