// The values a pending batch was gathered under, for the states set to other values since. A state
// set is seen by the next draw, so the device sends the batch at that draw rather than at the set,
// and a state set and put back before any draw (a drawing pass that restores what it changed) costs
// no batch at all.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"

class BatchStateLog {
 public:
  BatchStateLog() = default;
  BatchStateLog(const BatchStateLog&) = delete;
  BatchStateLog& operator=(const BatchStateLog&) = delete;
  ~BatchStateLog() { Clear(); }

  bool Empty() const { return values_.empty() && transforms_.empty() && textures_.empty(); }

  // Before a state goes from `current` to `next`: the first change keeps `current` as the batch's
  // value; a change back to the batch's value drops it.
  void RenderState(D3DRENDERSTATETYPE state, uint32_t current, uint32_t next);
  void SamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t current, uint32_t next);
  void StageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t current, uint32_t next);
  void Transform(uint32_t state, const D3DMATRIX& current, const D3DMATRIX& next);
  // Sets the slot, which holds a reference, to `next`: the batch's texture stays held here until
  // Clear.
  void Texture(uint32_t stage, IDirect3DBaseTexture9*& slot, IDirect3DBaseTexture9* next);

  // Exchanges the kept values with the device's: after one call the batch's values are in place for
  // its draw, after a second the current ones are back.
  void Swap(DeviceStateShadow& states, std::vector<D3DMATRIX>& transforms,
            IDirect3DBaseTexture9** textures);
  // Forgets every kept value, letting the kept textures go.
  void Clear();

 private:
  enum class Kind : uint8_t { kRender, kSampler, kStage };
  struct Value {
    Kind kind;
    uint32_t index;  // the sampler or stage; 0 for a render state
    uint32_t type;   // the state within it
    uint32_t batch;
  };
  struct KeptTransform {
    uint32_t state;
    D3DMATRIX batch;
  };
  struct KeptTexture {
    uint32_t stage;
    IDirect3DBaseTexture9* batch;  // a reference held
  };
  void Note(Kind kind, uint32_t index, uint32_t type, uint32_t current, uint32_t next);

  std::vector<Value> values_;
  std::vector<KeptTransform> transforms_;
  std::vector<KeptTexture> textures_;
};
