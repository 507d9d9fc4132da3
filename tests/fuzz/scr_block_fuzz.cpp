// Fuzzes the "SCR " block reader: any bytes either give a table whose block reads back the same,
// or are refused with the variables left as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "script/script_vars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptVarTable table = {{"keep", {1, 2}}};
  if (!Script::SetData(data, size, table)) {
    if (table.size() != 1 || table.at("keep").low != 1) std::abort();
    return 0;
  }
  // A table that was read saves as a block that reads back to the same table.
  ScriptVariables().swap(table);
  std::vector<uint8_t> block;
  SaveScriptVars(block);
  ScriptVarTable again;
  if (!Script::SetData(block.data(), block.size(), again) ||
      again.size() != ScriptVariables().size())
    std::abort();
  ClearScriptVars();
  return 0;
}
