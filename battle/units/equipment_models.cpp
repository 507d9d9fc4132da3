/*
 * Hangs weapon models on a model skin and takes them off again. Both attaching functions turn an
 * item row into names and a pose and hand them to attach_model_at_point, which replaces a matching
 * model or adds a new one. A model is recognised by its frame together with its model and texture
 * names, so callers must pass the row of what hangs there now.
 */
#include "battle/units/equipment_models.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "battle/unit.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "battle/units/unit_numbers.h"
#include "core/log.h"
#include "gamedata/item_tables.h"
#include "media/device/virtual_screen.h"

namespace orvane::battle {

namespace {

constexpr int32_t kWeaponSlot = 2;
constexpr int32_t kEquipmentSlots = 4;  // the poses a weapon row holds
// A weapon model's trail runs between its frames ending with these names.
const model_skin_t::trail_frames_t kWeaponTrail{"Trail_Root", "Trail_Tip", 0xC0FFF0C0};

// The length is bounded because a name that fills all 32 characters has no terminator.
std::string field_text(const char (&field)[32]) { return {field, strnlen(field, sizeof field)}; }

model_skin_t::owner_names_t names_of(const weaponinf_t& row) {
  return {field_text(row.model_name), field_text(row.texture_name)};
}

// The slot's yaw, pitch and roll of the row, mirrored in x when the slot asks for it.
graphic::matrix_ptr slot_pose(const weaponinf_t& row, int32_t slot) {
  // Each slot owns four floats, so slot 2 starts at index 8. The caller must keep the slot within
  // the row.
  const float* pose = &row.slot_poses[slot * 4];
  // Four zeros mean no pose of its own, and the identity matrix is used.
  if (pose[0] == 0.0f && pose[1] == 0.0f && pose[2] == 0.0f && pose[3] == 0.0f)
    return graphic::identity_matrix();
  D3DXMATRIX matrix = rotation_from_angles(pose[0], pose[1], pose[2]);
  if (pose[3] != 0.0f) matrix = mirror_matrix(matrix);
  return std::make_shared<D3DXMATRIXA16>(matrix);
}

// Hangs the weapon at the slot's point, in place of the model of `replaced` hung there.
bool attach_model_at_point(model_skin_t& skin, int32_t slot,
                           const model_skin_t::owner_names_t& names,
                           const graphic::matrix_ptr& pose,
                           const model_skin_t::owner_names_t& replaced) {
  const std::string point = skin.find_point_name(slot);
  if (point.empty())
    throw std::runtime_error("unit detailed information doesn't include frame information.");
  D3DObjFrame* frame = skin.find_body_frame(point);
  for (const auto& append : skin.appended) {
    // Frame and names must both match, so the same weapon at another point is left alone. Without
    // a match the new model is added beside whatever hangs there.
    if (append->attach_frame == frame && append->names == replaced)
      return skin.replace_weapon(point, names, pose, append.get(), kWeaponTrail);
  }
  if (frame == nullptr) return false;
  return skin.attach_weapon(frame, names, pose, kWeaponTrail);
}

}  // namespace

bool attach_equipment_model(unit_t& unit, int32_t slot, const weaponinf_t& row,
                            const weaponinf_t* previous) {
  const std::shared_ptr<model_skin_t> skin = skin_cast_to_model(unit.body.skin);
  if (!skin || slot < 0 || slot >= kEquipmentSlots) return false;
  // Without a previous row the names are empty, so models that carry names do not match.
  const model_skin_t::owner_names_t replaced =
      previous != nullptr ? names_of(*previous) : model_skin_t::owner_names_t{};
  return attach_model_at_point(*skin, slot, names_of(row), slot_pose(row, slot), replaced);
}

bool swap_weapon_model(unit_t& unit, int32_t new_item, int32_t old_item) {
  if (new_item == old_item) return false;
  const std::shared_ptr<model_skin_t> skin = skin_cast_to_model(unit.body.skin);
  const weaponinf_t* to =
      find_weaponinf(item_id::from_bits(static_cast<uint32_t>(new_item)), unit.race_id());
  const weaponinf_t* from =
      find_weaponinf(item_id::from_bits(static_cast<uint32_t>(old_item)), unit.race_id());
  // The old row is required too, since its names are the only way to find the model to replace.
  if (!skin || to == nullptr || from == nullptr) return false;
  try {
    return attach_model_at_point(*skin, kWeaponSlot, names_of(*to), slot_pose(*to, kWeaponSlot),
                                 names_of(*from));
  } catch (const std::exception& error) {
    LogPrintf("error: %s", error.what());
    return false;
  }
}

void remove_appended_models(unit_t& unit) {
  const std::shared_ptr<model_skin_t> skin = skin_cast_to_model(unit.body.skin);
  // Other kinds of skin have nothing appended, so this does nothing for them.
  if (!skin) return;
  skin->remove_append_trails();
  skin->appended.clear();
}

}  // namespace orvane::battle
