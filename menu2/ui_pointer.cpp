// The pointer through the main window.
#include "menu2/ui_pointer.h"

#include "core/shell_state.h"
#include "media/device/d3d_application.h"
#include "platform/win32/cursor.h"
#include "platform/win32/window.h"

namespace {

// Without an application object the window counts as windowed, so coordinates are converted.
bool Windowed() {
  return TheD3DApplication == nullptr || TheD3DApplication->presentParameters.Windowed != 0;
}

bool MainWindowPointer(POINT* out) {
  if (MainWindow == nullptr || GetActiveWindow() != MainWindow) return false;
  if (!GetCursorPos(out)) return false;
  // In full screen the cursor's screen position is returned unconverted.
  return !Windowed() || ScreenToClient(MainWindow, out);
}

void PlaceOnMainWindow(POINT client) {
  // The point is a by-value copy, so converting it leaves the caller's point alone.
  if (Windowed()) ClientToScreen(MainWindow, &client);
  SetCursorPos(client.x, client.y);
}

}  // namespace

UiPointerAccess UiPointer{MainWindowPointer, PlaceOnMainWindow};
