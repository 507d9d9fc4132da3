// Dialog 249: the progress of an update's download, with its cancel button. The download runs on
// its own thread and posts what it has to say; the dialog changes only on the main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/dialog_template.h"

namespace online {

inline constexpr int kUpdateDialogTemplate = 249;
inline constexpr int kUpdateCancel = 2;
inline constexpr int kUpdateProgressBar = 1415;
inline constexpr int kUpdateProgressText = 1416;

// What the dialog is created with: its caption and the files to fetch, in order.
struct UpdateDialogParam {
  std::string caption;
  std::vector<std::string> files;
};

void RegisterUpdateDialogTemplate();

// The dialog's procedure; ends with 1 when every file is in the update folder, 3 otherwise.
INT_PTR UpdateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace online
