// The message box: its rows (the text's lines, then the buttons of its set), its default cursor,
// its shortcut keys with their edge states, Space answered on release, the rest of a double click
// that opened it refused, and the platform box in its place while the program quits or a movie
// plays.
#include "saveload/message_box.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/shell_state.h"
#include "media/input/input.h"
#include "menu2/widget_tree.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "saveload/menu_input_flush.h"
#include "saveload/menu_sound.h"
#include "saveload/menu_text.h"
#include "scenario/scenario_movie.h"
#include "services/shell.h"

namespace {

constexpr int32_t kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5,
                  kMessageBoxIdYes = 6, kIdNo = 7, kIdHelp = 9, kIdTryAgain = 10, kIdContinue = 11;

constexpr D3DCOLOR kTextOnlyColour = 0xFF734D44;
constexpr D3DCOLOR kQuestionColour = 0xFF398E90;
constexpr uint32_t kTextOnlyFlags = menu2::kItemNoCursor;
constexpr uint32_t kQuestionFlags =
    menu2::kItemNoCursor | menu2::kItemSkipped | menu2::kItemRefusesDecide;
constexpr size_t kLineLimit = 1023;

struct Button {
  const char* text;
  int32_t result;
};
struct ButtonSet {
  std::array<Button, 3> buttons;
  size_t count;
  int32_t cancelAnswer;  // 0: a cancel does nothing
};

// The sets 0 to 6 of the type's low four bits; 7 to 15 show as set 0.
const ButtonSet& ButtonSetOf(uint32_t type) {
  static const std::array<ButtonSet, 7> sets = {{
      {{}, 0, kIdOk},
      {{{{"ＯＫ", kIdOk}, {"キャンセル", kIdCancel}}}, 2, kIdCancel},
      {{{{"中止", kIdAbort}, {"再試行", kIdRetry}, {"無視", kIdIgnore}}}, 3, 0},
      {{{{"はい", kMessageBoxIdYes}, {"いいえ", kIdNo}, {"キャンセル", kIdCancel}}}, 3, kIdCancel},
      {{{{"はい", kMessageBoxIdYes}, {"いいえ", kIdNo}}}, 2, kIdNo},
      {{{{"再試行", kIdRetry}, {"キャンセル", kIdCancel}}}, 2, kIdCancel},
      {{{{"キャンセル", kIdCancel}, {"再実行", kIdTryAgain}, {"続行", kIdContinue}}}, 3, kIdCancel},
  }};
  const uint32_t set = type & 0xF;
  return sets[set < sets.size() ? set : 0];
}

// Edge states of one key, shared by every box.
enum KeyEdge { kJustPressed = 0, kHeld = 1, kJustReleased = 2, kUp = 3, kInitial = 4 };

KeyEdge NextEdge(KeyEdge edge, bool down) {
  if (down) return edge == kUp || edge == kJustReleased ? kJustPressed : kHeld;
  return edge == kHeld || edge == kJustPressed ? kJustReleased : kUp;
}

struct Shortcut {
  uint8_t key;  // keyboard scan code
  int32_t result;
};
constexpr std::array<Shortcut, 8> kShortcuts = {{{0x1E, kIdAbort},
                                                 {0x13, kIdRetry},
                                                 {0x17, kIdIgnore},
                                                 {0x15, kMessageBoxIdYes},
                                                 {0x31, kIdNo},
                                                 {0x23, kIdHelp},
                                                 {0x14, kIdTryAgain},
                                                 {0x2E, kIdContinue}}};
constexpr uint8_t kSpaceKey = 0x39;

std::array<KeyEdge, kShortcuts.size() + 1>& KeyEdges() {
  static std::array<KeyEdge, kShortcuts.size() + 1> edges;
  return edges;
}

KeyEdge& SpaceEdge() { return KeyEdges().back(); }

bool KeyDown(uint8_t key) {
  return TheDIApplication != nullptr && (TheDIApplication->keys[key] & 0x80) != 0;
}

bool HasRowOfValue(menu2::CMenu2& menu, int32_t value) {
  return std::any_of(menu.begin(), menu.end(),
                     [value](const menu2::CMenu2Item& row) { return row.value == value; });
}

// The row the default-button field names, kept on the buttons.
int32_t DefaultCursorRow(uint32_t type, int32_t firstButton, int32_t rowCount) {
  const uint32_t field = (type >> 8) & 0xF;
  const int32_t wanted =
      field >= 1 && field <= 3 ? firstButton + static_cast<int32_t>(field) : rowCount;
  return std::max(firstButton, std::min(rowCount - 1, wanted));
}

}  // namespace

