// What the menu layer takes from the game below it while it is open: the sprites stop and vanish,
// the help balloons hide, the older layer's windows are dimmed and disabled and lose the focus,
// which is remembered. Each is put back exactly on the objects that still live; objects made
// meanwhile are left as they are. The owner puts everything back through the two calls below.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "menu2/balloon.h"

class ISprite;
struct UiItem;
struct UiWindow;

class hidden_scene_t {
 public:
  hidden_scene_t();
  hidden_scene_t(const hidden_scene_t&) = delete;
  hidden_scene_t& operator=(const hidden_scene_t&) = delete;

  // The sprites and balloons again (the first steps of ending the layer).
  void show_sprites_and_balloons();
  // The windows' states and colours, then the focus, when its window still lives.
  void restore_windows();

 private:
  struct sprite_record {
    bool autoDraw;
    bool playing;
  };
  struct window_record {
    int32_t state = 0;  // +1 was enabled, -1 was disabled, 0 restored
    std::map<const UiItem*, uint32_t> colours;
  };

  void dim_ui_window(UiWindow* window);
  void restore_ui_window(UiWindow* window, window_record& record);

  UiWindow* savedFocus_ = nullptr;
  std::map<UiWindow*, window_record> windows_;
  BalloonHiddenBits balloons_;
  std::map<ISprite*, sprite_record> sprites_;
};
