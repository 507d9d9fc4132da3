// Save points: the header and sections captured into a copy that replaces the current save data
// only when every section was taken.
#include "saveload/save_capture.h"

#include <cstring>
#include <string_view>

#include "core/log.h"
#include "core/process.h"
#include "saveload/player_section.h"
#include "saveload/save_data.h"
#include "saveload/save_write.h"
#include "saveload/slot_table.h"
#include "scenario/thumbnail_capture.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/guild_hall.h"
#include "services/save_menus.h"

namespace {

constexpr int32_t kCaptured = 0;
constexpr int32_t kCaptureFailed = 3;
constexpr size_t kBodyReserve = 2048;

std::string_view TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// A module name or label that does not fit its field would resume elsewhere once cut.
bool FitsField(std::string_view text, size_t fieldSize, const char* what) {
  if (text.size() < fieldSize) return true;
  LogPrintf("%s:%s: error. %s too long \"%.*s\"", "saveload", "PushGameData", what,
            static_cast<int>(text.size()), text.data());
  return false;
}

bool BeginSavePoint(SaveHeader& header, const char* label, const char* title) {
  const std::string_view script = TextOrEmpty(GetCurrentScriptName());
  const std::string_view resume =
      !TextOrEmpty(title).empty() ? title : TextOrEmpty(GetCurrentScriptLabel());
  if (!FitsField(script, sizeof header.script, "script") ||
      !FitsField(resume, sizeof header.title, "title")) {
    return false;
  }
  header.size = kSaveHeaderSize;
  header.version = kSaveVersion;
  const std::string_view text = TextOrEmpty(label);
  if (!text.empty() && text.front() != '*') SetHeaderText(header.label, text);
  SetHeaderText(header.script, script);
  SetHeaderText(header.title, resume);
  return true;
}

bool CaptureVariables(SaveData& save) {
  save.body.clear();
  save.body.reserve(kBodyReserve);
  save.sections.clear();
  if (!SaveScriptVars(save.body)) {
    LogPrintf("%s:%s: error. SaveVar", "script", "SaveScriptData");
    LogPrintf("%s:%s: error. SaveScriptData", "saveload", "PushGameData");
    return false;
  }
  save.sections.push_back({0, static_cast<uint32_t>(save.body.size())});
  return true;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// The bytes of the save point's variable block at the start of the body; 0 when there is none. A
// loaded save carries no section list, but its body begins with the block its save point took,
// whose size word says where it ends.
size_t SavePointVariablesSize(const SaveData& save) {
  if (save.body.size() < 4) return 0;
  if (!save.sections.empty()) return save.sections.front().size;
  if (save.header.size == 0 || save.body.size() < kScriptVarHeaderSize) return 0;
  const uint32_t size = WordAt(save.body, 8);
  return size <= save.body.size() ? size : 0;
}

// Keeps the variables of the last save point, also after a load: the variables of this moment
// would resume the save point's label with what the script set since, and run it again. Before
// any save point they are taken now.
bool KeepOrCaptureVariables(SaveData& save) {
  const size_t kept = SavePointVariablesSize(save);
  if (kept == 0) return CaptureVariables(save);
  save.body.resize(kept);
  save.sections.assign(1, {0, static_cast<uint32_t>(kept)});
  return true;
}

// Records where a section begins, runs the writer and sets its size.
template <typename Writer>
bool AppendSection(SaveData& save, Writer write) {
  const uint32_t offset = static_cast<uint32_t>(save.body.size());
  if (!write(save.body)) return false;
  save.sections.push_back({offset, static_cast<uint32_t>(save.body.size()) - offset});
  return true;
}

bool AppendGameSections(SaveData& save) {
  const guild_hall_services& guild = GuildHallServices();
  return AppendSection(save,
                       [&](std::vector<uint8_t>& body) {
                         if (!guild.SaveGuildLayout(body)) return false;
                         guild.SaveGuildScene(body);
                         return true;
                       }) &&
         AppendSection(save, AppendPlayerSection);
}

int32_t SaveNextAutoSlot() {
  if (LastAutoSlot() < 0) FindNewestAutoSlot();
  const int32_t next = LastAutoSlot() >= kLastAutoSlot ? kFirstAutoSlot : LastAutoSlot() + 1;
  LastAutoSlot() = next;
  return SaveGameData(kFirstSaveCommand + next, true, false);
}

}  // namespace

int32_t PushGameData(const char* label, const char* title, bool autoSave) {
  SaveData save = CurrentSaveData();
  const bool captured = label != nullptr
                            ? BeginSavePoint(save.header, label, title) && CaptureVariables(save)
                            : KeepOrCaptureVariables(save);
  if (!captured || !AppendGameSections(save)) return kCaptureFailed;
  AdoptSaveData(std::move(save));
  return autoSave ? SaveNextAutoSlot() : kCaptured;
}

int32_t CaptureOwnHallNow() {
  SaveData save = CurrentSaveData();
  if (save.header.size == 0 || !CaptureVariables(save) || !AppendGameSections(save))
    return kCaptureFailed;
  AdoptSaveData(std::move(save));
  return kCaptured;
}

void TakeOwnHallThumbnail(size_t belowTop) {
  const CProcess* hall = GetProcessFromTop(belowTop);
  if (hall != nullptr && hall->name() == "Guild" && GuildHallServices().IsOwnHallBuilt())
    CaptureThumbnail();
}

void TakeOwnHallThumbnailUnderScreen() {
  // A screen the script opens puts the script's process back above itself.
  const size_t screen = IsTopProcess("Script") ? 1 : 0;
  TakeOwnHallThumbnail(screen + 1);
}
