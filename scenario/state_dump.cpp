// The dump of the scenario's state into the log, line by line in a fixed order.
#include "scenario/state_dump.h"

#include <string>

#include "core/log.h"
#include "core/process.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/backlog.h"
#include "script/lua_scripter.h"
#include "services/save_menus.h"

namespace {

constexpr const char* kRule = "--------------------------------------------";

void DumpSavePoint() {
  const SavePointHeader& header = SaveMenusServices().CurrentSavePoint();
  LogPrintf("%s", "");
  LogPrintf("AutoSave: %s", header.label.c_str());
  LogPrintf("%s", kRule);
  LogPrintf("size    : %d", static_cast<int>(header.size));
  LogPrintf("version : %d", static_cast<int>(header.version));
  LogPrintf("filename: %s", header.scriptFile.c_str());
  LogPrintf("label   : %s", header.caption.c_str());
  LogPrintf("%s", "");
}

// One line a process from the bottom of the stack up, each indented two spaces more than the one
// below; the n-th "Script" process from the bottom shows the n-th script frame from the bottom.
void DumpProcesses(const std::vector<ScriptFrame>& frames) {
  const size_t count = GetProcessCount();
  std::string indent;
  size_t scriptIndex = 0;
  for (size_t fromBottom = 0; fromBottom < count; ++fromBottom) {
    const CProcess* process = GetProcessFromTop(count - 1 - fromBottom);
    const char* name = process->name().c_str();
    if (process->name() == "Script") {
      const ScriptFrame* frame = scriptIndex < frames.size() ? &frames[scriptIndex] : nullptr;
      ++scriptIndex;
      LogPrintf("%s|- %s \"%s\" [%s]", indent.c_str(), name,
                frame != nullptr ? frame->module.c_str() : "",
                frame != nullptr ? frame->label.c_str() : "");
    } else {
      LogPrintf("%s|- %s", indent.c_str(), name);
    }
    indent += "  ";
  }
}

void DumpFocusedRows() {
  const UiWindow* focused = UiWindow_GetFocused();
  if (focused == nullptr) return;
  LogPrintf("%s", "<select>");
  for (const auto& item : focused->items) LogPrintf("%s", item->text.c_str());
}

}  // namespace

void DumpScenarioState() {
  DumpSavePoint();
  static const std::vector<ScriptFrame> kNoFrames;
  const CLuaScripter* manager = ScriptManager();
  const std::vector<ScriptFrame>& frames = manager != nullptr ? manager->frames : kNoFrames;
  LogPrintf("ProcessStack: %d", static_cast<int>(GetProcessCount()));
  LogPrintf("ScriptStack: %d", static_cast<int>(frames.size()));
  LogPrintf("%s", kRule);
  DumpProcesses(frames);
  LogPrintf("%s", "");
  LogPrintf("%s", "ScreenInfo");
  LogPrintf("%s", kRule);
  DumpBacklog();
  DumpFocusedRows();
  LogPrintf("%s", "");
}
