// Script variable viewer and variable reset.
#include "scenario/variable_viewer.h"

#include <cstdio>

#include "script/lua_scripter.h"
#include "script/script_vars.h"
#include "services/battle.h"
#include "services/game_database.h"
#include "services/guild_hall.h"
#include "services/save_menus.h"
#include "services/shell.h"
#include "shell/core/log.h"
#include "shell/core/path_table.h"
#include "shell/core/whole_file.h"

namespace {

constexpr uint32_t kListLimit = 16u << 20;

// "グローバル変数インデックス" in Shift-JIS.
constexpr std::string_view kHeader =
    "\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B\x95\xCF\x90\x94\x83\x43\x83\x93\x83\x66\x83\x62\x83"
    "\x4E\x83\x58";

bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

size_t LineEnd(std::string_view text, size_t from) {
  const size_t end = text.find_first_of("\r\n", from);
  return end == std::string_view::npos ? text.size() : end;
}

size_t NextLine(std::string_view text, size_t from) {
  const size_t end = text.find('\n', from);
  return end == std::string_view::npos ? text.size() : end + 1;
}

// The comment of a variable whose identifier ends at `from`.
std::string CommentAfter(std::string_view text, size_t from) {
  size_t at = text.find('/', from);
  if (at == std::string_view::npos) return std::string();
  while (at < text.size() && (text[at] == '/' || text[at] == ' ' || text[at] == '\t')) ++at;
  return std::string(text.substr(at, LineEnd(text, at) - at));
}

}  // namespace

std::vector<ListedVariable> ParseVariableList(std::string_view text) {
  std::vector<ListedVariable> variables;
  size_t at = 0;
  bool inside = false;
  while (at < text.size()) {
    const size_t end = LineEnd(text, at);
    const std::string_view line = text.substr(at, end - at);
    const size_t next = NextLine(text, at);
    if (!inside) {
      inside = line.substr(0, kHeader.size()) == kHeader;
    } else if (!line.empty() && line[0] != '/' && IsIdentifierStart(line[0])) {
      size_t length = 1;
      while (length < line.size() && IsIdentifierChar(line[length])) ++length;
      const std::string_view name = line.substr(0, length);
      if (name == "end") break;
      variables.push_back(ListedVariable{std::string(name), CommentAfter(text, at + length)});
    }
    at = next;
  }
  return variables;
}

void InitVariables(bool all) {
  if (ScriptManager() == nullptr) CreateScriptManager();
  ClearScriptVars();
  SaveMenusServices().RestoreGlobalFlags();
  if (!all) return;
  BattleServices().clear_all_battle_data();
  ShellServices().PurgeAllCaches();
  GameDatabaseServices().clear_users();
  GuildHallServices().reload_guild_tables();
}

std::vector<ListedVariable> ReadVariableList() {
  const char* path = BuildPath(PathKey::kScript, "_variable.esc");
  if (path == nullptr) return {};
  uint32_t size = 0;
  const FileBlock data = ReadWholeFile(kListLimit, path, &size);
  if (data == nullptr) return {};
  return ParseVariableList(std::string_view(reinterpret_cast<const char*>(data.get()), size));
}

std::vector<VariableRow> VariableRows(const std::vector<ListedVariable>& variables) {
  std::vector<VariableRow> rows;
  rows.reserve(variables.size());
  char buffer[32];
  for (size_t i = 0; i < variables.size(); ++i) {
    VariableRow row;
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(i));
    row.number = buffer;
    row.name = variables[i].name;
    const int32_t value = GetScriptVar(row.name.c_str());
    std::snprintf(buffer, sizeof buffer, "%d", value);
    row.dec = buffer;
    std::snprintf(buffer, sizeof buffer, "%08x", static_cast<uint32_t>(value));
    row.hex = buffer;
    row.comment = variables[i].comment;
    rows.push_back(std::move(row));
  }
  return rows;
}

void OpenVariableViewer() {
  // The dialog layer has no list view yet: the rows go to the log once, as "Value List".
  const std::vector<VariableRow> rows = VariableRows(ReadVariableList());
  LogPrintf("Value List: %zu variables (no viewer window on this platform)", rows.size());
  for (const VariableRow& row : rows)
    LogPrintf("%s\t%s\t%s\t%s\t%s", row.number.c_str(), row.name.c_str(), row.dec.c_str(),
              row.hex.c_str(), row.comment.c_str());
}

bool IsVariableViewerOpen() { return false; }

void RefreshVariableViewer() {}
