// Interim bodies of the widget toolkit's services: no windows and no menu tree exist, so nothing
// is advanced or drawn and there is no root.
#include "services/widget_toolkit.h"

namespace {

widget_toolkit_services MakeInterim() {
  widget_toolkit_services t{};
  t.UpdateUiWindowsHook = [](UINT) -> LRESULT { return 0; };
  t.AdvanceUiWindows = [](double) {};
  t.DrawUiWindows = [] {};
  t.GetMenuRoot = []() -> menu2::CWidgets* { return nullptr; };
  t.AdvanceMenus = [](menu2::CWidgets*, double) {};
  t.DrawMenus = [](menu2::CWidgets*) {};
  t.StepMenuFrameCounter = [](menu2::CWidgets*) -> uint32_t { return 0; };
  t.LoadUiFrameImages = [](const char*) { return false; };
  return t;
}

}  // namespace

widget_toolkit_services& WidgetToolkitServices() {
  static widget_toolkit_services table = MakeInterim();
  return table;
}
