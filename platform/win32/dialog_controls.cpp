// The control table and the control messages: every change is made to the state first and then
// shown, so a dialog without a display behaves exactly as a shown one.
#include "platform/win32/dialog_controls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/text/cp932.h"
#include "platform/win32/dialog_units.h"
#include "platform/win32/list_view_control.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

// Keeps the state of each dialog control in one table keyed by window handle and answers the
// messages sent to those windows. CreateDialogControl makes the window and files its state;
// ControlProc then finds the state again for each message, picks a handler by the control's kind
// and leaves the rest to CommonMessage. The user input functions come from the other side: they
// check that the control takes the input, change the state, refresh the view and then tell the
// dialog. The mutex covers the table alone, not the states handed out from it.
constexpr const char* kControlClass = "corvalis_dialog_control";

// The states are held by pointer, so what FindControlState returns keeps its address while other
// controls come and go; it ends with DestroyDialogControl.
struct ControlTable {
  std::mutex mutex;
  std::map<HWND, std::unique_ptr<ControlState>> controls;
};

// The table is made on first use and never freed, so a lookup made late, while static objects are
// being destroyed, still finds it.
ControlTable& DialogControlsTable() {
  static ControlTable* table = new ControlTable;
  return *table;
}

// A control has no view when it runs headless, and also between its creation and the building of
// the dialog's widgets; the state alone is changed then.
void Refresh(ControlState& control) {
  if (control.view) control.view->Refresh(control);
}

// The low word of wParam carries the id and the high word the code: id 5 with code 2 gives
// 0x00020005. An id wider than 16 bits loses its upper part here.
void NotifyCommand(const ControlState& control, WORD code) {
  SendMessageA(control.dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.id), code),
               reinterpret_cast<LPARAM>(control.hwnd));
}

// Copies text into a caller's buffer of `size` bytes, always terminated; returns the length copied.
LRESULT CopyOut(const std::string& text, char* buffer, size_t size) {
  // Size 0 must leave here, since size - 1 below would wrap round to a huge length.
  if (!buffer || size == 0) return 0;
  // One byte is kept for the terminator: a text of 5 bytes into a buffer of 4 copies 3 and returns
  // 3.
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<LRESULT>(length);
}

// WPARAM is unsigned, so a caller's -1 arrives as a huge index and fails this one test.
bool ValidItem(const ControlState& control, WPARAM index) { return index < control.items.size(); }

// The clamp needs rangeMin <= rangeMax, which the range messages restore before they call this. It
// works on the full LPARAM, so a large value is limited before it is narrowed to int.
int ClampPosition(const ControlState& control, LPARAM position) {
  return static_cast<int>(std::clamp<LPARAM>(position, control.rangeMin, control.rangeMax));
}

// Text longer than the edit box's limit is cut, never in the middle of a double-byte character.
// The limit counts bytes, or characters where the box asked for that.
std::string LimitText(const ControlState& control, const std::string& text) {
  // Comparing bytes is enough for both ways of counting, because a text never has more characters
  // than bytes.
  if (control.kind != ControlKind::Edit || control.limit == 0 || text.size() <= control.limit) {
    return text;
  }
  // With two double-byte characters and a limit of 3, counting bytes keeps the first (2 fits, 4
  // does not) and returns 2 bytes; counting characters reaches only 2 and keeps all 4 bytes.
  size_t end = 0, characters = 0;
  while (end < text.size()) {
    const size_t step = IsDBCSLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    const size_t counted = control.limitInCharacters ? characters + 1 : end + step;
    if (counted > control.limit) break;
    end += step;
    ++characters;
  }
  // A lone lead byte at the end of the text pushes end one past its size; substr stops at the real
  // end.
  return text.substr(0, end);
}

// WM_SETTEXT and the user's typing both pass through here, so both get the same limit and the same
// notification. A null text counts as empty.
LRESULT SetText(ControlState& control, const char* text) {
  control.text = LimitText(control, text ? text : "");
  Refresh(control);
  // An edit box tells its dialog of every change of its text, also one made by the program.
  if (control.kind == ControlKind::Edit) NotifyCommand(control, EN_CHANGE);
  return TRUE;
}

