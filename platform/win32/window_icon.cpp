// Icons: the picture file of an icon's number, and class icons as a map from window to icon handle,
// forgotten when the window no longer exists.
#include "platform/win32/window_icon.h"

#include <map>
#include <mutex>

#include "platform/fs/paths.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/window.h"

namespace {

struct IconTable {
  std::mutex mutex;
  std::map<HWND, LONG_PTR> icons;
};

IconTable& Icons() {
  static auto* table = new IconTable;
  return *table;
}

}  // namespace

HICON LoadIconA(HINSTANCE, const char* name) {
  if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  return reinterpret_cast<HICON>(const_cast<char*>(name));
}

int IconResourceId(HICON icon) {
  return static_cast<int>(reinterpret_cast<uintptr_t>(icon) & 0xFFFF);
}

std::string IconPictureFile(HICON icon) {
  const int id = IconResourceId(icon);
  if (id == 0) return {};
  return platform::ToDiskPath(platform::GetProgramFolder() + "icons\\" + std::to_string(id) +
                              ".png");
}

LONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  if (index != GCLP_HICON || !IsWindow(hwnd)) return 0;
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  const auto it = table.icons.find(hwnd);
  return it == table.icons.end() ? 0 : it->second;
}

LONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  if (index != GCLP_HICON || !IsWindow(hwnd)) return 0;
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  // Handles of destroyed windows may come back for new ones: drop what they left.
  for (auto it = table.icons.begin(); it != table.icons.end();) {
    it = IsWindow(it->first) ? std::next(it) : table.icons.erase(it);
  }
  LONG_PTR& slot = table.icons[hwnd];
  const LONG_PTR previous = slot;
  slot = value;
  return previous;
}
