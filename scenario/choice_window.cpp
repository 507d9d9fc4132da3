// Choices: `ShowChoices`, `AddSelectItem`, the choice window and its handler.
#include "scenario/choice_window.h"

#include <algorithm>
#include <string>

#include "core/canvas.h"
#include "core/log.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_text.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/pictures.h"
#include "scenario/read_page_records.h"
#include "scenario/replay.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_state.h"
#include "scenario/thumbnail_capture.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/scenario.h"

// Builds choice menus and turns the player's pick into the script variables Result and Code. Rows
// gather in a pending window, added one by one or as a list; showing the choice places that window
// and clears the pending pointer, so that the next item starts a new one. From then on the
// window's handler reports a decision or a cancel and tidies up when the window is destroyed. In a
// replay no window is made here, and the recorded answer is used instead.
const char* const kChoiceSpeaker = "\x91\x49\x91\xF0";                             // 選択
const char* const kChoiceCancelText = "\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B";  // キャンセル

namespace {

// Bounds the index into the item array of ShowChoices, so it must not exceed that array's 16
// elements.
constexpr size_t kMaxItems = 16;
constexpr uint32_t kPrefixCentred = 4;
constexpr uint32_t kPrefixDisabled = 8;
constexpr uint32_t kPrefixNotDecidable = 16;

const char* ChoiceWindowTextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The fraction is cut off: a scale of 22 gives 26, not 26.4.
int32_t RowHeight() { return static_cast<int32_t>(UiScale * 1.2); }

// The capture rule of choices.
void ApplyCaptureRule() {
  RequestThumbnail();
  TheCaptureState.captureAllowed = TheEngineSwitches[kPositionFrozen] == 0;
}

// The pending window when it still exists among the windows.
UiWindow* PendingWindow() {
  UiWindow* window = TheEngineSwitches.pendingChoiceWindow;
  // The stored pointer can outlast its window, so it is tested before a caller reads through it.
  return window != nullptr && UiWindow_IsAlive(window) ? window : nullptr;
}

UiWindow* PendingOrNewWindow() {
  UiWindow* window = PendingWindow();
  if (window == nullptr) {
    window = MakeChoiceWindow();
    // A failed creation stores null, so the next call tries again.
    TheEngineSwitches.pendingChoiceWindow = window;
  }
  return window;
}

void AddRow(UiWindow* window, const std::string& text, uint32_t flags, uint32_t color,
            const char* help, int32_t userValue) {
  UiItem item;
  item.flags = flags;
  // The padding becomes part of the row's text and so also reaches the backlog when the row is
  // decided.
  item.text = " " + text + " ";
  item.color = color;
  if (help != nullptr && *help != '\0') item.help = help;
  item.userValue = userValue;
  UiWindow_AddItem(item, window);
}

void BackBufferSize(uint32_t* width, uint32_t* height) {
  const D3DPRESENT_PARAMETERS& present =
      TheD3DApplication != nullptr ? TheD3DApplication->presentParameters : PresentSettings;
  *width = present.BackBufferWidth;
  *height = present.BackBufferHeight;
}

void ResetWheelAndPoll() {
  TheScenarioState.wheelAccumulator = WheelResetValue();
  SwallowInput();
}

void DeleteIfAlive(UiWindow* window) {
  if (UiWindow_IsAlive(window)) UiWindow_Delete(window);
}

}  // namespace

// Each channel keeps its low eight bits, so 256 becomes 0 and -1 becomes 255. The values 255, 1,
// 2, 3 pack to 0xFF010203.
uint32_t PackMenuColor(int32_t a, int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(a) & 0xFF) << 24 | (static_cast<uint32_t>(r) & 0xFF) << 16 |
         (static_cast<uint32_t>(g) & 0xFF) << 8 | (static_cast<uint32_t>(b) & 0xFF);
}

// Holds for the next choice window made; MakeChoiceWindow then puts the centre back.
void SetMenuPosition(double x, double y) {
  TheEngineSwitches.menuPosition = {static_cast<float>(x), static_cast<float>(y)};
}

void SetMenuColor(int32_t a, int32_t r, int32_t g, int32_t b) {
  TheEngineSwitches.menuColor = PackMenuColor(a, r, g, b);
}

UiWindow* MakeChoiceWindow() {
  EngineSwitches& s = TheEngineSwitches;
  UiWindow* window =
      UiWindow_Create(kUiCentred, kUiCentred, RowHeight(), ChoiceWindowHandler, nullptr, 0);
  if (window == nullptr) {
    s.menuPosition = {0.5f, 0.5f};
    s.menuColor = 0xFFFFFFFF;
    return nullptr;
  }
  // The position is kept per window because PlaceChoiceWindow runs again as rows are added, after
  // the shared setting has gone back to the centre. The colour is not reset here, so it carries
  // over to later windows.
  s.windowPositions[window] = s.menuPosition;
  s.menuPosition = {0.5f, 0.5f};
  // The default window font at height B is the layer's own font, which the window was made with.
  window->fontDescription = UiFontTemplate(UiScale);
  window->frameColor = s.menuColor;
  ShowClickWaitCursor(false);
  return window;
}

