/*
 * Fills the window-layer entries of the service table that InstallMenuTreeServices also writes;
 * the entries differ, so either may run first.
 */
#include "menu2/install_widget_toolkit.h"

#include "menu2/ui_frame_images.h"
#include "menu2/ui_window_layer.h"
#include "services/widget_toolkit.h"

void InstallWidgetToolkitServices() {
  widget_toolkit_services& table = WidgetToolkitServices();
  table.UpdateUiWindowsHook = UiWindow_MessageHook;
  table.AdvanceUiWindows = UiWindow_UpdateAll;
  table.DrawUiWindows = UiWindow_DrawAll;
  table.LoadUiFrameImages = LoadUiFrameImages;
}
