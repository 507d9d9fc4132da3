// Dialog controls as windows: each control's state lives here, answers the control messages the
// dialog procedures send and raises the notifications a user's input would raise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/control_tooltip.h"
#include "platform/win32/dialog_template.h"

struct ControlState;

// What shows a control on screen (a toolkit widget); headless controls have none.
class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual void Refresh(const ControlState& control) = 0;
  // Only one list view row changed or was inserted: a view may show just that row.
  virtual void RefreshRow(const ControlState& control, size_t) { Refresh(control); }
};

struct ControlItem {
  std::string text;  // CP932
  LPARAM data = 0;
};

// A list view's column: its header (CP932) and width in pixels.
struct ListColumn {
  std::string title;
  int width = 0;
};

struct ControlState {
  HWND hwnd = nullptr;
  HWND dialog = nullptr;
  ControlKind kind = ControlKind::Static;
  int id = 0;
  DWORD style = 0;
  RECT units{};      // where the template puts it, in dialog units
  std::string text;  // CP932
  int check = BST_UNCHECKED;
  std::vector<ControlItem> items;              // combo box lines or tabs
  std::vector<ListColumn> columns;             // a list view's
  std::vector<std::vector<std::string>> rows;  // a list view's, its cells by column (CP932)
  int selection = -1;
  int rangeMin = 0, rangeMax = 100, position = 0;
  int ticFrequency = 1;
  size_t limit = 0;                // 0: no limit
  bool limitInCharacters = false;  // the limit counts characters, not bytes
  int droppedWidth = 0;
  bool enabled = true;
  bool visible = true;
  bool whiteBackground = false;  // asked for by the dialog procedure's WM_CTLCOLORSTATIC
  HICON icon = nullptr;          // a static control's, set by STM_SETICON
  std::string tooltip;           // CP932; empty: none
  TooltipTimingSource tooltipTiming = nullptr;
  std::unique_ptr<ControlView> view;
};

// Makes the control window of a template entry inside the dialog; null on failure.
HWND CreateDialogControl(HWND dialog, const DialogControl& entry);
void DestroyDialogControl(HWND control);
// The state of a live control, or null. Main thread only.
ControlState* FindControlState(HWND control);
bool IsDialogControl(HWND hwnd);

// A user's input, as the toolkit reports it and as tests drive it: the state changes first, then
// the dialog hears of it exactly as it would from a real control.
void UserClick(HWND control);
void UserEditText(HWND control, const std::string& text);
void UserLeaveEdit(HWND control);
void UserSelectItem(HWND control, int index);
void UserScroll(HWND control, int position, WORD code);
void UserSelectTab(HWND control, int index);
