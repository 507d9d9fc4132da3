// The device's shadow of render and sampler states, with the interface's documented defaults.
#include "platform/d3d9/d3d9.h"

#include <cstring>

namespace {

// Keeps the device's render, sampler and texture stage states as 32-bit words, so that they can be
// read back and compared without asking GL. The constructor writes the defaults; after that the
// setters store a word once its indices pass the range checks, and the getters copy it out under
// the same checks. The values themselves are not checked. Float states share the same words as raw
// bit patterns: this function packs them, 1.0f becoming 0x3F800000, and RenderFloat unpacks them.
uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

// States not assigned here keep whatever the arrays' own initialisation gives them, so a state
// whose default is not zero needs a line here.
DeviceStateShadow::DeviceStateShadow(bool autoDepthStencil) {
  // Depth testing starts on only when the device was made with its own depth buffer; without one
  // there is nothing to test against.
  render_[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  render_[D3DRS_FILLMODE] = D3DFILL_SOLID;
  render_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  render_[D3DRS_ZWRITEENABLE] = TRUE;
  render_[D3DRS_LASTPIXEL] = TRUE;
  render_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  render_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  render_[D3DRS_CULLMODE] = D3DCULL_CCW;
  render_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  render_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  render_[D3DRS_LIGHTING] = TRUE;
  render_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  // Must go through FloatBits: a plain 1 would be stored as the integer 1, which RenderFloat would
  // read back as a tiny denormal, not 1.0.
  render_[D3DRS_FOGEND] = FloatBits(1.0f);
  render_[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  render_[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  render_[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  render_[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  render_[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  render_[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  render_[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  render_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  render_[D3DRS_CLIPPING] = TRUE;
  render_[D3DRS_COLORVERTEX] = TRUE;
  render_[D3DRS_LOCALVIEWER] = TRUE;
  render_[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  render_[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  render_[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  render_[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  render_[D3DRS_POINTSIZE] = FloatBits(1.0f);
  render_[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
  render_[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  render_[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  render_[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  render_[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  // One bit per channel, red, green, blue and alpha from the lowest; each of the four render
  // targets has its own mask.
  render_[D3DRS_COLORWRITEENABLE] = 0xF;
  render_[D3DRS_COLORWRITEENABLE1] = 0xF;
  render_[D3DRS_COLORWRITEENABLE2] = 0xF;
  render_[D3DRS_COLORWRITEENABLE3] = 0xF;
  render_[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
  render_[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  render_[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  render_[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
  for (uint32_t i = 0; i < kStages; ++i) {
    auto& stage = stage_[i];
    // Only stage 0 works at the start; the first disabled colour stage ends the cascade, so stage
    // 1 stops it there.
    stage[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stage[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Stage i reads texture coordinate set i, so this default differs per stage.
    stage[D3DTSS_TEXCOORDINDEX] = i;
    stage[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    stage[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    stage[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    stage[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  for (auto& sampler : sampler_) {
    sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    sampler[D3DSAMP_MAXANISOTROPY] = 1;
  }
}

HRESULT DeviceStateShadow::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  // State 0 passes here, unlike type 0 in the sampler and stage setters.
  if (state >= kRenderStates) return D3DERR_INVALIDCALL;
  render_[state] = value;
  return D3D_OK;
}

HRESULT DeviceStateShadow::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const {
  // On failure the caller's value is left untouched.
  if (value == nullptr || state >= kRenderStates) return D3DERR_INVALIDCALL;
  *value = render_[state];
  return D3D_OK;
}

// Maps D3D's two ranges of sampler numbers onto one dense array: 0 to 15 stay as they are, and 256
// to 260 follow as 16 to 20, so 257 gives 17. Anything else gives -1, which callers must test
// before indexing.
int DeviceStateShadow::SamplerSlot(uint32_t sampler) {
  if (sampler < 16) return static_cast<int>(sampler);
  if (sampler >= 256 && sampler <= 260) return static_cast<int>(sampler - 256 + 16);
  return -1;
}

HRESULT DeviceStateShadow::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                           uint32_t value) {
  const int slot = SamplerSlot(sampler);
  // The sampler state types count from 1, so 0 is refused as well as anything past the end.
  if (slot < 0 || type == 0 || type >= kSamplerStates) return D3DERR_INVALIDCALL;
  sampler_[slot][type] = value;
  return D3D_OK;
}

HRESULT DeviceStateShadow::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                           uint32_t* value) const {
  const int slot = SamplerSlot(sampler);
  if (value == nullptr || slot < 0 || type == 0 || type >= kSamplerStates)
    return D3DERR_INVALIDCALL;
  *value = sampler_[slot][type];
  return D3D_OK;
}

// Has no range check, so the state must be below kRenderStates. It is meant for states stored as
// float bits: 0x42800000 comes back as 64.0.
float DeviceStateShadow::RenderFloat(D3DRENDERSTATETYPE state) const {
  float value;
  std::memcpy(&value, &render_[state], sizeof(value));
  return value;
}

HRESULT DeviceStateShadow::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                                uint32_t value) {
  if (stage >= kStages || type == 0 || type >= kStageStates) return D3DERR_INVALIDCALL;
  stage_[stage][type] = value;
  return D3D_OK;
}

HRESULT DeviceStateShadow::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                                uint32_t* value) const {
  if (value == nullptr || stage >= kStages || type == 0 || type >= kStageStates)
    return D3DERR_INVALIDCALL;
  *value = stage_[stage][type];
  return D3D_OK;
}
