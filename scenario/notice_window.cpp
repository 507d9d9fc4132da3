// The notice window: `ShowNotice` and its handler.
#include "scenario/notice_window.h"

#include <cmath>
#include <limits>

#include "core/canvas.h"
#include "media/device/d3d_application.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/backlog.h"
#include "scenario/global_words.h"
#include "scenario/message_window.h"
#include "scenario/replay.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_state.h"
#include "services/scenario.h"

namespace {

NoticeLine MarkedLine(std::string_view piece) {
  switch (piece.front()) {
    case '*':
      return {kUiItemDisabled | kUiItemNoHighlight, kNoticeMarkedColor,
              std::string(piece.substr(1))};
    case '+':
      return {kUiItemCentred | kUiItemNoHighlight, kNoticeLineColor, std::string(piece.substr(1))};
    default: return {kUiItemNoHighlight, kNoticeLineColor, std::string(piece)};
  }
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == '/'; }

int32_t BackBufferHeight() {
  const D3DPRESENT_PARAMETERS& present =
      TheD3DApplication != nullptr ? TheD3DApplication->presentParameters : PresentSettings;
  return static_cast<int32_t>(present.BackBufferHeight);
}

// The window's row: y x (back-buffer height), truncated; a y that leaves the 32-bit range (or is
// no number) is held at its edge rather than converted out of range, and never reaches the lowest
// value, which would mean centred.
int32_t NoticeRow(double y) {
  const double row = std::trunc(y * BackBufferHeight());
  if (std::isnan(row)) return 0;
  constexpr double kLow = kUiCentred + 1.0;
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::fmin(std::fmax(row, kLow), kHigh));
}

int32_t NoticeLineHeight() { return static_cast<int32_t>(static_cast<float>(UiScale) * 1.2); }

// The wheel movement and the click that led here, or that closed the notice, act on nothing else.
void NoticeWindowResetWheelAndPoll() {
  TheScenarioState.wheelAccumulator = WheelResetValue();
  SwallowInput();
}

// Notifications 1 and 2: the notice closes unless the backlog is open or input is held back.
int32_t CloseNotice(UiWindow* window, void* context) {
  if (IsBacklogOpen() || TheScenarioState.inputBlockSeconds > 0) return 0;
  UiWindow_Delete(window);
  UiWindow_SetFocusIfAlive(static_cast<UiWindow*>(context));
  return 1;
}

bool OnLastLine(const UiWindow* window, intptr_t selection) {
  return selection == static_cast<intptr_t>(window->items.size()) - 1;
}

}  // namespace

std::vector<NoticeLine> SplitNoticeLines(std::string_view text) {
  std::vector<NoticeLine> lines;
  while (!text.empty()) {
    size_t end = 0;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    if (end > 0) lines.push_back(MarkedLine(text.substr(0, end)));
    text.remove_prefix(end < text.size() ? end + 1 : end);
  }
  return lines;
}

void ShowNotice(const char* text, bool flag, double y) {
  if (IsReplaying()) return;
  const std::string expanded = ExpandGlobalWords(text != nullptr ? text : "");
  UiWindow* previous = UiWindow_GetFocused();
  UiWindow* window = UiWindow_Create(kUiCentred, NoticeRow(y), NoticeLineHeight(), NoticeHandler,
                                     previous, flag ? kUiWindowModal : kUiWindowDisabled);
  std::string backlogText;
  for (NoticeLine& line : SplitNoticeLines(expanded)) {
    backlogText += line.text;
    backlogText += '\n';
    UiItem item;
    item.flags = line.flags;
    item.color = line.color;
    item.text = std::move(line.text);
    UiWindow_AddItem(item, window);
  }
  NoticeWindowResetWheelAndPoll();
  UiWindow_SetFocus(window);
  ScenarioServices().RecordBacklog(backlogText.c_str(), "", "", "");
}

int32_t NoticeHandler(UiWindow* window, int32_t message, intptr_t value, void* context) {
  switch (message) {
    case kUiMessageDecide:
    case kUiMessageCancel: return CloseNotice(window, context);
    case kUiMessagePageUp:
    case kUiMessageUp:
      if (IsBacklogOpen() || value != 0) return 0;
      OpenBacklogCommand();
      return 1;
    case kUiMessageDown: return OnLastLine(window, value) ? CloseNotice(window, context) : 0;
    case kUiMessageWheel:
      if (IsBacklogOpen() || value == 0) return 0;
      if (value > 0) return CloseNotice(window, context);
      OpenBacklogCommand();
      return 1;
    case kUiMessageDestroyed: NoticeWindowResetWheelAndPoll(); return 0;
    default: return 0;
  }
}
