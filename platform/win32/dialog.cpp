// Dialog windows: the dialog table, creation from templates, the modal run with and without a
// display, and the functions a dialog procedure calls on its dialog and controls.
#include "platform/win32/dialog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_units.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

// Keeps a shared record for each live dialog and builds its window, controls and, with a display,
// widgets from a template. Messages reach DialogWindowProc, which passes them to the dialog's own
// procedure. A modal call runs until EndDialog marks the record ended and only then destroys the
// window; the shared pointer lets it read the result after the table entry has gone. The functions
// for enabling, showing and window text try the handle as a control, then as a dialog, and hand it
// to the foreign hooks last.
constexpr const char* kDialogClass = "#32770";
constexpr auto kHeadlessWait = std::chrono::seconds(10);  // for a disabled default button

// EndDialog sets ended and result, and the modal loops read them; the window itself lives until it
// is destroyed. The controls stay in template order, on which the search for a default button and
// the first control named in WM_INITDIALOG depend.
struct DialogRecord {
  int templateId = 0;
  std::string caption;
  DLGPROC proc = nullptr;
  HWND parent = nullptr;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  bool enabled = true;
  bool visible = false;
  std::vector<HWND> controls;
  HWND focus = nullptr;  // the control the procedure gave the focus
};

// The mutex covers the maps, not the contents of the records. FindDialog copies the shared pointer
// out under the lock, so no lock is held while a dialog procedure runs and calls back into these
// functions.
struct DialogTable {
  std::mutex mutex;
  std::map<HWND, std::shared_ptr<DialogRecord>> dialogs;
  std::map<int, DialogTemplate> templates;
  ForeignWindowHooks foreign;
};

DialogTable& Table() {
  // Never deleted, so the table can still be used by destructors that run at program exit.
  static DialogTable* table = new DialogTable;
  return *table;
}

std::shared_ptr<DialogRecord> FindDialog(HWND hwnd) {
  DialogTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto it = table.dialogs.find(hwnd);
  return it == table.dialogs.end() ? nullptr : it->second;
}

// Pages made inside this dialog (or inside one of its controls) go with it.
std::vector<HWND> ChildDialogs(HWND dialog, const DialogRecord& record) {
  std::vector<HWND> children;
  DialogTable& table = Table();
  std::lock_guard lock(table.mutex);
  for (const auto& [hwnd, other] : table.dialogs) {
    if (other->parent == dialog) children.push_back(hwnd);
    for (HWND control : record.controls) {
      if (other->parent == control) children.push_back(hwnd);
    }
  }
  // Only handles are returned and the lock ends here. Destroying a child comes back to the table
  // through WM_DESTROY and would deadlock if the caller still held the mutex.
  return children;
}

// Takes the dialog apart from the inside out: pages, controls, widgets, and the table entry last,
// so that a page's procedure can still look up its parent while it handles its own WM_DESTROY. A
// second call finds no record and does nothing.
void TearDown(HWND dialog) {
  const auto record = FindDialog(dialog);
  if (!record) return;
  for (HWND child : ChildDialogs(dialog, *record)) DestroyWindow(child);
  for (HWND control : record->controls) DestroyDialogControl(control);
  DestroyDialogWidgets(dialog);
  DialogTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.dialogs.erase(dialog);
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto record = FindDialog(hwnd);
  // MakeDialog adds the record only after CreateWindowExA has returned and the controls exist, so
  // messages sent during creation get the default handling and do not reach the dialog's
  // procedure.
  if (!record) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_CREATE) return 0;
  const INT_PTR handled = record->proc ? record->proc(hwnd, message, wParam, lParam) : FALSE;
  // The procedure has just heard WM_DESTROY with its controls and record still in place, so it
  // could read values from them; they go only now.
  if (message == WM_DESTROY) {
    TearDown(hwnd);
    return 0;
  }
  // Closing a dialog that does not handle it is its cancel command.
  if (message == WM_CLOSE && !handled) {
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  // The procedure's answer is the message result itself, which is how AskStaticColours receives
  // the brush for WM_CTLCOLORSTATIC.
  return handled;
}

void RegisterDialogClass() {
  // The initialiser of a local static runs once, even with several threads, so the class is
  // registered for the first dialog and not again.
  static const bool registered = [] {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DialogWindowProc;
    windowClass.lpszClassName = kDialogClass;
    return RegisterClassExA(&windowClass) != 0;
  }();
  (void)registered;
}

