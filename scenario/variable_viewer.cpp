// Script variable viewer and variable reset.
#include "scenario/variable_viewer.h"

#include <cstdio>

#include "core/log.h"
#include "core/path_table.h"
#include "core/shell_state.h"
#include "core/whole_file.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "script/lua_scripter.h"
#include "script/script_vars.h"
#include "services/battle.h"
#include "services/game_database.h"
#include "services/guild_hall.h"
#include "services/save_menus.h"
#include "services/shell.h"

namespace {

// Reads the list of script variables, pairs each name with its current value and shows the rows in
// a modeless dialog; InitVariables resets the variables themselves. The list file is read once,
// when the dialog is initialised, and kept in Viewer() until the window is destroyed. A refresh,
// sent as WM_USER, fetches the values again through VariableRows and writes them into the existing
// rows by index, so the kept list and the rows on screen must stay in the same order.
// Viewer().window alone tells whether a viewer is open.
constexpr uint32_t kListLimit = 16u << 20;

// "グローバル変数インデックス" in Shift-JIS.
constexpr std::string_view kHeader =
    "\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B\x95\xCF\x90\x94\x83\x43\x83\x93\x83\x66\x83\x62\x83"
    "\x4E\x83\x58";

// A digit cannot start a name, so a line beginning with one is passed over by the parser.
bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// The result excludes the line break, so neither names nor comments carry a carriage return.
size_t LineEnd(std::string_view text, size_t from) {
  const size_t end = text.find_first_of("\r\n", from);
  return end == std::string_view::npos ? text.size() : end;
}

// Gives the text's size when no line feed is left, which ends the parser's loop.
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

// Nothing is taken until the header line has been seen; after that each line beginning with an
// identifier adds one entry, in file order. Duplicate names are kept as separate entries.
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
      // For the line "gold2 // money" the length grows to 5, so the name is "gold2" and the
      // comment search starts behind it and yields "money".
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
  // The manager is made first so that the steps below have one to work on.
  if (ScriptManager() == nullptr) CreateScriptManager();
  ClearScriptVars();
  // Must follow the clearing, which would otherwise remove the restored values again.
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
  // The parser copies names and comments into strings of their own, so the file's block may be
  // released on return.
  return ParseVariableList(std::string_view(reinterpret_cast<const char*>(data.get()), size));
}

// Row i belongs to variable i, which the viewer relies on when it refreshes by index. Numbers
// count from 0.
std::vector<VariableRow> VariableRows(const std::vector<ListedVariable>& variables) {
  std::vector<VariableRow> rows;
  rows.reserve(variables.size());
  // Ample for the longest text written here, "-2147483648" with its terminator, 12 bytes.
  char buffer[32];
  for (size_t i = 0; i < variables.size(); ++i) {
    VariableRow row;
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(i));
    row.number = buffer;
    row.name = variables[i].name;
    const int32_t value = GetScriptVar(row.name.c_str());
    std::snprintf(buffer, sizeof buffer, "%d", value);
    row.dec = buffer;
    // Shown as the unsigned bit pattern, padded to eight digits: -1 gives "ffffffff" and 255 gives
    // "000000ff".
    std::snprintf(buffer, sizeof buffer, "%08x", static_cast<uint32_t>(value));
    row.hex = buffer;
    row.comment = variables[i].comment;
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

constexpr int kViewerTemplate = 114;
constexpr int kListControl = 1004;
// These indexes must match the order of kColumns in AddColumns. Column 0 is the row number, set as
// the item's own text.
constexpr int kNameColumn = 1;
constexpr int kDecColumn = 2;
constexpr int kHexColumn = 3;
constexpr int kCommentColumn = 4;

// The open viewer: its window and the listed variables by row.
struct VariableViewer {
  HWND window = nullptr;
  std::vector<ListedVariable> variables;
};

// One viewer for the whole program, made on first use.
VariableViewer& Viewer() {
  static VariableViewer viewer;
  return viewer;
}

// Hidden until its values are in; the user may make it larger.
const DialogTemplate& ViewerTemplate() {
  static const DialogTemplate shape{kViewerTemplate,
                                    "",
                                    283,
                                    168,
                                    {{ControlKind::ListView, kListControl, "", 0, 0, 283, 168,
                                      WS_VISIBLE | WS_TABSTOP | LVS_REPORT}},
                                    0,
                                    WS_THICKFRAME};
  return shape;
}

// The row must already exist. The list view copies the text and does not write to it, so the cast
// is harmless and `text` may go away afterwards.
void SetCell(HWND list, size_t row, int column, const std::string& text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

void AddColumns(HWND list) {
  static const struct {
    const char* title;
    // Width 0 keeps the "No." column in place, as the list's first column, without showing it.
    int width;
  } kColumns[] = {{"No.", 0}, {"Name", 120}, {"Dec", 40}, {"Hex", 80}, {"Comment", 200}};
  int index = 0;
  for (const auto& column : kColumns) {
    LVCOLUMNA entry{};
    entry.mask = LVCF_TEXT | LVCF_WIDTH;
    entry.cx = column.width;
    entry.pszText = const_cast<char*>(column.title);
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index++),
                 reinterpret_cast<LPARAM>(&entry));
  }
}

