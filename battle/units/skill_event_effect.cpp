/*
 * Shows the visual of one skill event by working out two points in grid units, a base and a
 * target. The base is the skill's start point with a height, shifted on the screen and then along
 * the facing; the target is worked out from the finished base, so the order matters. Bits of the
 * row's arg choose the steps, and one value field can serve several bits. Bound effects and last
 * attacks receive world points, while action effects receive grid locations.
 */
#include "battle/units/skill_event_effect.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "battle/ai/target_search.h"
#include "battle/field/field.h"
#include "battle/field/field_location.h"
#include "battle/mode/battle_field.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/hit_reactions.h"
#include "battle/units/scatter_cells.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "battle/units/skin/sprite_skin.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_numbers.h"
#include "battle/units/unit_searches.h"
#include "battle/units/unit_size.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

// Bits of a row's arg, which can be combined. Where two compete, the order of the tests decides:
// kAtReference goes before kAtBase, and kLowBase before kHighBase.
constexpr int32_t kAtBase = 0x2;
constexpr int32_t kAtReference = 0x8;
constexpr int32_t kBoundToUnit = 0x10;
constexpr int32_t kLowBase = 0x4;
constexpr int32_t kAreaCentre = 0x20;
constexpr int32_t kBaseAhead = 0x40;
constexpr int32_t kTargetAhead = 0x80;
constexpr int32_t kBaseFarAhead = 0x100;
constexpr int32_t kHighBase = 0x200;
constexpr int32_t kOnScreenOther = 0x400;
constexpr int32_t kOnScreenSprite = 0x800;
constexpr int32_t kLastAttack = 0x1000;
constexpr int32_t kScattered = 0x2000;
constexpr int32_t kRequiredCell = 0x4000;

constexpr int32_t kSkillEventEffectFirstEffectCode = 65537;
// The first code plus kLastDispatcherCode: 65537 + 78 = 65615. The three constants have to change
// together.
constexpr int32_t kSkillEventEffectLastEffectCode = 65615;
constexpr int32_t kLastDispatcherCode = 78;
// The bomb and curse codes lie inside the range above, so without kLastAttack they show as plain
// action effects, 65602 as number 65.
constexpr int32_t kLastBombCode = 65602;
constexpr int32_t kLastCurseCode = 65603;

// A point in grid units (cell x + 0.5 the centre of cell x) with its height.
struct grid_location_t {
  float x = 0.0f, z = 0.0f, height = 0.0f;

  field::field_location_t location() const { return {2, x, z, height}; }
  void move_ahead(int32_t facing, float length) {
    const D3DXVECTOR2 step = polar_point(direction_angle(facing), length);
    x += step.x;
    z += step.y;
  }
};

// The inverse of grid_of. With cell_x 2 and origin_x -10, grid x 3.5 is world x -3, and back
// again; the height is in world units on both sides and is never scaled.
D3DXVECTOR3 world_of(const field::field_grid& grid, const grid_location_t& at) {
  return {grid.cell_x * at.x + grid.origin_x, at.height, grid.cell_z * at.z + grid.origin_z};
}
grid_location_t grid_of(const field::field_grid& grid, const D3DXVECTOR3& point) {
  return {(point.x - grid.origin_x) / grid.cell_x, (point.z - grid.origin_z) / grid.cell_z,
          point.y};
}

float row_height(const unit_t& unit) { return unit.info != nullptr ? unit.info->height : 0.0f; }

// For a unit 2 high the base stands at 0.1 with kLowBase, at 1.3 with kHighBase and at 1.0 with
// neither.
grid_location_t base_location(const unit_t& unit, const field::field_grid& grid, int32_t arg) {
  grid_location_t base = grid_of(grid, unit.skill.start_point);
  base.height = (arg & kLowBase) != 0    ? 0.1f
                : (arg & kHighBase) != 0 ? row_height(unit) * 0.65f
                                         : row_height(unit) * 0.5f;
  return base;
}

// The start point moved on the screen; false when the skin is not the kind the event asks for.
bool move_on_screen(const unit_t& unit, const action2_event_t& row, const field::field_grid& grid,
                    grid_location_t& base) {
  if ((row.arg & (kOnScreenOther | kOnScreenSprite)) == 0) return true;
  const auto* sprite = dynamic_cast<const sprite_skin_t*>(unit.body.skin.get());
  const bool directional = sprite != nullptr && sprite->direction.index != -1;
  // A row with both bits suits either kind of skin; with one bit, the event shows nothing on a
  // unit of the other kind.
  if ((row.arg & (directional ? kOnScreenSprite : kOnScreenOther)) == 0) return false;
  if (unit.system == nullptr) return false;
  D3DXVECTOR3 screen = unit.system->project_point(unit.skill.start_point);
  // A value3 of 20 takes screen x from 300 to 280, or to 320 for a mirrored sprite, so the shift
  // follows the side the sprite is drawn to.
  screen.x += sprite != nullptr && sprite->direction.mirrored ? row.value3 : -row.value3;
  screen.y -= row.value4;
  const std::optional<D3DXVECTOR3> moved = unit.system->unproject_point(screen);
  if (!moved) return false;
  // The whole point is replaced, so the height chosen by base_location gives way to that of the
  // unprojected point.
  base = grid_of(grid, *moved);
  return true;
}

