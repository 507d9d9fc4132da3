// Accelerator table 104: F1 to F11, Alt+F4, Alt+Enter and Shift+I.
#include "shell/window/accelerators.h"

#include <vector>

#include "platform/win32/accelerator_table.h"
#include "platform/win32/virtual_keys.h"

namespace {

// Turns a constant list of modifier, key and command rows into a Win32 accelerator table:
// LoadMainAccelerators copies the rows into ACCEL records and hands them to the system in one
// call, so a new shortcut needs only a new row.
struct AcceleratorEntry {
  BYTE modifiers;  // FSHIFT, FCONTROL, FALT
  WORD key;        // a virtual-key code
  WORD command;
};

// Counts from 1 and relies on consecutive F-key codes: F(4) is VK_F1 + 3.
constexpr WORD F(int n) { return static_cast<WORD>(VK_F1 + n - 1); }

constexpr AcceleratorEntry kTable104[] = {
    {0, F(1), kCmdDisguise},
    {0, F(2), kCmdQuickSlotKey},
    {0, F(3), kCmdSkipMode},
    {0, F(4), kCmdAutoMode},
    {0, F(5), kCmdBacklog},
    {0, F(6), kCmdSystemMenu},
    {0, F(7), kCmdSettingsEnvironment},
    {0, F(8), kCmdSettingsSound},
    {0, F(9), kCmdSettingsMessage},
    {0, F(10), kCmdSettingsOther},
    {0, F(11), kCmdSettingsVoice},
    {FALT, F(4), kCmdExit},
    {FALT, VK_RETURN, kCmdScreenMode},
    {FSHIFT, 'I', kCmdToggleFps},
};

}  // namespace

HACCEL LoadMainAccelerators() {
  std::vector<ACCEL> entries;
  for (const AcceleratorEntry& entry : kTable104) {
    // Without FVIRTKEY the keys, 'I' included, would be matched as character codes.
    entries.push_back(
        ACCEL{static_cast<BYTE>(FVIRTKEY | entry.modifiers), entry.key, entry.command});
  }
  return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}