void PlaceChoiceWindow() {
  // Works on the pending window alone, so it has to run before the pending pointer is cleared.
  UiWindow* window = PendingWindow();
  if (window == nullptr) return;
  const MessageState& m = TheMessageState;
  // A text position of 0 is taken to mean that the message window has not been laid out yet.
  if (TheMessageWindow.layout.textY == 0) LayoutMessageWindow();
  const MessageWindowLayout& layout = TheMessageWindow.layout;
  const int32_t rowHeight = std::max(RowHeight(), 1);
  int32_t freeBottom = LetterboxRect.bottom;
  const auto queued = static_cast<int32_t>(m.textQueue.size());
  // With message text present, the menu gets the space above it less a gap as high as the text
  // area. With the letterbox bottom at 720 and the text starting at 520, the free space ends at
  // 320.
  if (std::max(queued, m.lineCount) > 0)
    freeBottom = 2 * std::min(layout.nameY, layout.textY) - LetterboxRect.bottom;
  const int32_t fit = (freeBottom - LetterboxRect.top) / rowHeight;
  const auto rows = static_cast<int32_t>(window->items.size());
  // Three rows of the free space are held back. A space of 320 with rows of 24 fits 13, so at most
  // 10 are shown, and too small a space gives 0 instead of a negative height.
  const int32_t shown = std::max(std::min(rows, fit - 3), 0);
  window->requestedHeight = rowHeight * shown;
  window->requestedWidth = kUiFitContent;
  // The first layout settles the height and content width that the centring below reads; the
  // second applies the new position.
  UiWindow_Layout(window);
  std::pair<float, float> position{0.5f, 0.5f};
  const auto entry = TheEngineSwitches.windowPositions.find(window);
  if (entry != TheEngineSwitches.windowPositions.end()) position = entry->second;
  uint32_t backWidth = 0, backHeight = 0;
  BackBufferSize(&backWidth, &backHeight);
  const auto height = static_cast<uint32_t>(window->Height());
  const auto width = static_cast<uint32_t>(window->contentWidth);
  // The position is an offset from the centre: 0.5 adds nothing, and 0.75 in a letterbox 720 high
  // moves the window down by 180.
  window->y =
      static_cast<int32_t>((LetterboxRect.bottom - LetterboxRect.top) * (position.second - 0.5)) +
      static_cast<int32_t>((backHeight - height) / 2);
  window->x =
      static_cast<int32_t>((LetterboxRect.right - LetterboxRect.left) * (position.first - 0.5)) +
      static_cast<int32_t>((backWidth - width) / 2);
  UiWindow_Layout(window);
}

void ShowChoices(int32_t id, bool cancel, int32_t initial,
                 const std::array<const char*, 16>& items) {
  EngineSwitches& s = TheEngineSwitches;
  ApplyCaptureRule();
  if (IsReplaying()) {
    // Without a recorded answer, Result and Code keep their earlier values.
    if (const RecordedAnswer* answer = TakeRecordedAnswer()) {
      SetScriptVar("Result", answer->index);
      SetScriptVar("Code", answer->code);
    } else {
      LogPrintf("Script Loading Error. select(%d)", id);
    }
    // The text given with the choice belongs to the choice passed on the way: left queued, it
    // would open the next page shown.
    TheMessageState.textQueue.clear();
    return;
  }
  UiWindow* window = PendingOrNewWindow();
  s.choiceCancellable = cancel ? 1 : 0;
  if (window == nullptr) {
    // A window that cannot be made reports no choice: the script sees -1 as for a cancel.
    LogPrintf("error: select(%d): the choice window cannot be made", id);
    SetScriptVar("Result", -1);
    SetScriptVar("Code", -1);
    s.choiceOpen = 0;
  } else {
    s.choiceOpen = 1;
    for (size_t i = 0; i < kMaxItems; ++i) {
      const char* item = items[i];
      // The first null or empty item ends the list, even if later ones are filled.
      if (item == nullptr || *item == '\0') break;
      // The code is the index in this list, while Result is the row in the window. After two rows
      // from AddSelectItem, the first item here is row 2 with code 0.
      AddRow(window, item, 0, kChoiceRowColor, nullptr, static_cast<int32_t>(i));
    }
  }
  // ChoiceWindowHandler reads this id when the decision is marked as chosen.
  s.choiceId = id;
  if (window != nullptr) {
    UiWindow_SetFocus(window);
    PlaceChoiceWindow();
    if (initial > 0 && UiWindow_IsAlive(window)) {
      // Limited to the last row and passed on as a distance: an initial of 9 among 4 rows, with
      // row 0 selected, moves by 3.
      const int32_t target = std::min(initial, static_cast<int32_t>(window->items.size()) - 1);
      UiWindow_MoveSelection(window, target - window->selection);
    }
  }
  // The window stays open but is no longer pending, so later items cannot be added to it.
  s.pendingChoiceWindow = nullptr;
  TheMessageState.textShown = true;
  TheMessageState.windowFade = 0.0f;
  UpdateMessagePlanes();
  if (Settings.MsgSkipLowCancel == 0) {
    TheMessageWindow.skipLatched = false;
    TheMessageWindow.skipActive = false;
    TheMessageWindow.autoMode = false;
  }
  FlushMessageText();
}

