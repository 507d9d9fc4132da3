// The battle's bodies of the services lower libraries call: the battle behind a game mode, its
// camera hold and shake, the hooks of the item-box light and drain effects, and clearing its data.
#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "services/battle.h"

namespace {

using orvane::battle::system_t;

void install_battle_bodies() {
  battle_services& t = BattleServices();
  t.AsBattle = orvane::battle::as_battle;
  t.TakeCameraHold = [](system_t* battle) {
    if (battle != nullptr) battle->hold_camera();
  };
  t.ReleaseCameraHold = [](system_t* battle) {
    if (battle != nullptr) battle->release_camera_hold();
  };
  t.ShakeCamera = [](system_t* battle, const battle_shake_t& shake) {
    return battle != nullptr &&
           battle->shake_camera(shake.amplitude, shake.decay, shake.first_weight,
                                shake.second_weight, shake.duration);
  };
  t.OnItemBoxLight = [](system_t* battle) {
    if (battle != nullptr) battle->on_item_box_light();
  };
  t.ApplyQueuedDrain = [](system_t* battle) {
    if (battle != nullptr) battle->apply_queued_drain();
  };
  t.clear_all_battle_data = orvane::battle::clear_all_battle_data;
  t.clear_battle_caches = orvane::battle::clear_battle_caches;
}

}  // namespace

void InstallBattleServices() { install_battle_bodies(); }