// The button that Return presses: the one styled default, else IDOK, else the first button.
HWND DefaultButton(const DialogRecord& record) {
  HWND first = nullptr;
  HWND ok = nullptr;
  for (HWND control : record.controls) {
    const ControlState* state = FindControlState(control);
    // The kind must be checked before the style: Win32 button styles share their low bits
    // (BS_DEFPUSHBUTTON is 1, BS_AUTOCHECKBOX is 3), so the bit test alone would also match a
    // check box.
    if (!state || state->kind != ControlKind::PushButton) continue;
    if (state->style & BS_DEFPUSHBUTTON) return control;
    if (state->id == IDOK) ok = control;
    if (!first) first = control;
  }
  return ok ? ok : first;
}

// A static whose WM_CTLCOLORSTATIC answer is a brush is drawn on white.
void AskStaticColours(HWND dialog, const DialogRecord& record) {
  for (HWND control : record.controls) {
    ControlState* state = FindControlState(control);
    if (!state || state->kind != ControlKind::Static) continue;
    // The procedure gets 0 in place of a device context, and only whether it answers with a brush
    // counts, not which brush.
    state->whiteBackground =
        SendMessageA(dialog, WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(control)) != 0;
    if (state->view) state->view->Refresh(*state);
  }
}

// A dialog of its own has a caption frame around its area; a page is its area alone.
DWORD FrameStyle(const DialogTemplate& dialogTemplate, HWND parent) {
  if (IsDialog(parent) || IsDialogControl(parent)) return 0;
  return WS_CAPTION | (dialogTemplate.style & WS_THICKFRAME);
}

// Makes the window, controls, table entry and widgets in that order and sends WM_INITDIALOG after
// them, so the procedure can already reach its controls by id. Returns null when the window could
// not be made or the procedure destroyed it while initialising.
HWND MakeDialog(const DialogTemplate& dialogTemplate, HWND parent, DLGPROC proc, LPARAM param,
                bool modal) {
  RegisterDialogClass();
  const DWORD style = FrameStyle(dialogTemplate, parent);
  RECT outer = MapDialogUnits({0, 0, dialogTemplate.cx, dialogTemplate.cy}, DialogFontBaseUnits());
  // The template gives the size of the client area, so the frame is added around it. This can move
  // left and top below zero, which is why the width below is right minus left and not right alone.
  AdjustWindowRectEx(&outer, style, FALSE, dialogTemplate.exStyle);
  const HWND dialog = CreateWindowExA(
      dialogTemplate.exStyle, kDialogClass, dialogTemplate.caption.c_str(), style, 0, 0,
      outer.right - outer.left, outer.bottom - outer.top, parent, nullptr, nullptr, nullptr);
  if (!dialog) return nullptr;
  auto record = std::make_shared<DialogRecord>();
  record->templateId = dialogTemplate.id;
  record->caption = dialogTemplate.caption;
  record->proc = proc;
  record->parent = parent;
  record->modal = modal;
  for (const DialogControl& entry : dialogTemplate.controls) {
    // A control that could not be made is left out of the list, and GetDlgItem then returns null
    // for its id.
    if (const HWND control = CreateDialogControl(dialog, entry))
      record->controls.push_back(control);
  }
  {
    // The lock must end with this block: WM_INITDIALOG below comes back through FindDialog, which
    // takes the same non-recursive mutex.
    DialogTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.dialogs[dialog] = record;
  }
  if (!DialogsHeadless()) BuildDialogWidgets(dialog, dialogTemplate, parent, record->controls);
  const HWND firstControl = record->controls.empty() ? nullptr : record->controls.front();
  // The answer is not used. RunShown gives the focus to the control named by SetFocus, else to the
  // default button.
  SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstControl), param);
  if (!IsWindow(dialog)) return nullptr;
  AskStaticColours(dialog, *record);
  return dialog;
}

// Our queue runs until the dialog ends or the time is up.
void PumpUntil(const DialogRecord& record, const std::function<bool()>& stop) {
  // One deadline covers the whole wait, not each message, and the steady clock ignores changes of
  // the system time. It is checked between pumps, so a slow message handler can overrun it.
  const auto deadline = std::chrono::steady_clock::now() + kHeadlessWait;
  while (!record.ended && !stop() && std::chrono::steady_clock::now() < deadline) {
    if (!PumpQueueOnce(10)) return;
  }
}

