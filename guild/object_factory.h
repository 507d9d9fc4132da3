// Making guild scene objects from the gldObject list, and the list searches the guild shares.
#pragma once

#include <cstdint>
#include <memory>

#include "gamedata/guild_records.h"
#include "gamedata/item_records.h"
#include "guild/camera_object.h"
#include "guild/guild_object.h"

namespace pellix {

// The row kinds that make an object.
inline constexpr uint32_t kEventRow = 1;
inline constexpr uint32_t kSpriteRow = 2;
inline constexpr uint32_t kModelRow = 3;
inline constexpr uint32_t kCameraRow = 6;

// A listed object made from the row with the id (with "PlusMode" 2, ids 10..99 take their
// alternative row when it exists); its default animation started. Empty, listing nothing, without
// a row, for another kind, or when its file does not load.
std::shared_ptr<CObject> CreateObject(uint32_t id);
// A listed camera object.
std::shared_ptr<CCameraObj> CreateCameraObject();

const orvane::gldobjectinf_t* FindGldObjectRow(uint32_t id);
const orvane::fixtureinf_t* FindGldFixtureRow(uint32_t id);
// The gldEffect row of the item named "twinkle" (any case); null when none.
const orvane::gldeffectinf_t* FindTwinkleEffect(uint32_t id);

}  // namespace pellix
