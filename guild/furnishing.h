// What the script does to the guild hall's furniture, with the scene's animations: placing the
// held kind of item in front of the player, removing objects, laying and taking up floor tiles,
// and changing the player's character. Each does nothing (false, 0) without a live scene where it
// needs one; what places or removes does nothing either while another player's room is shown.
#pragma once

#include <cstdint>

namespace pellix {

// The item held for placing; nothing without a live scene.
void SetHeldItem(int32_t item);
// Whether the item has a free spot in front of the player.
bool IsHousingItem(int32_t item);
// Places the item there, rents it to the guild and flies it in from the player; the new tag, 0
// when there is no spot.
int32_t PlaceHousingItem(int32_t item);
// The objects placed on the current map; 0 without a guild process.
int32_t GetRemovalItemCount();
// The nearest placed object ahead of the player; 0 when a unit or nothing is nearest.
int32_t GetRemovalItem();
// The object `id` with what stands on it (0: every object of the current map), floor tiles kept
// while the tile lock is set; their items go back to the stock. Without a scene a map other than
// 0 becomes the current one first and nothing is animated.
void RemoveGuildObjects(int32_t id, int32_t map);
// Takes up the current floor tiles and lays the item over the map; true when any was laid.
bool SetHousingTile(int32_t item);
// Takes up every floor tile of the current map, whatever the tile lock; true when any was.
bool RemoveHousingTiles();
// Replaces the player's object by the unit's at the same place; false when it already is it.
bool ChangeGuildPlayer(int32_t unit);

}  // namespace pellix