// Stands in for the user: presses the default button, then cancels, then ends the dialog by force.
// The ended flag is read again before each step because the procedure may have finished in the one
// before. A procedure that answers the button with EndDialog(dialog, 5) makes the result 5 and
// skips the rest; one that ignores both commands yields IDCANCEL.
void RunHeadless(HWND dialog, DialogRecord& record) {
  DialogLog("Dialog %d [%s]: no display", record.templateId, record.caption.c_str());
  RunDialogShownHook(dialog, record.templateId);
  const HWND button = DefaultButton(record);
  // Its timers run while the default button waits to be enabled (the launcher's start button).
  PumpUntil(record, [&] { return !button || IsWindowEnabled(button); });
  if (!record.ended && IsWindow(dialog)) {
    // Without a push button the command is IDOK with a null control handle. This point is also
    // reached when the wait runs out, so the command may name a button that is still disabled.
    const int id = button ? GetDlgCtrlID(button) : IDOK;
    DialogLog("Dialog %d: default button %d", record.templateId, id);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  }
  // What the button posted is handled before the dialog is judged still open.
  if (!record.ended) PumpQueueOnce(0);
  // A dialog that stays open after its default button (a check failed) is cancelled, and one that
  // ignores that too is ended: nobody is there to answer it.
  if (!record.ended && IsWindow(dialog)) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  if (!record.ended) {
    record.ended = true;
    record.result = IDCANCEL;
  }
  DialogLog("Dialog %d: ended with %ld", record.templateId, static_cast<long>(record.result));
}

void RunShown(HWND dialog, DialogRecord& record) {
  record.visible = true;
  ShowDialogWidgets(dialog, true, true);
  // A SetFocus during WM_INITDIALOG only stored its control, because the dialog was not yet
  // visible; the widget gets the focus here.
  if (record.focus != nullptr) {
    FocusControlWidget(record.focus);
  } else if (const HWND button = DefaultButton(record)) {
    FocusControlWidget(button);
  }
  RunDialogShownHook(dialog, record.templateId);
  // The window is tested as well as the flag, since the procedure may destroy the dialog without
  // calling EndDialog; the result then keeps its initial 0.
  const bool quitSeen =
      !RunModalLoop([&] { return record.ended || !IsWindow(dialog); }, DialogWindowWidget(dialog));
  // A quit counts as a cancel, but a result already set by EndDialog stands.
  if (quitSeen && !record.ended) record.result = IDCANCEL;
}

// Searches the dialog's own controls, not those of pages inside it. Where several share an id, the
// first in template order is found.
HWND ControlOf(HWND dialog, int id) {
  const auto record = FindDialog(dialog);
  if (!record) return nullptr;
  for (HWND control : record->controls) {
    const ControlState* state = FindControlState(control);
    if (state && state->id == id) return control;
  }
  return nullptr;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  DialogTable& table = Table();
  std::lock_guard lock(table.mutex);
  // Registering an id again overwrites the template in place, so a pointer handed out earlier by
  // FindDialogTemplate then shows the new contents.
  table.templates[dialogTemplate.id] = dialogTemplate;
}

const DialogTemplate* FindDialogTemplate(const char* name) {
  // Only integer names are known: a pointer whose value is 101 finds template 101, while a real
  // string gives null, as does an unregistered id.
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
  DialogTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto it = table.templates.find(id);
  // The pointer stays good after the lock is released, because a std::map does not move its
  // entries when others are added and no code here erases a template.
  return it == table.templates.end() ? nullptr : &it->second;
}

std::vector<int> RegisteredDialogTemplates() {
  DialogTable& table = Table();
  std::lock_guard lock(table.mutex);
  std::vector<int> ids;
  for (const auto& [id, registered] : table.templates) ids.push_back(id);
  return ids;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  return DialogBoxIndirectParamA(instance, FindDialogTemplate(templateName), owner, proc, param);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE, const DialogTemplate* dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param) {
  // The result -1 means that no dialog was run, which the caller can tell from a 0 passed to
  // EndDialog. An unknown template name arrives here as null and ends the same way.
  if (!dialogTemplate || !proc) return -1;
  const HWND dialog = MakeDialog(*dialogTemplate, owner, proc, param, true);
  if (!dialog) return -1;
  const auto record = FindDialog(dialog);
  if (!record) return -1;
  // The procedure may have called EndDialog during WM_INITDIALOG; the dialog is then neither shown
  // nor run, and its result is returned at once.
  if (!record->ended) {
    if (DialogsHeadless()) {
      RunHeadless(dialog, *record);
    } else {
      RunShown(dialog, *record);
    }
  }
  // Off the screen before its procedure hears WM_DESTROY: what follows may take a while.
  ShowWindow(dialog, SW_HIDE);
  DestroyWindow(dialog);
  // WM_DESTROY has removed the table entry by now; the shared pointer taken above keeps the record
  // alive for this read.
  return record->result;
}

