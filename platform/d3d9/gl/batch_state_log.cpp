// The pending batch's own values of the states changed since it began.
#include "platform/d3d9/gl/batch_state_log.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Remembers, for each state changed since the batch began, the value the batch was gathered under,
// and drops it again if the state returns to that value. The plain states come through here, while
// matrices and textures follow the same rule in their own lists. At a draw, Swap puts the batch's
// values in place and a second Swap brings the current ones back; Clear then starts afresh. Each
// state has at most one entry, so the order of entries does not matter.
void BatchStateLog::Note(Kind kind, uint32_t index, uint32_t type, uint32_t current,
                         uint32_t next) {
  const auto kept = std::find_if(values_.begin(), values_.end(), [&](const Value& v) {
    return v.kind == kind && v.index == index && v.type == type;
  });
  if (kept == values_.end()) {
    // Later changes leave the entry alone: going 1, 2, 3 keeps 1, and going back to 1 erases it.
    if (current != next) values_.push_back({kind, index, type, current});
  } else if (kept->batch == next) {
    values_.erase(kept);
  }
}

void BatchStateLog::RenderState(D3DRENDERSTATETYPE state, uint32_t current, uint32_t next) {
  Note(Kind::kRender, 0, state, current, next);
}

void BatchStateLog::SamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t current,
                                 uint32_t next) {
  Note(Kind::kSampler, sampler, type, current, next);
}

void BatchStateLog::StageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t current,
                               uint32_t next) {
  Note(Kind::kStage, stage, type, current, next);
}

void BatchStateLog::Transform(uint32_t state, const D3DMATRIX& current, const D3DMATRIX& next) {
  const auto kept = std::find_if(transforms_.begin(), transforms_.end(),
                                 [state](const KeptTransform& t) { return t.state == state; });
  if (kept == transforms_.end()) {
    // Compares bytes, so 0.0 and -0.0 count as different; that costs at most an extra entry.
    if (std::memcmp(&current, &next, sizeof(D3DMATRIX)) != 0)
      transforms_.push_back({state, current});
  } else if (std::memcmp(&kept->batch, &next, sizeof(D3DMATRIX)) == 0) {
    transforms_.erase(kept);
  }
}

void BatchStateLog::Texture(uint32_t stage, IDirect3DBaseTexture9*& slot,
                            IDirect3DBaseTexture9* next) {
  if (slot == next) return;
  const auto kept = std::find_if(textures_.begin(), textures_.end(),
                                 [stage](const KeptTexture& t) { return t.stage == stage; });
  if (kept == textures_.end()) {
    // No AddRef here, because the slot is overwritten below without a Release. A null texture is
    // kept too, as the batch may have been gathered with none.
    textures_.push_back({stage, slot});  // the slot's reference moves here
  } else if (kept->batch == next) {
    if (slot != nullptr) slot->Release();
    slot = kept->batch;  // the kept reference moves back
    textures_.erase(kept);
    return;
  } else if (slot != nullptr) {
    // This texture is neither the batch's nor the next one, so the slot's reference to it ends
    // here.
    slot->Release();
  }
  if (next != nullptr) next->AddRef();
  slot = next;
}

void BatchStateLog::Swap(DeviceStateShadow& states, std::vector<D3DMATRIX>& transforms,
                         IDirect3DBaseTexture9** textures) {
  for (Value& v : values_) {
    // Stays 0 if the getter refuses the state, so only states the shadow accepts may be logged.
    uint32_t now = 0;
    switch (v.kind) {
      case Kind::kRender: {
        const auto state = static_cast<D3DRENDERSTATETYPE>(v.type);
        states.GetRenderState(state, &now);
        states.SetRenderState(state, v.batch);
        break;
      }
      case Kind::kSampler: {
        const auto type = static_cast<D3DSAMPLERSTATETYPE>(v.type);
        states.GetSamplerState(v.index, type, &now);
        states.SetSamplerState(v.index, type, v.batch);
        break;
      }
      case Kind::kStage: {
        const auto type = static_cast<D3DTEXTURESTAGESTATETYPE>(v.type);
        states.GetTextureStageState(v.index, type, &now);
        states.SetTextureStageState(v.index, type, v.batch);
        break;
      }
    }
    v.batch = now;
  }
  for (KeptTransform& t : transforms_) std::swap(t.batch, transforms[t.state]);
  // References move with the pointers, so no counts change. Between the two calls the log holds
  // the current textures, and a Clear there would release those instead of the batch's.
  for (KeptTexture& t : textures_) std::swap(t.batch, textures[t.stage]);
}

void BatchStateLog::Clear() {
  values_.clear();
  transforms_.clear();
  for (const KeptTexture& t : textures_)
    if (t.batch != nullptr) t.batch->Release();
  textures_.clear();
}
