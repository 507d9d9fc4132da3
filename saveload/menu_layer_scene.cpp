// Hiding and restoring the game's sprites, balloons and older windows around the menu layer.
#include "saveload/menu_layer_scene.h"

#include <algorithm>

#include "menu2/menu2_item.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/sprite_instance.h"

namespace {

template <typename T>
bool IsLive(const std::vector<T*>& list, const T* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

uint32_t WithBit(uint32_t flags, uint32_t bit, bool on) { return on ? flags | bit : flags & ~bit; }

}  // namespace

hidden_scene_t::hidden_scene_t() {
  savedFocus_ = UiWindow_GetFocused();
  for (UiWindow* window : UiWindow_List())
    if (!windows_.contains(window)) dim_ui_window(window);
  // The dimmed windows under the layer take no input (a choice under the system menu would answer
  // the menu's keys): the focus comes back when the layer ends.
  UiWindow_SetFocus(nullptr);
  balloons_ = HideAllBalloons();
  for (ISprite* sprite : SpriteInstances()) {
    sprites_[sprite] = {(sprite->flags & kSpriteAutoDraw) != 0,
                        (sprite->flags & kSpritePlaying) != 0};
    sprite->flags &= ~(kSpriteAutoDraw | kSpritePlaying);
  }
}

void hidden_scene_t::show_sprites_and_balloons() {
  for (ISprite* sprite : SpriteInstances()) {
    const auto record = sprites_.find(sprite);
    if (record == sprites_.end()) continue;
    sprite->flags = WithBit(sprite->flags, kSpriteAutoDraw, record->second.autoDraw);
    sprite->flags = WithBit(sprite->flags, kSpritePlaying, record->second.playing);
  }
  sprites_.clear();
  RestoreHiddenBalloons(balloons_);
  balloons_.clear();
}

void hidden_scene_t::restore_windows() {
  for (UiWindow* window : UiWindow_List()) {
    const auto record = windows_.find(window);
    if (record != windows_.end()) restore_ui_window(window, record->second);
  }
  windows_.clear();
  if (savedFocus_ != nullptr) UiWindow_SetFocusIfAlive(savedFocus_);  // the balloon delay restarts
  savedFocus_ = nullptr;
}

void hidden_scene_t::dim_ui_window(UiWindow* window) {
  window_record& record = windows_[window];
  record.state = (window->flags & kUiWindowDisabled) == 0 ? +1 : -1;
  window->flags |= kUiWindowDisabled;
  for (const auto& item : window->items) {
    record.colours[item.get()] = item->color;
    item->color = menu2::HalveColour(item->color);
  }
}

void hidden_scene_t::restore_ui_window(UiWindow* window, window_record& record) {
  if (record.state != 0)
    window->flags = WithBit(window->flags, kUiWindowDisabled, record.state < 0);
  for (const auto& item : window->items) {
    const auto colour = record.colours.find(item.get());
    if (colour != record.colours.end()) item->color = colour->second;
  }
  record.state = 0;
  record.colours.clear();
}