// One row a variable: its number, name and comment; the values come with the refresh.
void AddRows(HWND list, const std::vector<VariableRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char*>(rows[i].number.c_str());
    // The item has to be inserted before its other cells can be set; inserting in rising order
    // puts row i at index i.
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    SetCell(list, i, kNameColumn, rows[i].name);
    SetCell(list, i, kCommentColumn, rows[i].comment);
  }
}

// The bottom-right corner of the maximised-window area less its two frames: the desktop.
void PlaceBottomRight(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Keeps the size and moves only the corner: on a 1920 by 1080 screen a 400 by 300 window goes to
  // 1520, 780.
  MoveWindow(window, GetSystemMetrics(SM_CXSCREEN) - width, GetSystemMetrics(SM_CYSCREEN) - height,
             width, height, FALSE);
}

// Uses the list kept since the dialog was made, so changes to the file show only after the viewer
// is opened again.
void RefreshValues(HWND window) {
  const HWND list = GetDlgItem(window, kListControl);
  const std::vector<VariableRow> rows = VariableRows(Viewer().variables);
  for (size_t i = 0; i < rows.size(); ++i) {
    SetCell(list, i, kDecColumn, rows[i].dec);
    SetCell(list, i, kHexColumn, rows[i].hex);
  }
}

void InitViewer(HWND window) {
  VariableViewer& viewer = Viewer();
  viewer.variables = ReadVariableList();
  PlaceBottomRight(window);
  SetWindowTextA(window, "Value List");
  const HWND list = GetDlgItem(window, kListControl);
  AddColumns(list);
  AddRows(list, VariableRows(viewer.variables));
  // Together with SW_SHOWNOACTIVATE below, this leaves the keyboard with the main window.
  SetForegroundWindow(MainWindow);
  // Fills the Dec and Hex cells before the window is shown. It goes to `window` directly, because
  // Viewer().window is not set until the dialog's creation returns.
  SendMessageA(window, WM_USER, 0, 0);
  ShowWindow(window, SW_SHOWNOACTIVATE);
}

INT_PTR VariableViewerProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    // FALSE tells the dialog manager not to set the keyboard focus itself.
    case WM_INITDIALOG: InitViewer(window); return FALSE;
    case WM_USER: RefreshValues(window); return TRUE;
    // The list always fills the client area, whose new width and height come in the low and high
    // words of lParam.
    case WM_SIZE:
      MoveWindow(GetDlgItem(window, kListControl), 0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
                 HIWORD(static_cast<uintptr_t>(lParam)), TRUE);
      return TRUE;
    case WM_CLOSE:
      // Destroyed, not only ended: a modeless window that is merely hidden would keep its lists.
      DestroyWindow(window);
      return TRUE;
    case WM_DESTROY:
      // Clearing the handle here, on any kind of destruction, lets OpenVariableViewer make a new
      // window.
      Viewer().window = nullptr;
      Viewer().variables.clear();
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void OpenVariableViewer() {
  // A second call while a viewer is open changes nothing.
  if (Viewer().window != nullptr) return;
  Viewer().window =
      CreateDialogIndirectParamA(nullptr, &ViewerTemplate(), MainWindow, VariableViewerProc, 0);
  // The handle stays null after a failure, so a later call tries again.
  if (Viewer().window == nullptr) LogPrintf("Value List: the viewer could not be made");
}

bool IsVariableViewerOpen() { return Viewer().window != nullptr; }

void RefreshVariableViewer() {
  // Sent, not posted, so the new values are in the list when this returns.
  if (Viewer().window != nullptr) SendMessageA(Viewer().window, WM_USER, 0, 0);
}

HWND VariableViewerWindow() { return Viewer().window; }