// The two moves add up when both bits are set. Without a value3 the far move is the root of the
// footprint radius, so radius 4 gives 2 cells; the clamp to 0 keeps a negative radius from
// becoming NaN.
void move_base_ahead(const unit_t& unit, const action2_event_t& row, grid_location_t& base) {
  const int32_t facing = unit.skill.facing;
  if ((row.arg & kBaseAhead) != 0) base.move_ahead(facing, row.value2);
  if ((row.arg & kBaseFarAhead) == 0) return;
  const float reach = row.value3 != 0.0f
                          ? row.value3
                          : std::sqrt(static_cast<float>(std::max(footprint_radius(unit), 0)));
  base.move_ahead(facing, reach);
}

// One action effect on each cell the strike picks, from the base; nothing at the target.
void strike_scattered_cells(unit_t& unit, const action2_event_t& row, const field_t& field,
                            const grid_location_t& base) {
  auto& scatter = unit.skill.scatter_cells;
  if (!scatter) scatter = std::make_unique<unit_t::scatter_cells_t>();
  // Raising the counter first gives each strike a key of its own, and with it a fresh choice of
  // cells.
  const int32_t key = ++scatter->counter;
  std::optional<point_t> required;
  if ((row.arg & kRequiredCell) != 0 && unit.skill.action != nullptr) {
    const target_filter_t test = target_filter_t::of_action(unit, unit.skill.action);
    // The first unit in the field's order that passes the action's filter supplies the cell; if
    // none does, both cells stay random.
    for (const std::shared_ptr<unit_t>& entry : field.units.units()) {
      if (!is_area_candidate(entry, test)) continue;
      required = entry->cell;
      break;
    }
  }
  // Done before the code is checked, so the pattern is recorded under the key even when no effect
  // is shown.
  const std::vector<point_t> cells = random_area_cells(unit, key, field, required);
  const int32_t code = row.code - kSkillEventEffectFirstEffectCode;
  if (code < 0 || code > kLastDispatcherCode || unit.system == nullptr) return;
  for (const point_t& cell : cells) {
    // The middle of the cell at height 0: cell (3, 4) becomes (3.5, 4.5).
    const grid_location_t at{static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f};
    unit.system->create_action_effect(at.location(), base.location(), 1.0f, row.value, code);
  }
}

// The centre of the running action's area ahead of where it started.
std::optional<grid_location_t> area_centre(const unit_t& unit) {
  const unit_t::skill_state_t& skill = unit.skill;
  // The facing indexes the shape's sets below, so a value outside the directions must stop here.
  if (skill.action == nullptr || skill.facing < 0 || skill.facing >= field::kDirections)
    return std::nullopt;
  const field::bound_shape_t* shape = action_area_shape(unit, *skill.action);
  const field::point_set_t* cells = shape != nullptr ? shape->sets[skill.facing] : nullptr;
  if (cells == nullptr || cells->empty()) return std::nullopt;
  std::vector<D3DXVECTOR3> points;
  points.reserve(cells->size());
  // Cell indices go in as they are, and the half cell to the middle is added once at the end. A
  // single offset (0, 2) from start cell (3, 3) gives (3, 5), then (3.5, 5.5).
  for (const point_t& offset : *cells)
    points.emplace_back(static_cast<float>(skill.start_cell.x + offset.x), 0.0f,
                        static_cast<float>(skill.start_cell.y + offset.y));
  D3DXVECTOR3 centre;
  float radius = 0.0f;
  if (FAILED(D3DXComputeBoundingSphere(points.data(), static_cast<uint32_t>(points.size()),
                                       sizeof(D3DXVECTOR3), &centre, &radius)))
    return std::nullopt;
  return grid_location_t{centre.x + 0.5f, centre.z + 0.5f};
}

