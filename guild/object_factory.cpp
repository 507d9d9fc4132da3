// The object factory and the guild list searches.
#include "guild/object_factory.h"

#include <strings.h>
#include <cstring>

#include "gamedata/guild_tables.h"
#include "guild/event_object.h"
#include "guild/model_object.h"
#include "guild/object_list.h"
#include "guild/sprite_object.h"
#include "scene/field/model.h"
#include "script/script_vars.h"

namespace pellix {

namespace {

using orvane::fixtureinf_t;
using orvane::gldeffectinf_t;
using orvane::gldobjectinf_t;
using orvane::guild_effects;
using orvane::guild_fixtures;
using orvane::guild_objects;

// The row's file name, ended within its field.
std::string FileOf(const gldobjectinf_t& row) {
  // strnlen stops at the field's width, so a name that fills the field without a terminating zero
  // is not read past its end.
  return std::string(row.file, strnlen(row.file, sizeof row.file));
}

std::string AnimationOf(const gldobjectinf_t& row) {
  return std::string(row.animation, strnlen(row.animation, sizeof row.animation));
}

// With "PlusMode" 2 the ids 10..99 (as 16 bits) take the row id | 0x1000000 when it exists.
const gldobjectinf_t* RowForObject(uint32_t id) {
  // The range test sees the low 16 bits alone. Id 12 asks for row 0x100000C first; when that row
  // is absent, the search falls back to the full id.
  const uint16_t low = static_cast<uint16_t>(id);
  if (GetScriptVar("PlusMode") == 2 && low >= 10 && low <= 99) {
    if (const gldobjectinf_t* plus = FindGldObjectRow((id & 0xFFFF) | 0x1000000)) return plus;
  }
  return FindGldObjectRow(id);
}

// Null means an unhandled kind or a failed Load. The object is not listed yet at this point, so a
// failed one is destroyed when its local pointer goes out of scope.
std::shared_ptr<CObject> MakeOfKind(const gldobjectinf_t& row) {
  const std::string file = FileOf(row);
  switch (row.kind) {
    case kEventRow: return std::make_shared<CEventObj>();
    case kSpriteRow: {
      auto sprite = std::make_shared<CSpriteObj>();
      if (!sprite->Load(file.c_str())) return nullptr;
      return sprite;
    }
    case kModelRow: {
      auto model = std::make_shared<CModelObj>();
      if (!model->Load(file.c_str())) return nullptr;
      // Set after Load has succeeded, because the line dereferences model().
      if ((row.flags & 1) != 0) model->model()->flags |= CModel::kFollowsClock;
      return model;
    }
    default: return nullptr;
  }
}

}  // namespace

std::shared_ptr<CObject> CreateObject(uint32_t id) {
  const gldobjectinf_t* row = RowForObject(id);
  if (row == nullptr) return nullptr;
  std::shared_ptr<CObject> object = MakeOfKind(*row);
  if (object == nullptr) return nullptr;
  // Listed after loading, so a failure above leaves the list as it was.
  AppendObject(object);
  // The object keeps its own copy of the row, so later changes to it do not reach the table.
  object->row = *row;
  const std::string animation = AnimationOf(*row);
  if (!animation.empty()) object->StartAnime(animation.c_str(), true, 0);
  return object;
}

std::shared_ptr<CCameraObj> CreateCameraObject() {
  auto camera = std::make_shared<CCameraObj>();
  // A camera is made without a table row, so its kind and a neutral size of 1 are filled in by
  // hand.
  camera->row.kind = kCameraRow;
  camera->row.size = 1.0f;
  AppendObject(camera);
  return camera;
}

// A linear scan in table order: with duplicate ids the first row wins. The result points into the
// table and is not owned by the caller.
const gldobjectinf_t* FindGldObjectRow(uint32_t id) {
  for (const gldobjectinf_t& row : guild_objects.rows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const fixtureinf_t* FindGldFixtureRow(uint32_t id) {
  for (const fixtureinf_t& row : guild_fixtures.rows) {
    if (row.id.bits() == id) return &row;
  }
  return nullptr;
}

const gldeffectinf_t* FindTwinkleEffect(uint32_t id) {
  for (const gldeffectinf_t& row : guild_effects.rows) {
    // Both the item and the emitter name must match, so rows of the same item with other emitters
    // are passed over. The compare is bounded by the field's width.
    if (row.item.bits() == id && strncasecmp(row.emitter, "twinkle", sizeof row.emitter) == 0) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace pellix
