// The placement cursor: a textured quad over a footprint of cells, drawn twice.
#include "guild/placement_cursor.h"

#include <optional>

#include "guild/ambient_effects.h"
#include "guild/guild_scene.h"
#include "guild/guild_texture.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_placement.h"
#include "guild/housing_queries.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"

namespace pellix {

namespace {

using orvane::graphic::render_state_guard_t;

// Works out where the floor marker belongs and draws it as a textured quad. PlacementCursorMark
// chooses between the held item's spot, the removal target and the hovered object, and the helpers
// answer with an empty optional when there is nothing to mark. DrawPlacementCursor asks for the
// mark anew on each call and hands it to DrawMarker. Footprints stay in cells until DrawMarker
// turns them into world units.
constexpr uint32_t kAcceptsChildren = 0x04;
constexpr uint32_t kStandsOnOne = 0x08;
constexpr float kPlacedLift = 0.5f;
constexpr float kPotMarkerLift = 1;
constexpr float kBookMarkerLift = 2.5f;
constexpr float kMarkerCellUnits = 5;
constexpr D3DCOLOR kSecondPass = 0x30FFFFFF;

struct CursorVertex {  // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};

// The held item's free spot in front of the player: the cursor covers its footprint centred on the
// spot, raised onto the top of the stand it goes on when it stands on one.
std::optional<PlacementMark> HeldItemSpot(const CGuild& scene, const CObject& player) {
  const MapDefinition& definition = *scene.housingMap;
  const orvane::fixtureinf_t* fixture = FixtureOf(scene.heldItem);
  PlaceInFront place;
  // The order of the tests matters: FindPlaceInFront runs once the fixture is known, and place is
  // read below after it has reported success.
  if (fixture == nullptr || !FindPlaceInFront(player, scene.heldItem, definition, &place))
    return std::nullopt;
  const Footprint f = FootprintAt(*fixture, place.cell, place.direction);
  PlacementMark mark{FootprintCentre(definition, f), static_cast<float>(f.cols),
                     static_cast<float>(f.rows)};
  // The cell is searched for an object when the held fixture has the kStandsOnOne flag. Other
  // fixtures keep the height that FootprintCentre gave.
  const ObjData* below = (fixture->flags & kStandsOnOne) != 0
                             ? FindObjData(GetObjectAtCell(place.cell.col, place.cell.row))
                             : nullptr;
  if (below != nullptr && ObjectHasFlag(*below, kAcceptsChildren)) {
    const orvane::fixtureinf_t* stand = FixtureOf(below->fixtureId);
    // The top of the stand is its position plus its table height: a stand at y 0.5 with height 6
    // puts the mark at 6.5. A stand without a fixture row adds nothing.
    mark.centre.y = ObjectPosition(definition, *below).y + (stand != nullptr ? stand->height : 0);
  }
  return mark;
}

// The pot and the book are marked at their centre, the pot over 2 by 2 cells and the book over one.
std::optional<PlacementMark> UnitMark(const MapDefinition& definition, int32_t unit, float cells,
                                      float lift) {
  D3DXVECTOR3 centre;
  // centre is used after UnitCentre has succeeded; otherwise there is no mark.
  if (!UnitCentre(definition, unit, &centre)) return std::nullopt;
  centre.y += lift;
  return PlacementMark{centre, cells, cells};
}

std::optional<PlacementMark> ObjectMark(const MapDefinition& definition, int32_t tag) {
  // The negated unit numbers are tested first, because the lookup below accepts positive tags
  // alone. A tag of 0, an unknown tag or a missing fixture row gives no mark.
  if (tag == -kPotUnit) return UnitMark(definition, kPotUnit, 2, kPotMarkerLift);
  if (tag == -kBookUnit) return UnitMark(definition, kBookUnit, 1, kBookMarkerLift);
  const ObjData* placed = tag > 0 ? FindObjData(tag) : nullptr;
  const orvane::fixtureinf_t* fixture = placed != nullptr ? FixtureOf(placed->fixtureId) : nullptr;
  if (fixture == nullptr) return std::nullopt;
  const Footprint f = ObjectFootprint(*placed);
  D3DXVECTOR3 centre = ObjectPosition(definition, *placed);
  // Raises the mark half a unit above the object's position, except for placement 4, which is
  // marked at the position itself.
  if (fixture->placement != 4) centre.y += kPlacedLift;
  return PlacementMark{centre, static_cast<float>(f.cols), static_cast<float>(f.rows)};
}

// The removal marker shows while the focused window of the older window layer has its first
// selection.
bool RemovalWindowReady() {
  const UiWindow* window = UiWindow_GetFocused();
  return window != nullptr && window->selection == 1;
}

// The quad spans half the footprint times 5 units each way from its centre.
void DrawMarker(const PlacementMark& m, D3DTexture* texture) {
  // cols is a float, so odd footprints keep their half cell: 3 by 2 cells give half extents of 7.5
  // and 5, a quad of 15 by 10 units.
  const float halfX = m.cols / 2 * kMarkerCellUnits;
  const float halfZ = m.rows / 2 * kMarkerCellUnits;
  CursorVertex quad[4] = {
      {m.centre.x - halfX, m.centre.y, m.centre.z + halfZ, 0xFFFFFFFF, 0, 0},
      {m.centre.x + halfX, m.centre.y, m.centre.z + halfZ, 0xFFFFFFFF, 1, 0},
      {m.centre.x - halfX, m.centre.y, m.centre.z - halfZ, 0xFFFFFFFF, 0, 1},
      {m.centre.x + halfX, m.centre.y, m.centre.z - halfZ, 0xFFFFFFFF, 1, 1},
  };
  // The corners are already world coordinates, so a world matrix left over from an earlier draw
  // would shift the quad.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  D3D_SetTransform(D3DTS_WORLD, &identity);
  // The guards are named locals so that they last through both draws; an unnamed temporary would
  // be destroyed at the end of its own statement.
  const render_state_guard_t source(D3DRS_SRCBLEND, static_cast<uint32_t>(D3DBLEND_SRCALPHA));
  const render_state_guard_t destination(D3DRS_DESTBLEND,
                                         static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
  const render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, true);
  const render_state_guard_t fog(D3DRS_FOGENABLE, false);
  const render_state_guard_t lighting(D3DRS_LIGHTING, false);
  const render_state_guard_t specular(D3DRS_SPECULARENABLE, false);
  const render_state_guard_t depth(D3DRS_ZENABLE, true);
  constexpr uint32_t kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  D3DTexture::DrawPrimitive(texture, kFvf, quad, sizeof(CursorVertex));
  // The second pass reuses the corners and changes the vertex colour to white with alpha 0x30,
  // which is 48 of 255.
  for (CursorVertex& v : quad) v.colour = kSecondPass;
  D3DTexture::DrawPrimitive(texture, kFvf, quad, sizeof(CursorVertex));
}

}  // namespace

std::optional<PlacementMark> PlacementCursorMark(const CGuild& scene) {
  // The locked pointer keeps the player alive until the mark has been worked out.
  const std::shared_ptr<CObject> player = scene.player.lock();
  if (scene.housingMap == nullptr || player == nullptr) return std::nullopt;
  // A free spot for the held item wins over the other cases. Without one the search goes on, so
  // the removal target can still be marked when removalGrid is set.
  if (scene.placementGrid && scene.heldItem != 0) {
    if (std::optional<PlacementMark> spot = HeldItemSpot(scene, *player)) return spot;
  }
  if (scene.removalGrid) {
    if (!RemovalWindowReady()) return std::nullopt;
    return ObjectMark(*scene.housingMap, FirstAhead(*scene.housingMap, *player));
  }
  // Reached when the placement grid is shown but no spot was found. Returning here keeps the
  // hovered object from being marked in place of the held item.
  if (scene.placementGrid) return std::nullopt;
  return ObjectMark(*scene.housingMap, scene.hoveredObject);
}

void DrawPlacementCursor(CGuild& scene) {
  if (scene.housingMap == nullptr || D3DDevice() == nullptr) return;
  // Loaded on first use and kept in the scene. If the pointer is still null afterwards, the next
  // call tries again.
  if (scene.placementCursor == nullptr)
    scene.placementCursor = LoadGuildTexture("battle\\B_enemycursor");
  const std::optional<PlacementMark> mark = PlacementCursorMark(scene);
  if (mark) DrawMarker(*mark, scene.placementCursor.get());
}

}  // namespace pellix