// Tries the model's reference point, then the base, then the area's centre, then the skill's cell.
// An area without a centre falls back to the cell.
grid_location_t target_location(const unit_t& unit, const action2_event_t& row,
                                const field::field_grid& grid, const grid_location_t& base) {
  grid_location_t target = base;
  const auto model = skin_cast_to_model(unit.body.skin);
  if ((row.arg & kAtReference) != 0 && model && model->reference_frame != nullptr) {
    target = grid_of(grid, model->reference_point);
  } else if ((row.arg & kAtBase) == 0) {
    std::optional<grid_location_t> centre;
    if ((row.arg & kAreaCentre) != 0) centre = area_centre(unit);
    const point_t cell = unit.skill.cell;
    target = centre.value_or(
        grid_location_t{static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
  }
  // Uses the same value2 as kBaseAhead, so a target kept at a base already moved ahead goes that
  // length twice.
  if ((row.arg & kTargetAhead) != 0) target.move_ahead(unit.skill.facing, row.value2);
  target.height = base.height;
  const std::shared_ptr<unit_t> focused =
      unit.system != nullptr ? unit.system->player_control.unit() : nullptr;
  if (unit.is_party || (row.arg & kLowBase) != 0 || !focused) return target;
  // Applies to units outside the party, which aim at the focused unit's height. If that is 2, the
  // target stands at 1.0, or with kHighBase at 1.6 unless value4 gives another share.
  const float share = (row.arg & kHighBase) == 0 ? 0.5f : row.value4 != 0.0f ? row.value4 : 0.8f;
  target.height = row_height(*focused) * share;
  return target;
}

// The effect follows the unit standing on the skill's cell, else the acting unit.
void bind_effect(unit_t& unit, const action2_event_t& row, const field_t& field,
                 const D3DXVECTOR3& target, const D3DXVECTOR3& base) {
  const std::shared_ptr<field::enter_t> grid = field.entry_grid();
  // Without an entry grid, or with nobody in the cell, the acting unit is followed instead.
  const std::shared_ptr<unit_t> standing =
      grid ? find_unit_in_cell(unit.skill.cell, *grid) : nullptr;
  spawn_hit_effect(target, base, unit, row.code, standing ? *standing : unit, row.value);
}

// The battle keeps the last attack's effect; the acting unit guards it.
void keep_last_attack(unit_t& unit, const action2_event_t& row, const D3DXVECTOR3& point) {
  const skill_effects_services& effects = SkillEffectsServices();
  const effect_handle_t effect = row.code == kLastBombCode
                                     ? effects.CreateLastBomb(point, row.value)
                                     : effects.CreateLastCurse(point, row.value);
  // Serial 0 means no effect was made, so the unit's present guard stays as it is.
  if (effect.serial == 0 || unit.system == nullptr) return;
  auto record = std::make_shared<chomor_t>();
  record->effect = effect;
  record->time = row.value2;
  // Clamped before the cast, because converting a float beyond the int32_t range is undefined. The
  // fraction is dropped: 5.5 becomes 5.
  record->hit_limit = static_cast<int32_t>(std::clamp(row.value4, -2.0e9f, 2.0e9f));
  record->damage_share = row.value3;
  // The unit and the battle share one record. The guard must be set first, since the next line
  // moves the pointer away.
  unit.guard = record;
  set_system_linked_object(*unit.system, std::move(record));
}

}  // namespace

const field::bound_shape_t* action_area_shape(const unit_t& unit, const actioninf_t& action) {
  // Default areas are numbered by footprint radius from kDefaultAreaBase. The result can be null,
  // which area_centre checks for.
  return field::find_bound(action.area_bound != 0 ? action.area_bound
                                                  : kDefaultAreaBase + footprint_radius(unit));
}

void show_skill_event_effect(unit_t& unit, const action2_event_t& row) {
  const auto field = std::dynamic_pointer_cast<field_t>(unit.get_field());
  if (!field || !field->grid()) return;
  const field::field_grid& grid = *field->grid();
  grid_location_t base = base_location(unit, grid, row.arg);
  if (!move_on_screen(unit, row, grid, base)) return;
  move_base_ahead(unit, row, base);
  // Tested before the other ways of showing, so a scattered row ignores kBoundToUnit and
  // kLastAttack.
  if ((row.arg & kScattered) != 0) {
    strike_scattered_cells(unit, row, *field, base);
    return;
  }
  const grid_location_t target = target_location(unit, row, grid, base);
  if ((row.arg & kBoundToUnit) != 0) {
    bind_effect(unit, row, *field, world_of(grid, target), world_of(grid, base));
    return;
  }
  // With any other code the kLastAttack bit has no effect and the row goes on to the action
  // effects.
  if ((row.arg & kLastAttack) != 0 && (row.code == kLastBombCode || row.code == kLastCurseCode)) {
    keep_last_attack(unit, row, world_of(grid, target));
    return;
  }
  // Keeps the number handed on within 0 to 78; code 65540, for example, is passed as 3.
  if (row.code < kSkillEventEffectFirstEffectCode || row.code > kSkillEventEffectLastEffectCode ||
      unit.system == nullptr)
    return;
  unit.system->create_action_effect(target.location(), base.location(), 1.0f, row.value,
                                    row.code - kSkillEventEffectFirstEffectCode);
}

}  // namespace orvane::battle
