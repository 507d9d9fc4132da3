// Accelerators: which key messages become WM_COMMAND, with which modifiers.
#include "platform/win32/accelerator_table.h"

#include <gtest/gtest.h>

#include "tests/platform/messages/test_window.h"

namespace {

// One table of three accelerators is tried against a list of key messages, with the modifiers
// coming from an installed query or from the message's own lParam. A match must return 1 and leave
// a single WM_COMMAND in the window's record; anything else must return 0 and leave the record
// empty. The query stays installed from one call to the next, so every case sets it anew and the
// test clears it at the end.
constexpr WORD kF4 = 0x73;
constexpr WORD kF5 = 0x74;
constexpr WORD kKeyI = 'I';
// Bit 29 of a key message's lParam is the context code, set when Alt was down as the key was
// pressed.
constexpr LPARAM kAltContext = LPARAM{1} << 29;

TEST(AcceleratorTableTest, KeysWithExactlyTheirModifiersBecomeCommands) {
  const ACCEL entries[] = {
      {FVIRTKEY, kF5, 40001},
      {FVIRTKEY | FALT, kF4, 40002},
      {FVIRTKEY | FSHIFT, kKeyI, 40003},
  };
  HACCEL table = CreateAcceleratorTableA(entries, 3);
  ASSERT_TRUE(table);
  HWND window = MakeWindow("accelerators");

  struct Case {
    const char* name;
    UINT message;
    WPARAM key;
    LPARAM lParam;
    BYTE held;     // 0xFF: no modifier query installed
    WORD command;  // 0: not an accelerator
  };
  const Case cases[] = {
      {"F5", WM_KEYDOWN, kF5, 0, 0, 40001},
      {"F5 released", WM_KEYUP, kF5, 0, 0, 0},
      {"Ctrl+F5", WM_KEYDOWN, kF5, 0, FCONTROL, 0},
      {"Alt+F4 from its context bit", WM_SYSKEYDOWN, kF4, kAltContext, 0xFF, 40002},
      {"F4 alone", WM_KEYDOWN, kF4, 0, 0xFF, 0},
      {"Alt+F4 from the query", WM_SYSKEYDOWN, kF4, 0, FALT, 40002},
      {"Alt+F4 read once Alt is up again", WM_SYSKEYDOWN, kF4, kAltContext, 0, 40002},
      {"Shift+I", WM_KEYDOWN, kKeyI, 0, FSHIFT, 40003},
      {"I", WM_KEYDOWN, kKeyI, 0, 0, 0},
      {"the character I", WM_CHAR, kKeyI, 0, FSHIFT, 0},
  };
  for (const Case& c : cases) {
    if (c.held == 0xFF) {
      SetAcceleratorModifierQuery({});
    } else {
      SetAcceleratorModifierQuery([held = c.held] { return held; });
    }
    // Drops what window creation and the earlier cases recorded, so the count below belongs to
    // this translation alone.
    Seen().clear();
    MSG msg{window, c.message, c.key, c.lParam, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(window, table, &msg), c.command ? 1 : 0) << c.name;
    if (!c.command) {
      EXPECT_TRUE(Seen().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(Seen().size(), 1u) << c.name;
    EXPECT_EQ(Seen()[0].message, WM_COMMAND) << c.name;
    // The high word 1 marks a command that came from an accelerator; for F5 the value is 65536 +
    // 40001 = 105537.
    EXPECT_EQ(Seen()[0].wParam, MAKEWPARAM(c.command, 1)) << c.name;
  }
  SetAcceleratorModifierQuery({});
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  MSG msg{window, WM_KEYDOWN, kF5, 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorA(window, table, &msg), 0) << "a destroyed table matches nothing";
  DestroyWindow(window);
}

}  // namespace
