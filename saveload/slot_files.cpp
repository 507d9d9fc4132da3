// Slot numbering, file names and the slot command ids.
#include "saveload/slot_files.h"

#include <algorithm>

#include "services/save_menus.h"

namespace {

constexpr int32_t kLastSlotFileNumber = 110;

// The slot a command of a table starting at `first` names; -1 outside it.
int32_t SlotOfCommand(int32_t command, int32_t first) {
  const int32_t slot = command - first;
  return IsSlot(slot) ? slot : -1;
}

}  // namespace

int32_t SlotFileNumber(int32_t slot) { return slot <= kLastSlotFileNumber ? slot + 1 : slot; }

std::string SlotFileName(PathKey key, int32_t slot, const char* extension) {
  char buffer[kPathBufferSize];
  if (BuildPathTo(key, buffer, SlotFileNumber(slot)) == nullptr) return {};
  std::string path = buffer;
  if (extension == nullptr) return path;
  const size_t dot = path.find_last_of(".\\");
  if (dot != std::string::npos && path[dot] == '.') path.erase(dot);
  return path + extension;
}

std::string WorkSetFileName(PathKey key, const char* extension, int set) {
  std::string name = extension;
  if (set > 0) name.insert(std::min(name.find_last_of('.'), name.size()), std::to_string(set + 1));
  return SlotFileName(key, kWorkFileNumber, name.c_str());
}

int32_t SlotOfSaveCommand(int32_t command) { return SlotOfCommand(command, kFirstSaveCommand); }

int32_t SlotOfLoadCommand(int32_t command) { return SlotOfCommand(command, kFirstLoadCommand); }
