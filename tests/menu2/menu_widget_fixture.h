// Menus on the headless device: made through `Create`, dropped before the tree's emptiness check,
// with an item draw that records what it was asked to draw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/fonts/d3d_font.h"
#include "menu2/menu2.h"
#include "menu_device_fixture.h"

namespace menu_test {

struct DrawnCell {
  std::string text;
  int32_t state;
  float x, y, width, height;
  int32_t clipLevel;
};

class MenuTest : public DeviceTest {
 protected:
  void TearDown() override {
    menus_.clear();
    DeviceTest::TearDown();
  }

  // A menu of `rows` items "row N" in each of `columns` columns, cells of the given size.
  menu2::CMenu2& Make(menu2::MenuPoint position, menu2::MenuPoint size, int rows, int columns = 1,
                      menu2::MenuPoint cell = {0.0f, 24.0f}) {
    menus_.push_back(menu2::CMenu2::Create(position, size, nullptr));
    menu2::CMenu2& menu = *menus_.back();
    menu.SetColumnCount(columns);
    menu.SetCellSize(cell.x, cell.y);
    for (int c = 0; c < columns; ++c) {
      const menu2::CMenu2::ScopedColumn scope(menu, c);
      for (int r = 0; r < rows; ++r)
        menu.AddItem(menu2::CMenu2Item::Construct(("row " + std::to_string(r)).c_str()));
    }
    return menu;
  }
  // The item draw records each cell instead of drawing it.
  void Record(menu2::CMenu2& menu) {
    menu.callbacks.itemDraw = [this](const menu2::CMenu2&, const menu2::CMenu2Item::SDrawParam& p) {
      drawn_.push_back({p.item->text, p.state, p.x, p.y, p.width, p.height, p.clip->level});
    };
  }
  // One draw of the menu alone, inside a scene.
  void DrawMenu(menu2::CMenu2& menu) {
    device_->BeginScene();
    menu.Draw();
    device_->EndScene();
  }

  std::vector<std::shared_ptr<menu2::CMenu2>> menus_;
  std::vector<DrawnCell> drawn_;
};

// Menus that scroll: the scroll bar's pictures are on disk and the cursor moves on its own.
class ScrollingMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    for (const char* name : {"frame4.png", "frame5.png"})
      WritePicture(name, 16, 16, [](uint32_t, uint32_t) { return 0xFFFFFFFF; });
    Settings.CursorAutoMove = 1;
  }
};

}  // namespace menu_test
