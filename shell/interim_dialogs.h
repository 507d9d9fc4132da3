// Message boxes and the notice dialog until the dialog layer exists: each is logged and answers its
// default button, as dialogs do in a run without a display.
#pragma once

#include <string>

#include "platform/win32/types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The default button's answer of a box of this type, after logging caption and text.
int InterimMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
