// Save and load message boxes inside the GDI mode.
#include "saveload/save_boxes.h"

#include "core/shell_state.h"
#include "platform/win32/message_box.h"
#include "services/shell.h"

int ShowSaveBox(const char* text, const char* caption, UINT type) {
  ShellServices().SetGdiMode(1);
  const int answer = MessageBoxA(MainWindow, text, caption, type);
  ShellServices().SetGdiMode(0);
  return answer;
}