HWND CreateDialogParamA(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc,
                        LPARAM param) {
  return CreateDialogIndirectParamA(instance, FindDialogTemplate(templateName), parent, proc,
                                    param);
}

HWND CreateDialogIndirectParamA(HINSTANCE, const DialogTemplate* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
  if (!dialogTemplate || !proc) return nullptr;
  const HWND dialog = MakeDialog(*dialogTemplate, parent, proc, param, false);
  if (!dialog) return nullptr;
  const auto record = FindDialog(dialog);
  // A modeless dialog appears at once only if its template has WS_VISIBLE; otherwise it stays
  // hidden until ShowWindow. The modal path shows its dialog whatever the style says.
  if (record && (dialogTemplate->style & WS_VISIBLE) != 0) {
    record->visible = true;
    ShowDialogWidgets(dialog, true, true);
  }
  if (record) RunDialogShownHook(dialog, record->templateId);
  return dialog;
}

// Only marks the record, so the procedure can go on using its dialog until it returns; the modal
// loop then sees the flag and its caller destroys the window. A modeless dialog has no such loop:
// its widgets are hidden here, and its record stays until DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  const auto record = FindDialog(dialog);
  if (!record) return FALSE;
  record->ended = true;
  record->result = result;
  if (!record->modal) ShowDialogWidgets(dialog, false, false);
  return TRUE;
}

bool IsDialog(HWND hwnd) { return FindDialog(hwnd) != nullptr; }

int GetDialogTemplateId(HWND dialog) {
  const auto record = FindDialog(dialog);
  return record ? record->templateId : 0;
}

std::vector<HWND> GetDialogControls(HWND dialog) {
  const auto record = FindDialog(dialog);
  return record ? record->controls : std::vector<HWND>{};
}

HWND GetDlgItem(HWND dialog, int id) { return ControlOf(dialog, id); }

int GetDlgCtrlID(HWND control) {
  const ControlState* state = FindControlState(control);
  return state ? state->id : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
  const HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  return SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size) {
  // Done before the control is looked up, so that the caller reads an empty string when there is
  // none.
  if (buffer && size > 0) buffer[0] = '\0';
  const HWND control = GetDlgItem(dialog, id);
  if (!control || !buffer || size <= 0) return 0;
  return static_cast<UINT>(SendMessageA(control, WM_GETTEXT, static_cast<WPARAM>(size),
                                        reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // Room for the longest text, "-2147483648", with its zero: 12 bytes. The value 0xFFFFFFFF
  // becomes "-1" when signed and "4294967295" when not.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemTextA(dialog, id, text);
}

// Returns 0 both for a field holding 0 and for a failure; only translated tells them apart. Spaces
// around the number are accepted, but other text after it is not: "12 " gives 12, "12a" fails. A
// missing control leaves the text empty and fails too.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  const char* start = text;
  while (*start == ' ') ++start;
  if (!*start || (*start == '-' && !isSigned)) return 0;
  char* end = nullptr;
  // Read in 64 bits so that the range check can see values too large for 32: "4294967296" is read
  // whole and then refused. Still larger numbers are clamped by strtoll and fall outside the range
  // as well.
  const long long value = std::strtoll(start, &end, 10);
  while (end && *end == ' ') ++end;
  if (!end || *end != '\0') return 0;
  const bool inRange =
      isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX;
  if (!inRange) return 0;
  if (translated) *translated = TRUE;
  // A negative value comes back as its unsigned pattern: -5 is returned as 4294967291, and the
  // caller casts it to int.
  return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  // A missing control answers 0, the same as an unchecked button.
  return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

// Returns whether the window was disabled before, not whether the call worked, so a caller can
// restore the earlier state.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  if (ControlState* control = FindControlState(hwnd)) {
    const bool wasDisabled = !control->enabled;
    control->enabled = enable != FALSE;
    if (control->view) control->view->Refresh(*control);
    return wasDisabled ? TRUE : FALSE;
  }
  if (const auto record = FindDialog(hwnd)) {
    const bool wasDisabled = !record->enabled;
    record->enabled = enable != FALSE;
    EnableDialogWidgets(hwnd, record->enabled);
    return wasDisabled ? TRUE : FALSE;
  }
  const auto hook = Table().foreign.enable;
  return hook ? hook(hwnd, enable) : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  if (const ControlState* control = FindControlState(hwnd)) return control->enabled ? TRUE : FALSE;
  if (const auto record = FindDialog(hwnd)) return record->enabled ? TRUE : FALSE;
  const auto hook = Table().foreign.isEnabled;
  // With no hook installed, an existing window counts as enabled, whereas IsWindowVisible answers
  // FALSE in that case.
  return hook ? hook(hwnd) : IsWindow(hwnd);
}