LRESULT ComboMessage(ControlState& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING:
      // A new line goes to the end whatever the control's style, so the index returned is the
      // count before the insertion.
      control.items.push_back({lParam ? reinterpret_cast<const char*>(lParam) : "", 0});
      Refresh(control);
      return static_cast<LRESULT>(control.items.size() - 1);
    case CB_DELETESTRING:
      if (!ValidItem(control, wParam)) return CB_ERR;
      control.items.erase(control.items.begin() + static_cast<long>(wParam));
      if (control.selection == static_cast<int>(wParam)) control.selection = -1;
      if (control.selection > static_cast<int>(wParam)) --control.selection;
      Refresh(control);
      return static_cast<LRESULT>(control.items.size());
    case CB_GETCOUNT: return static_cast<LRESULT>(control.items.size());
    case CB_GETCURSEL: return control.selection;
    case CB_GETLBTEXT:
      if (!ValidItem(control, wParam)) return CB_ERR;
      // The caller's buffer must hold CB_GETLBTEXTLEN + 1 bytes, as the interface demands.
      return CopyOut(control.items[wParam].text, reinterpret_cast<char*>(lParam),
                     control.items[wParam].text.size() + 1);
    case CB_GETLBTEXTLEN:
      if (!ValidItem(control, wParam)) return CB_ERR;
      return static_cast<LRESULT>(control.items[wParam].text.size());
    case CB_RESETCONTENT:
      control.items.clear();
      control.selection = -1;
      Refresh(control);
      return 0;
    case CB_SETCURSEL:
      // Any index outside the list, -1 included, clears the selection. The dialog is not notified:
      // CBN_SELCHANGE comes from UserSelectItem alone.
      control.selection = ValidItem(control, wParam) ? static_cast<int>(wParam) : -1;
      Refresh(control);
      return control.selection;
    case CB_GETITEMDATA: return ValidItem(control, wParam) ? control.items[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (!ValidItem(control, wParam)) return CB_ERR;
      control.items[wParam].data = lParam;
      return 0;
    case CB_GETDROPPEDWIDTH: return control.droppedWidth;
    case CB_SETDROPPEDWIDTH:
      control.droppedWidth = static_cast<int>(wParam);
      Refresh(control);
      return control.droppedWidth;
    default: return 0;
  }
}

LRESULT TrackbarMessage(ControlState& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_GETPOS: return control.position;
    case TBM_GETRANGEMIN: return control.rangeMin;
    case TBM_GETRANGEMAX: return control.rangeMax;
    case TBM_SETPOS: control.position = ClampPosition(control, lParam); break;
    case TBM_SETRANGE:
      // The halves are read as signed 16-bit numbers so that a range can start below zero: a low
      // word of 0xFF9C is -100.
      control.rangeMin = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
      control.rangeMax = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
      break;
    case TBM_SETRANGEMIN: control.rangeMin = static_cast<int>(lParam); break;
    case TBM_SETRANGEMAX: control.rangeMax = static_cast<int>(lParam); break;
    // This leaves early because neither the range nor the position has changed.
    case TBM_SETTICFREQ: control.ticFrequency = static_cast<int>(wParam); return 0;
    default: return 0;
  }
  // The range is put in order before the position is clamped to it. With range 0 to 100 and
  // position 80, a new minimum of 120 first lifts the maximum to 120 and then moves the position
  // to 120.
  control.rangeMax = std::max(control.rangeMin, control.rangeMax);
  control.position = ClampPosition(control, control.position);
  Refresh(control);
  return 0;
}

LRESULT ProgressMessage(ControlState& control, UINT message, WPARAM wParam, LPARAM lParam) {
  const int previous = control.position;
  switch (message) {
    case PBM_SETRANGE:
      // The two words are taken as unsigned here, 0 to 65535, unlike the trackbar's signed ones.
      control.rangeMin = LOWORD(static_cast<uintptr_t>(lParam));
      control.rangeMax = std::max<int>(control.rangeMin, HIWORD(static_cast<uintptr_t>(lParam)));
      control.position = ClampPosition(control, control.position);
      Refresh(control);
      return MAKELPARAM(0, 100);
    case PBM_SETPOS:
      control.position = ClampPosition(control, static_cast<LPARAM>(wParam));
      Refresh(control);
      return previous;
    case PBM_GETPOS: return control.position;
    default: return 0;
  }
}

