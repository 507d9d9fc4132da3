// Dialog 252, "レイアウトの公開": the server's rules for shared rooms and the introduction text
// the player sends with the room.
#pragma once

#include "platform/win32/dialog_template.h"

namespace online {

inline constexpr int kPublishDialogTemplate = 252;
inline constexpr int kPublishRules = 1440;
inline constexpr int kPublishLabel = 1439;
inline constexpr int kPublishText = 1441;
// The introduction text's length, counted in characters.
inline constexpr int kPublishTextLimit = 32;

void RegisterPublishDialogTemplate();

// Ends with 1 once the text is confirmed (kept in PublishComment), 2 when cancelled, -1 when the
// rules could not be had.
INT_PTR PublishDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace online