void AddSelectItem(const char* text, int32_t code, const char* tip) {
  // The answer comes from the recording, so no rows are needed.
  if (IsReplaying()) return;
  UiWindow* window = PendingOrNewWindow();
  text = ChoiceWindowTextOrEmpty(text);
  uint32_t flags = 0;
  uint32_t color = kChoiceRowColor;
  bool preselect = false;
  // Leading marks are read in any order and may repeat; the first other character starts the text.
  // "!*Save" gives a preselected, disabled row "Save", and a mark further on stays part of the
  // text.
  for (;; ++text) {
    const auto c = static_cast<unsigned char>(*text);
    if (c == '!') {
      preselect = true;
    } else if (c == '*') {
      flags |= kPrefixDisabled;
      color = kChoiceMarkedColor;
    } else if (c == '+') {
      flags |= kPrefixCentred;
    } else if (c == '@') {
      flags |= kPrefixNotDecidable;
      color = kChoiceMarkedColor;
    } else {
      break;
    }
  }
  // Empty text, or marks with nothing after them, discards the whole pending window with the rows
  // gathered so far.
  if (*text == '\0') {
    DeleteIfAlive(TheEngineSwitches.pendingChoiceWindow);
    TheEngineSwitches.pendingChoiceWindow = nullptr;
    return;
  }
  if (window == nullptr) return;
  AddRow(window, text, flags, color, ChoiceWindowTextOrEmpty(tip), code);
  if (preselect && UiWindow_IsAlive(window)) {
    // The new row is the last one, and MoveSelection takes the distance to it from the current
    // selection.
    const auto row = static_cast<int32_t>(window->items.size()) - 1;
    // A disabled row cannot be reached by moving: it is selected directly.
    if ((flags & kPrefixDisabled) != 0)
      window->selection = row;
    else
      UiWindow_MoveSelection(window, row - window->selection);
  }
  PlaceChoiceWindow();
}

int32_t ChoiceWindowHandler(UiWindow* window, int32_t message, intptr_t parameter, void*) {
  EngineSwitches& s = TheEngineSwitches;
  switch (message) {
    case kUiMessageDecide: {
      if (parameter < 0) return 0;
      const auto row = static_cast<int32_t>(parameter);
      int32_t code = 0;
      const UiItem* item = nullptr;
      // A negative selection turns into a huge unsigned number and fails this test, so the code
      // stays 0.
      if (static_cast<size_t>(window->selection) < window->items.size())
        code = window->items[static_cast<size_t>(window->selection)]->userValue;
      if (static_cast<size_t>(row) < window->items.size())
        item = window->items[static_cast<size_t>(row)].get();
      if (const char* script = GetScriptName(0)) MarkChoiceChosen(script, s.choiceId, code);
      SetScriptVar("Result", row);
      SetScriptVar("Code", code);
      RecordAnswer(row, code);
      // The item belongs to the window, so its text has to be read before the window is deleted
      // below.
      if (item != nullptr && !item->text.empty())
        ScenarioServices().RecordBacklog(item->text.c_str(), kChoiceSpeaker, "", "");
      PlayScenarioSe("se001");
      DeleteIfAlive(window);
      return 1;
    }
    case kUiMessageCancel:
      // When cancelling is not allowed, the variables stay untouched and the window stays open.
      if (s.choiceCancellable == 0) return 0;
      SetScriptVar("Result", -1);
      SetScriptVar("Code", -1);
      RecordAnswer(-1, -1);
      ScenarioServices().RecordBacklog(kChoiceCancelText, kChoiceSpeaker, "", "");
      PlayScenarioSe("se002");
      DeleteIfAlive(window);
      ResetWheelAndPoll();
      return 1;
    case kUiMessageDestroyed:
      s.choiceOpen = 0;
      TheMessageState.lineCount = -1;
      s.windowPositions.erase(window);
      // Another window may be pending by now, and its pointer must survive this one's end.
      if (s.pendingChoiceWindow == window) s.pendingChoiceWindow = nullptr;
      ResetWheelAndPoll();
      TheMessageState.speakerName[0] = '\0';
      return 0;
    default: return 0;
  }
}
