// Restoring the global flags from save980.
#include "saveload/global_flags.h"

#include <string>

#include "platform/fs/file.h"
#include "saveload/save_file.h"
#include "saveload/slot_files.h"
#include "script/script_vars.h"

bool RestoreGlobalFlags() {
  const std::string path = SlotSavePath(kGlobalSaveNumber);
  platform::FileFacts facts;
  SaveData global;
  if (!platform::GetFileFacts(path, &facts) || !ReadSaveFile(path, &global) ||
      global.body.empty()) {
    return false;
  }
  ScriptVarTable variables;
  if (!Script::SetData(global.body.data(), global.body.size(), variables)) return false;
  for (const char* name : {"SystemFlag", "CompleteFlag"}) {
    const auto found = variables.find(name);
    const ScriptVarSlot value = found != variables.end() ? found->second : ScriptVarSlot{};
    SetScriptVarPair(name, value.low, value.high);
  }
  return true;
}
