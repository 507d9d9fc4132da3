// The model skin's appended models (weapons hung at frames of the body) and the trail links that
// name pairs of frames of the body or of an appended model.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/units/skin/model_skin.h"
#include "media/device/virtual_screen.h"
#include "media/mesh/d3d_object.h"
#include "scene/field/model.h"

namespace orvane::battle {

namespace {

// Hangs weapons on frames of the body, swaps and removes them, and keeps the links and ribbon
// trails that go with them. A link names two frames and its owner, while a trail holds the drawn
// points and refers to its link by id. Trails are therefore removed before their links, since the
// owner is found through the link. Links of appended models carry fades_fast, which is also how
// they are told from links of the body.
int32_t opacity_byte(float opacity) {
  if (!(opacity > 0.0f)) return 0;
  return static_cast<int32_t>(std::min(std::round(opacity * 255.0f), 255.0f));
}

D3DXVECTOR3 frame_point(const D3DObjFrame* frame) {
  return {frame->combined._41, frame->combined._42, frame->combined._43};
}

}  // namespace

// Builds the weapon completely before adding it to `appended`, so a load that throws leaves the
// skin as it was. `frame` must be a frame of the body and not null, because advance_appended reads
// it unchecked.
bool model_skin_t::attach_weapon(D3DObjFrame* frame, const owner_names_t& names,
                                 const graphic::matrix_ptr& local, const trail_frames_t& trail) {
  auto append = std::make_unique<append_t>();
  append->names = names;
  append->attach_frame = frame;
  append->local = local ? local : graphic::identity_matrix();
  load_model(*append, "weapon\\" + names.file + ".x", names.file);
  D3DObject* object = append->model()->object;
  // Sets the starting alpha here, because push_alpha does nothing until the unit's alpha changes.
  D3DObject::ForEachMeshContainer(
      object, object->rootFrame, SetContainerAlphaCallback,
      reinterpret_cast<void*>(static_cast<intptr_t>(opacity_byte(opacity))));
  if (!names.animation.empty()) object->SetAnimation(names.animation.c_str(), 0.0);
  add_trail_link(*append, trail);
  appended.push_back(std::move(append));
  return true;
}

// Keeps the loaded model when file and frame are unchanged and renews only its animation, local
// matrix and trail link. Otherwise the new weapon is attached before the old one is removed, so a
// failed load leaves the old one in place.
bool model_skin_t::replace_weapon(const std::string& frame_name, const owner_names_t& names,
                                  const graphic::matrix_ptr& local, const append_t* old,
                                  const trail_frames_t& trail) {
  const auto found = std::find_if(appended.begin(), appended.end(),
                                  [old](const auto& append) { return append.get() == old; });
  D3DObjFrame* frame = find_body_frame(frame_name);
  if (old == nullptr || found == appended.end() || frame == nullptr) return false;
  append_t& kept = **found;
  if (kept.names.file != names.file || kept.attach_frame != frame) {
    if (!attach_weapon(frame, names, local, trail)) return false;
    remove_appended(old);
    return true;
  }
  if (!names.animation.empty() && kept.model() != nullptr)
    kept.model()->object->SetAnimation(names.animation.c_str(), 0.0);
  kept.local = local ? local : graphic::identity_matrix();
  // Has to run before the animation name changes, because the old links are found by the old
  // names.
  remove_owner_trails(kept.names);
  kept.names.animation = names.animation;
  add_trail_link(kept, trail);
  return true;
}

bool model_skin_t::remove_appended(const append_t* model) {
  if (model == nullptr) return false;
  // The names are read from the model itself, so the trails go before the erase below destroys it.
  remove_owner_trails(model->names);
  const size_t before = appended.size();
  std::erase_if(appended, [model](const auto& append) { return append.get() == model; });
  return appended.size() < before;
}

void model_skin_t::remove_owner_trails(const owner_names_t& owner) {
  // Links must still exist here: a trail whose link is gone has no owner to compare and would
  // stay.
  std::erase_if(trails, [&](const trail_t& trail) {
    const trail_link_t* link = find_link(trail.link);
    return link != nullptr && link->owner == owner;
  });
  std::erase_if(trail_links, [&](const trail_link_t& link) { return link.owner == owner; });
}

// Drops the trails and links of all appended models but keeps the models and the body's links.
void model_skin_t::remove_append_trails() {
  std::erase_if(trails, [&](const trail_t& trail) {
    const trail_link_t* link = find_link(trail.link);
    return link != nullptr && link->fades_fast;
  });
  std::erase_if(trail_links, [](const trail_link_t& link) { return link.fades_fast; });
}

// Adds nothing when the model is not loaded or either frame is unnamed or not found. With trails
// already on, a link with a colour gets its trail at once.
void model_skin_t::add_trail_link(const object_t& object, const trail_frames_t& frames) {
  const CModel* model = object.model();
  if (model == nullptr || model->object == nullptr || frames.first.empty() || frames.second.empty())
    return;
  D3DObjFrame* root = model->object->rootFrame;
  D3DObjFrame* first = D3DObjFrame::Find(root, frames.first.c_str(), true);
  D3DObjFrame* second = D3DObjFrame::Find(root, frames.second.c_str(), true);
  if (first == nullptr || second == nullptr) return;
  // Tells an appended model from the body, whose links have empty owner names and fade slowly.
  const auto* append = dynamic_cast<const append_t*>(&object);
  trail_link_t link{next_link_id++,
                    append != nullptr ? append->names : owner_names_t{},
                    append != nullptr,
                    frames.colour,
                    first,
                    second};
  trail_links.push_back(link);
  if (trails_enabled && link.colour != 0) add_trail(link.id);
}

// Switching on gives a trail to each coloured link without one. Switching off removes nothing:
// step_trails stops adding points and drops a trail once its points have faded.
void model_skin_t::set_trails_enabled(bool on) {
  if (on == trails_enabled) return;
  trails_enabled = on;
  if (!on) return;
  for (const trail_link_t& link : trail_links) {
    const bool has_trail = std::any_of(trails.begin(), trails.end(),
                                       [&](const trail_t& trail) { return trail.link == link.id; });
    if (link.colour != 0 && !has_trail) add_trail(link.id);
  }
}

// Trails stay in the order of their links.
void model_skin_t::add_trail(uint32_t link) {
  // Inserts before the first trail with a higher id: adding link 3 to trails 1 and 4 gives 1, 3,
  // 4.
  const auto at = std::find_if(trails.begin(), trails.end(),
                               [link](const trail_t& trail) { return trail.link > link; });
  trails.insert(at, trail_t{link, 0.0, 0, {}});
}

// Null for an unknown id. The pointer is for immediate use, as changing trail_links can invalidate
// it.
const model_skin_t::trail_link_t* model_skin_t::find_link(uint32_t id) const {
  const auto found = std::find_if(trail_links.begin(), trail_links.end(),
                                  [id](const trail_link_t& link) { return link.id == id; });
  return found != trail_links.end() ? &*found : nullptr;
}

// Takes the centre of the bounding sphere round both frames of every appended model's link. NaN in
// x also answers when there are no such links or the sphere cannot be computed, so callers test x
// first.
D3DXVECTOR3 model_skin_t::compute_bounds() const {
  std::vector<D3DXVECTOR3> points;
  if (!appended.empty()) {
    for (const trail_link_t& link : trail_links) {
      if (!link.fades_fast) continue;
      points.push_back(frame_point(link.first));
      points.push_back(frame_point(link.second));
    }
  }
  if (points.size() == 1) return points.front();
  D3DXVECTOR3 centre;
  float radius = 0.0f;
  if (points.empty() ||
      FAILED(D3DXComputeBoundingSphere(points.data(), static_cast<uint32_t>(points.size()),
                                       sizeof(D3DXVECTOR3), &centre, &radius)))
    return {std::nanf(""), 0.0f, 0.0f};
  return centre;
}

}  // namespace orvane::battle
