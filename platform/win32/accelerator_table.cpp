// Accelerator tables by handle, and the match of a key message against one.
#include "platform/win32/accelerator_table.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/win32/messages.h"

namespace {

constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;

struct Tables {
  std::mutex mutex;
  std::map<uintptr_t, std::vector<ACCEL>> tables;
  uintptr_t nextHandle = 0x20000;
  std::function<BYTE()> modifierQuery;
};

Tables& TheTables() {
  static Tables* tables = new Tables;
  return *tables;
}

// Alt also counts from the message's own context bit: a quick Alt+key is often up again before
// its key message is read, and the key was still typed with Alt.
BYTE HeldModifiers(const MSG& msg, const std::function<BYTE()>& query) {
  const bool altContext = (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR) &&
                          (msg.lParam & (LPARAM{1} << 29));
  const BYTE held = query ? query() & kModifiers : 0;
  return held | (altContext ? FALT : 0);
}

bool AcceleratorTableMatches(const ACCEL& entry, const MSG& msg, BYTE held) {
  const bool isVirtual = (entry.fVirt & FVIRTKEY) != 0;
  const bool keyPress = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (isVirtual ? !keyPress : !character) return false;
  if (entry.key != msg.wParam) return false;
  // Character entries name the character itself; only Alt is part of their combination.
  const BYTE wanted = isVirtual ? (entry.fVirt & kModifiers) : (entry.fVirt & FALT);
  const BYTE have = isVirtual ? held : (held & FALT);
  return wanted == have;
}

}  // namespace

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  Tables& tables = TheTables();
  std::lock_guard lock(tables.mutex);
  const uintptr_t handle = tables.nextHandle;
  tables.nextHandle += 4;
  tables.tables[handle].assign(entries, entries + count);
  return reinterpret_cast<HACCEL>(handle);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  Tables& tables = TheTables();
  std::lock_guard lock(tables.mutex);
  return tables.tables.erase(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
  if (!hwnd || !msg) return 0;
  Tables& tables = TheTables();
  WORD command = 0;
  bool found = false;
  {
    std::lock_guard lock(tables.mutex);
    const auto it = tables.tables.find(reinterpret_cast<uintptr_t>(table));
    if (it == tables.tables.end()) return 0;
    const BYTE held = HeldModifiers(*msg, tables.modifierQuery);
    for (const ACCEL& entry : it->second) {
      if (!AcceleratorTableMatches(entry, *msg, held)) continue;
      command = entry.cmd;
      found = true;
      break;
    }
  }
  if (!found) return 0;
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}

void SetAcceleratorModifierQuery(std::function<BYTE()> query) {
  Tables& tables = TheTables();
  std::lock_guard lock(tables.mutex);
  tables.modifierQuery = std::move(query);
}
