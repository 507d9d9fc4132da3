// `CVertexMgr`: the billboard manager of one layer, an effect task that owns the layer's billboards,
// steps them with the frame and draws them in batches of equal texture, depth test and format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/effects/effect.h"

class CBillboard;

inline constexpr int32_t kBillboardLayers = 16;

class CVertexMgr : public CEffect {
 public:
  explicit CVertexMgr(int32_t layer);
  // Deletes every billboard it holds and frees its layer's slot.
  ~CVertexMgr() override;

  // Hands the billboard to its layer's manager (made on first use) and returns it; null, having
  // deleted it, when no manager can be had.
  static CBillboard* AddBillboard(CBillboard* billboard);
  // Takes the billboard out of the manager when it holds it, and deletes it in any case.
  static void RemoveBillboard(CVertexMgr* manager, CBillboard* billboard);
  // Stores the billboard at the most recently freed entry, else at the end.
  void PlaceBillboard(CBillboard* billboard);

  bool Update(double step) override;
  bool Draw() override;
  // Whether any entry holds a billboard.
  bool HasLiveBillboards() const;

  std::vector<int32_t> freeIndices;
  std::vector<CBillboard*> billboards;

 private:
  // Takes entry i out and deletes its billboard.
  void Drop(size_t i);
  // Adds the billboard's vertices to the batch, flushing first when its key changes or it is full.
  void Batch(CBillboard* billboard);
};

// The manager of each layer 0..15, null until the layer's first billboard arrives.
extern CVertexMgr* g_billboardManagers[kBillboardLayers];
// The billboard the item pop-up remembers; emptied when that billboard is deleted.
extern CBillboard* g_markerBillboard;
// Whether a manager still holds `g_markerBillboard`.
bool IsMarkerBillboardAlive();
