// The device's shadow of render and sampler states, with the interface's documented defaults.
#include "platform/d3d9/d3d9.h"

DeviceStateShadow::DeviceStateShadow(bool autoDepthStencil) {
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
  if (state >= kRenderStates) return D3DERR_INVALIDCALL;
  render_[state] = value;
  return D3D_OK;
}

HRESULT DeviceStateShadow::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const {
  if (value == nullptr || state >= kRenderStates) return D3DERR_INVALIDCALL;
  *value = render_[state];
  return D3D_OK;
}

int DeviceStateShadow::SamplerSlot(uint32_t sampler) {
  if (sampler < 16) return static_cast<int>(sampler);
  if (sampler >= 256 && sampler <= 260) return static_cast<int>(sampler - 256 + 16);
  return -1;
}

HRESULT DeviceStateShadow::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
  const int slot = SamplerSlot(sampler);
  if (slot < 0 || type == 0 || type >= kSamplerStates) return D3DERR_INVALIDCALL;
  sampler_[slot][type] = value;
  return D3D_OK;
}

HRESULT DeviceStateShadow::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) const {
  const int slot = SamplerSlot(sampler);
  if (value == nullptr || slot < 0 || type == 0 || type >= kSamplerStates) return D3DERR_INVALIDCALL;
  *value = sampler_[slot][type];
  return D3D_OK;
}
