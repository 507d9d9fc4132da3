/*
 * Points four entries of the widget toolkit's service table at menu2 functions, so calls through
 * those entries reach the menu tree.
 */
#include "menu2/install_menu_tree.h"

#include "menu2/draw_menus.h"
#include "menu2/menu_input.h"
#include "menu2/widget_tree.h"
#include "services/widget_toolkit.h"

void InstallMenuTreeServices() {
  widget_toolkit_services& table = WidgetToolkitServices();
  table.GetMenuRoot = menu2::GetMenuRoot;
  table.AdvanceMenus = menu2::AdvanceMenus;
  table.DrawMenus = menu2::DrawMenus;
  table.StepMenuFrameCounter = menu2::StepMenuFrameCounter;
}