messagebox_t::messagebox_t(bool closable, const char* text, const char* caption, uint32_t type,
                           result_callback on_result)
    : toplevel_menu_ex(closable),
      on_result(std::move(on_result)),
      ok_only(ButtonSetOf(type).count == 0),
      silent((type & MB_SILENT) != 0) {
  KeyEdges().fill(kInitial);
  // A box a click opened (a slot's question) under the pointer is not answered by the second click
  // of a quick double click: the player has not seen it yet.
  menu->RefuseRestOfOpeningDoubleClick();
  if (QuitFlag != 0 || IsScenarioMoviePlaying()) {
    show_by_system(text, caption, type);
    return;
  }
  menu->SetWraps(false, true);
  add_text_rows(text);
  if (ok_only) return;
  const auto firstButton = static_cast<int32_t>(menu->GetRowCount());
  add_buttons(type);
  menu->SetCursorRow(
      DefaultCursorRow(type, firstButton, static_cast<int32_t>(menu->GetRowCount())));
}

void messagebox_t::show_by_system(const char* text, const char* caption, uint32_t type) {
  shown_by_system = true;
  menu->ClearRows();
  menu->shown = 0;
  menu->SetEnabled(false);
  ShellServices().SetGdiMode(1);
  system_result = MessageBoxA(MainWindow, text != nullptr ? text : "",
                              caption != nullptr ? caption : SjisText("お知らせ"), type);
  ShellServices().SetGdiMode(0);
  PostMessageA(MainWindow, kMenuSystemBoxAnswered, 0, 0);
}

void messagebox_t::add_text_rows(const char* text) {
  const D3DCOLOR colour = ok_only ? kTextOnlyColour : kQuestionColour;
  const uint32_t flags = ok_only ? kTextOnlyFlags : kQuestionFlags;
  std::string_view rest = text != nullptr ? text : " ";
  while (!rest.empty()) {
    const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    const std::string line(whole_characters_within(rest.substr(0, end), kLineLimit));
    if (!line.empty())
      menu->AddItem(menu2::CMenu2Item::ConstructColored(line.c_str(), flags, colour));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
}

void messagebox_t::add_buttons(uint32_t type) {
  const ButtonSet& set = ButtonSetOf(type);
  for (size_t i = 0; i < set.count; ++i) {
    const Button& button = set.buttons[i];
    menu->AddItem(
        menu2::CMenu2Item::Construct(SjisText(button.text), menu2::kItemCentred, button.result));
  }
  cancel_answers_cancel = set.cancelAnswer == kIdCancel;
  cancel_answers_no = set.cancelAnswer == kIdNo;
}

void messagebox_t::finish(int32_t result) {
  if (TheDIApplication != nullptr) TheDIApplication->SwallowInputs();
  flush_key_messages();
  flush_mouse_button_messages();
  if (!silent && (result == kIdCancel || result == kIdNo)) play_menu_sound("se002");
  const result_callback answer = on_result;
  close(false);  // may destroy this box
  // A click's release forgets the pointer, so that the next frame hears it as a move: with the box
  // gone, that move would reach the menu below and put its cursor on the row under the pointer.
  menu2::GetMenuRoot()->HoldPointerStill();
  if (answer) answer(result);
}

void messagebox_t::on_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) {
  if (ok_only) {
    finish(kIdOk);
  } else if (decided) {
    if (!shown_by_system && cell != nullptr && cell->row >= 0 &&
        static_cast<size_t>(cell->row) < menu.GetRowCount())
      finish(menu.RowAt(static_cast<size_t>(cell->row)).value);
  } else if (cancel_answers_no) {
    finish(kIdNo);
  } else if (cancel_answers_cancel) {
    finish(kIdCancel);
  }
}

bool messagebox_t::on_message(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == kMenuSystemBoxAnswered) {
    finish(system_result);
    return false;
  }
  if (msg != kMenuFrameTick) return true;
  return !answer_shortcut() && !answer_space();
}

bool messagebox_t::answer_shortcut() {
  auto& edges = KeyEdges();
  for (size_t i = 0; i < kShortcuts.size(); ++i)
    edges[i] = NextEdge(edges[i], KeyDown(kShortcuts[i].key));
  for (size_t i = 0; i < kShortcuts.size(); ++i) {
    if (edges[i] == kJustPressed && HasRowOfValue(*menu, kShortcuts[i].result)) {
      finish(kShortcuts[i].result);
      return true;
    }
  }
  return false;
}

bool messagebox_t::answer_space() {
  KeyEdge& edge = SpaceEdge();
  edge = NextEdge(edge, KeyDown(kSpaceKey));
  const int32_t row = menu->GetCursor().row;
  if (edge == kJustPressed) space_row = row;
  if (edge != kJustReleased) return false;
  const bool sameRow = row == space_row;
  space_row = -1;
  const menu2::CMenu2Item* item = menu->PeekCursorItem();
  if (!sameRow || item == nullptr || item->value == 0) return false;
  finish(item->value);
  return true;
}