LRESULT TabMessage(ControlState& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(control.items.size());
    case TCM_INSERTITEMA: {
      const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (!item) return -1;
      ControlItem tab;
      // The mask says which fields the caller filled in; the others are not read, and the tab
      // keeps an empty text or zero data.
      if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
      if (item->mask & TCIF_PARAM) tab.data = item->lParam;
      // An index beyond the last tab appends, and the index actually used is returned.
      const size_t at = std::min<size_t>(wParam, control.items.size());
      control.items.insert(control.items.begin() + static_cast<long>(at), tab);
      // The first tab inserted becomes the selected one, without a notification.
      if (control.selection < 0) control.selection = 0;
      Refresh(control);
      return static_cast<LRESULT>(at);
    }
    case TCM_DELETEALLITEMS:
      control.items.clear();
      control.selection = -1;
      Refresh(control);
      return TRUE;
    case TCM_GETCURSEL: return control.selection;
    case TCM_SETCURSEL: {
      // A bad index leaves the selection as it was. A valid one changes it silently; TCN_SELCHANGE
      // is raised by UserSelectTab only.
      if (!ValidItem(control, wParam)) return -1;
      const int previous = control.selection;
      control.selection = static_cast<int>(wParam);
      Refresh(control);
      return previous;
    }
    default: return 0;
  }
}

LRESULT CommonMessage(ControlState& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: return SetText(control, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return CopyOut(control.text, reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(control.text.size());
    case BM_GETCHECK: return control.check;
    case BM_SETCHECK:
      // There are just two states: a value other than BST_CHECKED counts as unchecked.
      control.check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
      Refresh(control);
      return 0;
    // The click takes the user's path, so a disabled control ignores it and a check box toggles
    // before its dialog hears of it.
    case BM_CLICK: UserClick(control.hwnd); return 0;
    case EM_SETLIMITTEXT:
    case EM_SETCHARLIMIT:
      // The text already in the box is not cut; the new limit takes effect the next time the text
      // is set.
      control.limit = wParam;
      control.limitInCharacters = message == EM_SETCHARLIMIT;
      Refresh(control);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(control.limit ? control.limit : 30000);
    case EM_SETSEL:
    case EM_SCROLLCARET: return 0;
    default: return 0;
  }
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState* control = FindControlState(hwnd);
  // There is no state yet while CreateWindowExA sends its first messages, and none any more once
  // DestroyDialogControl has taken it out of the table.
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_CREATE || message == WM_DESTROY) return 0;
  // The kind is looked at before the number because control messages overlap: in Win32 the
  // trackbar's and the progress bar's both start from WM_USER. The range tests need each group's
  // first and last constants to enclose the group.
  switch (control->kind) {
    case ControlKind::ComboBox:
      if (message >= CB_ADDSTRING && message <= CB_SETDROPPEDWIDTH) {
        return ComboMessage(*control, message, wParam, lParam);
      }
      break;
    case ControlKind::Trackbar:
      if (message >= TBM_GETPOS && message <= TBM_SETTICFREQ) {
        return TrackbarMessage(*control, message, wParam, lParam);
      }
      break;
    case ControlKind::Progress:
      if (message >= PBM_SETRANGE && message <= PBM_GETPOS) {
        return ProgressMessage(*control, message, wParam, lParam);
      }
      break;
    case ControlKind::Tab:
      if (message >= TCM_GETITEMCOUNT && message <= TCM_SETCURSEL) {
        return TabMessage(*control, message, wParam, lParam);
      }
      break;
    case ControlKind::ListView:
      if (IsListViewMessage(message)) return ListViewMessage(*control, message, wParam, lParam);
      break;
    case ControlKind::Static:
      if (message == STM_SETICON) {
        // The old icon handle goes back to the caller; the state only refers to icons and frees
        // none.
        const HICON previous = control->icon;
        control->icon = reinterpret_cast<HICON>(wParam);
        Refresh(*control);
        return reinterpret_cast<LRESULT>(previous);
      }
      if (message == STM_GETICON) return reinterpret_cast<LRESULT>(control->icon);
      break;
    default: break;
  }
  return CommonMessage(*control, message, wParam, lParam);
}

