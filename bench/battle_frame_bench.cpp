// One battle update of a 1/60 s frame on a 60 x 60 field holding 200 interim units and 50 events:
// the fixed input and unit steps, the event scan after the player moved, the event markers and the
// end test, with the field mode's own update. Prints its share of a 60 Hz frame (goal 1 % or less)
// and the allocations of warm updates (goal none).
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/event.h"
#include "battle/units/install_battle_units.h"
#include "bench/bench_device.h"
#include "bench/bench_field.h"
#include "bench/heap_count.h"
#include "bench/seconds_of.h"
#include "core/log.h"
#include "core/path_table.h"
#include "gamedata/player/user.h"

namespace {

using orvane::point_t;
using orvane::battle::cell_rect_t;

constexpr int kUnits = 200;
constexpr int kEnterRects = 30, kLinks = 10, kCellEvents = 10;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerRound = 60;

// A controller that does what a waiting enemy does each step: count down its time.
class waiting_controller_t : public orvane::battle::manipulator_t {
 public:
  void hold(double) override {}
  void update(double step) override { time -= step; }
  void delay(double) override {}
  void step(double, orvane::battle::change_t) override {}
  void release_wait(int32_t) override {}
  double time = 1e9;
};

void PlaceUnits(orvane::battle::system_t& battle, std::mt19937& random) {
  std::uniform_int_distribution<int> cell(20, 58);
  const auto field = battle.current_field;
  auto& units = dynamic_cast<orvane::battle::field_t&>(*field).units;
  for (int i = 0; i < kUnits; ++i) {
    auto unit = std::make_shared<orvane::battle::unit_t>(&battle, 2);
    unit->max_hp = unit->hp = 10;
    unit->on_active_field = true;
    unit->controller = std::make_unique<waiting_controller_t>();
    unit->move_to_field(field, {cell(random), cell(random)});
    units.add(unit);
  }
}

// Events away from the player's two cells, so that the scan tests every one and fires none.
void AddEvents(orvane::battle::system_t& battle, std::mt19937& random) {
  std::uniform_int_distribution<int> cell(10, 55);
  auto& field = dynamic_cast<orvane::battle::field_t&>(*battle.current_field);
  for (int i = 0; i < kEnterRects; ++i) {
    const int x = cell(random), y = cell(random);
    battle.add_event(field, orvane::battle::make_enter_rect_event({{x, y, x + 2, y + 2}}, i + 1));
  }
  for (int i = 0; i < kLinks; ++i)
    battle.add_event(field, orvane::battle::make_link_event(field, {cell(random), cell(random)}, 1,
                                                            {INT_MIN, 1}, 0, 3.0f));
  for (int i = 0; i < kCellEvents; ++i)
    battle.add_event(
        field, orvane::battle::make_cell_event(field, {cell(random), cell(random)}, 2, 1, 1.0f));
}

}  // namespace

int main() {
  LogEnabled = 0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  if (OpenBenchDevice(true) == nullptr) return 1;
  InstallBattleServices();
  InstallBattleUnitServices();
  orvane::usual::users().push_back(std::make_shared<orvane::usual::user_t>());
  WriteBenchField("framebench");
  auto* battle = new orvane::battle::system_t("battle_bench");
  battle->add_field(1, "framebench");
  battle->switch_field(battle->fields.begin());
  std::mt19937 random(11);
  PlaceUnits(*battle, random);
  AddEvents(*battle, random);
  auto player = std::make_shared<orvane::battle::unit_t>(battle, 1);
  player->is_party = true;
  player->max_hp = player->hp = 10;
  player->move_to_field(battle->current_field, {2, 2});
  battle->player_control.bind(player, nullptr);
  battle->battle_state = orvane::battle::system_t::state_running;
  std::printf("grid %d x %d, %zu units, %zu events\n", battle->current_field->grid()->width,
              battle->current_field->grid()->depth, battle->current_units->units().size(),
              battle->current_events->size());

  // Each frame the player has moved and an end test is asked for.
  int frame = 0;
  const auto frames = [&] {
    for (int i = 0; i < kFramesPerRound; ++i, ++frame) {
      player->cell = frame % 2 == 0 ? point_t{2, 2} : point_t{3, 2};
      battle->end_check_request = 1;
      battle->update_mode(kFrame);
    }
    return static_cast<size_t>(frame);
  };
  frames();
  const size_t before = OperatorNewCount();
  for (int i = 0; i < 10; ++i) frames();
  const size_t allocations = OperatorNewCount() - before;
  double best = 1e9;
  for (int round = 0; round < 200; ++round) best = std::min(best, SecondsOf(frames));
  const double update = best / kFramesPerRound;
  std::printf("one battle update: %.2f us\n", update * 1e6);
  std::printf("allocations in %d warm updates: %zu (goal 0)\n", 10 * kFramesPerRound, allocations);
  std::printf("share of a 60 Hz frame: %.3f %% (goal 1 %% or less)\n", update / kFrame * 100.0);
  delete battle;
  return 0;
}
