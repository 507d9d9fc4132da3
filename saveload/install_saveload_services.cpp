// The save files' entries of the save menus' services.
#include "saveload/install_saveload_services.h"

#include "saveload/global_flags.h"
#include "saveload/save_capture.h"
#include "saveload/save_data.h"
#include "saveload/save_load.h"
#include "saveload/save_menu_items.h"
#include "saveload/save_write.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"
#include "services/save_menus.h"

namespace {

// A load of "the newest save" from a script is a load of the last automatic slot.
int32_t LastAutoSlotFound() {
  if (LastAutoSlot() < 0) FindNewestAutoSlot();
  return LastAutoSlot();
}

bool IsQuickSlotUsed() {
  LoadSlotHeaders();
  return SlotTable()[0].exists;
}

}  // namespace

void InstallSaveLoadServices() {
  save_menus_services& t = SaveMenusServices();
  t.UpdateSaveMenus = UpdateSaveMenus;
  t.LoadSlotHeaders = LoadSlotHeaders;
  t.IsQuickSlotUsed = IsQuickSlotUsed;
  t.NewestSaveSlot = LastAutoSlotFound;
  t.PushGameData = PushGameData;
  t.SaveGameData = SaveGameData;
  t.CurrentSavePoint = CurrentSavePoint;
  t.LoadGameData = [](int32_t kind, int32_t loadCommand, bool interactive) {
    return LoadGameData(kind != 0, loadCommand, interactive);
  };
  t.RestoreGlobalFlags = [] { RestoreGlobalFlags(); };
  t.SaveThumbnail = [](int32_t slot, D3DTexture* thumbnail, const char* caption) {
    return SaveThumbnail(thumbnail, slot, caption != nullptr ? caption : "") == 0;
  };
  t.DeleteSlotThumbnail = [](int32_t slot) { DeleteSlotThumbnail(slot); };
}