void RegisterControlClass() {
  // The initialiser of a static runs once, so the class is registered with the first control and
  // later calls cost nothing.
  static const bool registered = [] {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ControlProc;
    windowClass.lpszClassName = kControlClass;
    return RegisterClassExA(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

HWND CreateDialogControl(HWND dialog, const DialogControl& entry) {
  RegisterControlClass();
  const RECT units = ShownControlUnits(entry);
  const RECT pixels = MapDialogUnits(units, DialogFontBaseUnits());
  const HWND hwnd = CreateWindowExA(0, kControlClass, entry.text.c_str(), entry.style, pixels.left,
                                    pixels.top, pixels.right - pixels.left,
                                    pixels.bottom - pixels.top, dialog, nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  auto control = std::make_unique<ControlState>();
  control->hwnd = hwnd;
  control->dialog = dialog;
  control->kind = entry.kind;
  control->id = entry.id;
  control->style = entry.style;
  control->units = units;
  control->text = entry.text;
  // Enabled and visible start from the style bits and then live as flags of their own; the stored
  // style is not updated with them.
  control->enabled = (entry.style & WS_DISABLED) == 0;
  control->visible = (entry.style & WS_VISIBLE) != 0;
  ControlTable& table = DialogControlsTable();
  // The lock is taken only now because window creation runs ControlProc, which locks the same
  // non-recursive mutex to look the control up.
  std::lock_guard lock(table.mutex);
  table.controls[hwnd] = std::move(control);
  return hwnd;
}

void DestroyDialogControl(HWND control) {
  // The state is moved out under the lock and outlives the block, so the window is destroyed with
  // the mutex free for ControlProc's lookup. The state and its view go when this function returns.
  // An unknown handle does nothing.
  std::unique_ptr<ControlState> state;
  {
    ControlTable& table = DialogControlsTable();
    std::lock_guard lock(table.mutex);
    const auto it = table.controls.find(control);
    if (it == table.controls.end()) return;
    state = std::move(it->second);
    table.controls.erase(it);
  }
  // The window may have been subclassed: its procedure still hears WM_DESTROY.
  DestroyWindow(control);
}

ControlState* FindControlState(HWND control) {
  ControlTable& table = DialogControlsTable();
  std::lock_guard lock(table.mutex);
  const auto it = table.controls.find(control);
  return it == table.controls.end() ? nullptr : it->second.get();
}

bool IsDialogControl(HWND hwnd) { return FindControlState(hwnd) != nullptr; }

void UserClick(HWND hwnd) {
  ControlState* control = FindControlState(hwnd);
  if (!control || !control->enabled) return;
  if (control->kind == ControlKind::CheckBox) {
    // The check changes before BN_CLICKED is sent, so a handler that asks for it reads the new
    // value.
    control->check = control->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    Refresh(*control);
  }
  if (control->kind == ControlKind::PushButton || control->kind == ControlKind::CheckBox) {
    NotifyCommand(*control, BN_CLICKED);
  }
}

void UserEditText(HWND hwnd, const std::string& text) {
  ControlState* control = FindControlState(hwnd);
  if (!control || !control->enabled || control->kind != ControlKind::Edit) return;
  if (control->style & ES_READONLY) return;
  SetText(*control, text.c_str());
}

void UserLeaveEdit(HWND hwnd) {
  const ControlState* control = FindControlState(hwnd);
  // Unlike the other inputs this does not ask whether the box is enabled: losing the focus is
  // reported even by one that has just been disabled.
  if (!control || control->kind != ControlKind::Edit) return;
  NotifyCommand(*control, EN_KILLFOCUS);
}

void UserSelectItem(HWND hwnd, int index) {
  ControlState* control = FindControlState(hwnd);
  if (!control || !control->enabled || control->kind != ControlKind::ComboBox) return;
  // An index of -1, meaning no line, is ignored. Choosing the line already selected is notified
  // again.
  if (index < 0 || static_cast<size_t>(index) >= control->items.size()) return;
  control->selection = index;
  Refresh(*control);
  NotifyCommand(*control, CBN_SELCHANGE);
}

void UserScroll(HWND hwnd, int position, WORD code) {
  ControlState* control = FindControlState(hwnd);
  if (!control || !control->enabled || control->kind != ControlKind::Trackbar) return;
  control->position = ClampPosition(*control, position);
  Refresh(*control);
  // Only 16 bits of the position fit in the message, so -5 travels as 0xFFFB; TBM_GETPOS gives the
  // full value.
  const WORD shown = static_cast<WORD>(control->position);
  SendMessageA(control->dialog, WM_HSCROLL, MAKEWPARAM(code, shown),
               reinterpret_cast<LPARAM>(control->hwnd));
}

void UserSelectTab(HWND hwnd, int index) {
  ControlState* control = FindControlState(hwnd);
  if (!control || !control->enabled || control->kind != ControlKind::Tab) return;
  if (index < 0 || static_cast<size_t>(index) >= control->items.size()) return;
  // A click on the current tab is silent, so the dialog hears of real changes only.
  if (index == control->selection) return;
  control->selection = index;
  Refresh(*control);
  // The header lives on the stack, so it must be sent and not posted: the dialog can read it only
  // during the call.
  NMHDR header{control->hwnd, static_cast<UINT_PTR>(control->id), TCN_SELCHANGE};
  SendMessageA(control->dialog, WM_NOTIFY, static_cast<WPARAM>(control->id),
               reinterpret_cast<LPARAM>(&header));
}
