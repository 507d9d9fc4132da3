// Dialogs: modal and modeless dialogs made from templates, run by the program's dialog procedure,
// and the functions that procedure calls on itself and on its controls.
#pragma once

#include <vector>

#include "platform/win32/dialog_controls.h"
#include "platform/win32/dialog_template.h"

// Runs the dialog modally: WM_INITDIALOG (lParam = param), then its messages until EndDialog;
// our message queue and timers keep running meanwhile. Returns the EndDialog value, or -1 when
// the template is unknown or the dialog cannot be made. Without a display the procedure still
// runs: WM_INITDIALOG, its due timers while its default button is disabled, then that button's
// WM_COMMAND; the run is logged.
INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                        LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                                HWND owner, DLGPROC proc, LPARAM param);
// A modeless dialog; with a dialog or a control as parent it is a page inside that dialog. It is
// shown at once when its template has WS_VISIBLE.
HWND CreateDialogParamA(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc,
                        LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                                HWND parent, DLGPROC proc, LPARAM param);
// Ends a modal dialog with the value once its procedure returns; FALSE for a window that is not
// a dialog. A modeless dialog is ended with DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result);
bool IsDialog(HWND hwnd);
// The template id of a dialog (0 for one made from an unnamed template).
int GetDialogTemplateId(HWND dialog);
// The controls of a dialog in template order (empty for a window that is not a dialog).
std::vector<HWND> GetDialogControls(HWND dialog);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// translated is FALSE (and the result 0) when the text is not a number in range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// Gives a dialog's control the keyboard focus, now when the dialog is shown, else once it shows (in
// place of its default button); the control that had been given it before, null for none.
HWND SetFocus(HWND control);

// Dialogs and controls: enabled state, visibility, title, parent, place. Other windows (the main
// window) are handed to the hooks their owner installs. SW_SHOWNOACTIVATE shows a dialog and leaves
// the focus where it is.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, const char* text);
int GetWindowTextA(HWND hwnd, char* buffer, int size);
HWND GetParent(HWND hwnd);
// A dialog of its own: its outer rectangle on the screen; a control: its rectangle in pixels of
// its dialog's client area. A dialog whose client size changes hears WM_SIZE, as it does when the
// user resizes one with WS_THICKFRAME. GetWindowRect and GetClientRect answer for both.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
HWND SetParent(HWND hwnd, HWND parent);

struct ForeignWindowHooks {
  BOOL (*enable)(HWND, BOOL) = nullptr;
  BOOL (*isEnabled)(HWND) = nullptr;
  BOOL (*show)(HWND, int) = nullptr;
  BOOL (*isVisible)(HWND) = nullptr;
  BOOL (*setText)(HWND, const char*) = nullptr;
  int (*getText)(HWND, char*, int) = nullptr;
};
void SetForeignWindowHooks(const ForeignWindowHooks& hooks);
