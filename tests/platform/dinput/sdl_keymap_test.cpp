// The scancode table: the keys the game binds by default and reads for directions, the Japanese
// keys, and scancodes without a key or out of range.
#include "platform/dinput/sdl_keymap.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/dinput/dik_codes.h"

TEST(SdlKeymapTest, MapsScancodesToKeyCodes) {
  struct Case {
    // A plain int rather than SDL_Scancode, so that -1 and values past SDL_NUM_SCANCODES can be
    // passed in. These must give 0, the answer for no key, and not index outside the table.
    int scancode;
    uint8_t dik;
  };
  // Codes written as numbers do not depend on the constants in dik_codes.h. Return and keypad
  // Enter must stay apart: 0x1C and 0x9C differ only in the top bit.
  const Case cases[] = {
      {SDL_SCANCODE_Z, DIK_Z},
      {SDL_SCANCODE_X, DIK_X},
      {SDL_SCANCODE_C, DIK_C},
      {SDL_SCANCODE_A, DIK_A},
      {SDL_SCANCODE_D, DIK_D},
      {SDL_SCANCODE_SPACE, DIK_SPACE},
      {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_BACKSPACE, 0x0E},
      {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_KP_1, 0x4F},
      {SDL_SCANCODE_KP_3, 0x51},
      {SDL_SCANCODE_KP_7, 0x47},
      {SDL_SCANCODE_KP_9, 0x49},
      {SDL_SCANCODE_KP_5, 0x4C},
      {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
      {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
      {SDL_SCANCODE_UNKNOWN, 0},
      {SDL_SCANCODE_AGAIN, 0},
      {-1, 0},
      {SDL_NUM_SCANCODES, 0},
      {100000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DikFromSdlScancode(c.scancode), c.dik) << "scancode " << c.scancode;
}

TEST(SdlKeymapTest, EveryLetterDigitAndFunctionKeyHasACode) {
  // SDL numbers these scancodes without a gap, so the loop also covers Return, Escape, Space and
  // the punctuation keys between the digits and F1.
  for (int scancode = SDL_SCANCODE_A; scancode <= SDL_SCANCODE_F12; ++scancode) {
    EXPECT_NE(DikFromSdlScancode(scancode), 0) << "scancode " << scancode;
  }
  // The keypad block: its operators, Enter, the digits and the period.
  for (int scancode = SDL_SCANCODE_KP_DIVIDE; scancode <= SDL_SCANCODE_KP_PERIOD; ++scancode) {
    EXPECT_NE(DikFromSdlScancode(scancode), 0) << "scancode " << scancode;
  }
}