BOOL ShowWindow(HWND hwnd, int command) {
  // Minimising, maximising and restoring are not told apart for controls and dialogs: whatever is
  // not SW_HIDE shows the window.
  const bool show = command != SW_HIDE;
  if (ControlState* control = FindControlState(hwnd)) {
    const bool wasVisible = control->visible;
    control->visible = show;
    if (control->view) control->view->Refresh(*control);
    return wasVisible ? TRUE : FALSE;
  }
  if (const auto record = FindDialog(hwnd)) {
    const bool wasVisible = record->visible;
    record->visible = show;
    ShowDialogWidgets(hwnd, show, command != SW_SHOWNOACTIVATE);
    return wasVisible ? TRUE : FALSE;
  }
  const auto hook = Table().foreign.show;
  return hook ? hook(hwnd, command) : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  if (const ControlState* control = FindControlState(hwnd)) return control->visible ? TRUE : FALSE;
  if (const auto record = FindDialog(hwnd)) return record->visible ? TRUE : FALSE;
  const auto hook = Table().foreign.isVisible;
  return hook ? hook(hwnd) : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
  if (IsDialogControl(hwnd)) {
    // A control takes its text through its own message handling, while a dialog's caption is
    // changed directly below and its procedure hears nothing of it.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
  }
  if (const auto record = FindDialog(hwnd)) {
    record->caption = text ? text : "";
    SetDialogWidgetsTitle(hwnd, record->caption);
    return TRUE;
  }
  const auto hook = Table().foreign.setText;
  return hook ? hook(hwnd, text) : FALSE;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (IsDialogControl(hwnd)) {
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
  }
  if (const auto record = FindDialog(hwnd)) {
    // One byte is kept for the final zero: with a size of 5 the caption "Settings" is cut to
    // "Sett" and 4 is returned.
    const size_t length = std::min(record->caption.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, record->caption.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
  }
  const auto hook = Table().foreign.getText;
  return hook ? hook(hwnd, buffer, size) : 0;
}

// Works on dialog controls only and returns the control last given the focus through this function
// in the same dialog. Moves of the focus by the user are not recorded here.
HWND SetFocus(HWND control) {
  const ControlState* state = FindControlState(control);
  const auto record = state != nullptr ? FindDialog(state->dialog) : nullptr;
  if (record == nullptr) return nullptr;
  const HWND before = record->focus;
  record->focus = control;
  if (record->visible) FocusControlWidget(control);
  return before;
}

HWND GetParent(HWND hwnd) {
  if (const ControlState* control = FindControlState(hwnd)) return control->dialog;
  if (const auto record = FindDialog(hwnd)) return record->parent;
  return nullptr;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  const bool control = IsDialogControl(hwnd);
  if (!control && !IsDialog(hwnd)) return FALSE;
  // The client area before the move, compared below with the one after it, so that a dialog that
  // only changes place gets no WM_SIZE.
  RECT client{};
  GetClientRect(hwnd, &client);
  SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (control) {
    // The widget takes edges, not a size: x 10 with width 80 gives a right edge of 90.
    MoveControlWidget(hwnd, {x, y, x + width, y + height});
    return TRUE;
  }
  RECT moved{};
  GetClientRect(hwnd, &moved);
  MoveDialogWidgets(hwnd, {x, y}, moved);
  if (moved.right != client.right || moved.bottom != client.bottom) {
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(moved.right), static_cast<WORD>(moved.bottom)));
  }
  return TRUE;
}

// Pages keep their place on screen: only the family changes.
HWND SetParent(HWND hwnd, HWND parent) {
  // The stored parent decides which dialog takes this page down with it, so after the change the
  // page goes with its new parent. Null is returned both for a window that is not a dialog and for
  // one that had no parent.
  const auto record = FindDialog(hwnd);
  if (!record) return nullptr;
  const HWND previous = record->parent;
  record->parent = parent;
  return previous;
}

void SetForeignWindowHooks(const ForeignWindowHooks& hooks) {
  DialogTable& table = Table();
  std::lock_guard lock(table.mutex);
  // The whole set is replaced at once; a hook left null makes its function use the fallback
  // answer.
  table.foreign = hooks;
}
