// Save points marked by scripts.
#include "scenario/save_point.h"

#include "core/log.h"
#include "platform/text/cp932.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/replay.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "services/save_menus.h"

std::string SaveLabelOf(const char* label) {
  std::string_view text = label != nullptr ? label : "";
  if (!text.empty() && text.front() == '*') text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size()) {
    // Steps by whole characters: after 62 single bytes a double-byte one would end at 64, past the
    // limit of 63, so the label is cut at 62.
    const size_t width = IsDBCSLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > kSaveLabelLimit) break;
    end += width;
  }
  // A lead byte standing last counts as two and puts end one past the text; min brings it back.
  return std::string(text.substr(0, std::min(end, text.size())));
}

void MarkSavePoint(const char* label, const char* title, bool flag) {
  // A replayed script runs its save commands again; going on would clear the answers still being
  // handed out and the page count LoadReplay is raising to its target.
  if (IsReplaying()) return;
  const CLuaScripter* manager = ScriptManager();
  const size_t depth = manager != nullptr ? manager->frames.size() : 0;
  if (depth >= 2) {
    // The script's file name, without its folder and extension: the module that asked.
    const char* file = GetCurrentScriptName();
    LogPrintf("Save: warning. save nest(%d) \"%s\"", static_cast<int>(depth),
              file != nullptr ? file : "");
    return;
  }
  const std::string kept = SaveLabelOf(label);
  TheReplayState.recordedAnswers.clear();
  // With 0 here WriteReplayBlock stores a page count of 0, and LoadReplay then returns without
  // running the script.
  TheReplayState.replayPages = title == nullptr || title[0] == '\0' ? 1 : 0;
  TheMessageState.pageCounter = 0;
  const char* const titleOrNull = title != nullptr && title[0] != '\0' ? title : nullptr;
  if (TheEngineSwitches[kSaveAllowed] != 0)
    SaveMenusServices().PushGameData(kept.c_str(), titleOrNull, flag);
}
