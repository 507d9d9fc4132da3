/*
 * Sets blending, filtering and addressing on the device, the sampler ones for sampler 0. Nothing
 * is saved, so a caller that needs the earlier values must restore them itself.
 */
#include "menu2/interface_draw_states.h"

void SetTextureAddressing(IDirect3DDevice9* device, uint32_t mode) {
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, mode);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, mode);
}

void SetBlendedPointDrawing(IDirect3DDevice9* device) {
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
}
