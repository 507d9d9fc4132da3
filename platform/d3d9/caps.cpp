// Device capabilities and format answers from the probed GL limits: honest for what GL 3.3 gives
// (every blend factor and operation, eight lights, one clip plane, shaders 3.0).
#include "platform/d3d9/caps.h"

#include <cstring>

#include "platform/d3d9/formats.h"
#include "platform/d3d9/test_hooks.h"

// Turns a filled `GlLimits` into Direct3D 9 answers using only its arguments and two test hooks,
// so no GL context is needed. The capability record is mostly fixed values: the limits supply just
// the texture size and the anisotropy, and the hooks can take single bits away. The format checks
// use the rest of the probe, the S3TC flag and the two framebuffer format sets.
void FillCapsFromLimits(const GlLimits& limits, D3DDEVTYPE type, uint32_t adapter, D3DCAPS9* caps) {
  // Must come before the assignments: a field that none of them sets then reads as 0, which means
  // "not offered" for a capability mask.
  std::memset(caps, 0, sizeof(*caps));
  caps->DeviceType = type;
  caps->AdapterOrdinal = adapter;
  caps->Caps2 = D3DCAPS2_CANRENDERWINDOWED | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_FULLSCREENGAMMA;
  caps->Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD;
  caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps->DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                  D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                  D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2EX |
                  D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
  caps->PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                            D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE |
                            D3DPMISCCAPS_CLIPTLVERTS | D3DPMISCCAPS_BLENDOP |
                            D3DPMISCCAPS_SEPARATEALPHABLEND;
  caps->RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                     D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_MIPMAPLODBIAS |
                     D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ZFOG | D3DPRASTERCAPS_SCISSORTEST |
                     D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS | D3DPRASTERCAPS_DEPTHBIAS;
  // The same test guards the anisotropic filter bits below, so the masks agree with
  // `MaxAnisotropy`: a limit of 16 sets them all, a limit of 1 sets none.
  if (limits.maxAnisotropy > 1) caps->RasterCaps |= D3DPRASTERCAPS_ANISOTROPY;
  // The hooks clear bits, so they must run after the full masks are assigned, or the assignment
  // would bring the bits back.
  if (!ScissorCapForTest()) caps->RasterCaps &= ~D3DPRASTERCAPS_SCISSORTEST;
  if (!BlendOpCapForTest()) caps->PrimitiveMiscCaps &= ~D3DPMISCCAPS_BLENDOP;
  caps->ZCmpCaps = D3DPCMPCAPS_ALL;
  caps->AlphaCmpCaps = D3DPCMPCAPS_ALL;
  caps->SrcBlendCaps = D3DPBLENDCAPS_ALL;
  caps->DestBlendCaps = D3DPBLENDCAPS_ALL;
  caps->ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                    D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
  // Textures of any size: no power-of-two or square rule.
  caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA |
                      D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_MIPMAP;
  uint32_t filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                     D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                     D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  if (limits.maxAnisotropy > 1)
    filters |= D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
  caps->TextureFilterCaps = filters;
  caps->CubeTextureFilterCaps = filters;
  caps->VolumeTextureFilterCaps = filters;
  caps->StretchRectFilterCaps = D3DPTFILTERCAPS_STRETCH;
  caps->TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR |
                             D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER |
                             D3DPTADDRESSCAPS_INDEPENDENTUV;
  // Copied from the field just set, so the order of these two statements matters.
  caps->VolumeTextureAddressCaps = caps->TextureAddressCaps;
  caps->MaxTextureWidth = limits.maxTextureSize;
  caps->MaxTextureHeight = limits.maxTextureSize;
  caps->MaxVolumeExtent = 256;
  caps->MaxTextureRepeat = 8192;
  // Equal to the largest side, so the ratio adds no limit of its own: with 4096, even a 4096 by 1
  // texture is within it.
  caps->MaxTextureAspectRatio = limits.maxTextureSize;
  caps->MaxAnisotropy = limits.maxAnisotropy;
  caps->MaxVertexW = 1e10f;
  caps->GuardBandLeft = -8192.0f;
  caps->GuardBandTop = -8192.0f;
  caps->GuardBandRight = 8192.0f;
  caps->GuardBandBottom = 8192.0f;
  caps->StencilCaps = D3DSTENCILCAPS_ALL;
  // The count of texture coordinate sets sits in the low 16 bits; the mask keeps the 8 and leaves
  // the flag bits above it clear.
  caps->FVFCaps = 8 & D3DFVFCAPS_TEXCOORDCOUNTMASK;
  caps->TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                        D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                        D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_SUBTRACT |
                        D3DTEXOPCAPS_BLENDDIFFUSEALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHA |
                        D3DTEXOPCAPS_BLENDFACTORALPHA | D3DTEXOPCAPS_BLENDCURRENTALPHA;
  // Fewer than the eight stages `DeviceStateShadow` keeps state for.
  caps->MaxTextureBlendStages = 2;
  caps->MaxSimultaneousTextures = 2;
  caps->VertexProcessingCaps = D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                               D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
  caps->MaxActiveLights = 8;
  caps->MaxUserClipPlanes = 1;
  caps->MaxPointSize = 64.0f;
  caps->MaxPrimitiveCount = 0xFFFFFF;
  // A limit above 0xFFFF tells the caller that 32-bit indices can be used.
  caps->MaxVertexIndex = 0xFFFFFF;
  caps->MaxStreams = 1;
  caps->MaxStreamStride = 255;
  // The macro packs the version under a shader-type tag, giving 0xFFFE0300 here and 0xFFFF0300 for
  // pixel shaders, so compare these fields with values made by the same macros.
  caps->VertexShaderVersion = D3DVS_VERSION(3, 0);
  caps->MaxVertexShaderConst = 256;
  caps->PixelShaderVersion = D3DPS_VERSION(3, 0);
  caps->PixelShader1xMaxValue = 8.0f;
  caps->NumberOfAdaptersInGroup = 1;
  caps->NumSimultaneousRTs = 1;
  caps->VS20Caps.NumTemps = 32;
  caps->PS20Caps.NumTemps = 32;
  caps->PS20Caps.NumInstructionSlots = 512;
  caps->MaxVShaderInstructionsExecuted = 65535;
  caps->MaxPShaderInstructionsExecuted = 65535;
  caps->MaxVertexShader30InstructionSlots = 512;
  caps->MaxPixelShader30InstructionSlots = 512;
}

// A chain of refusals in which the first match decides; what passes them all is accepted.
HRESULT CheckFormatFromLimits(const GlLimits& limits, uint32_t usage, D3DRESOURCETYPE type,
                              D3DFORMAT format) {
  const FormatInfo* info = FindFormat(format);
  // Must stay ahead of the tests below, which read through `info`.
  if (info == nullptr) return D3DERR_NOTAVAILABLE;
  // Cube textures, volumes and buffers are refused whatever the format.
  if (type != D3DRTYPE_TEXTURE && type != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
  if (info->compressed && !limits.s3tc) return D3DERR_NOTAVAILABLE;
  // Depth-stencil usage is settled here by the probed set alone, so a render-target flag in the
  // same usage is not looked at.
  if ((usage & D3DUSAGE_DEPTHSTENCIL) != 0) {
    return limits.depthStencils.count(format) != 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  // Reached only without depth-stencil usage: a depth format is then refused even as a plain
  // texture.
  if (info->depth) return D3DERR_NOTAVAILABLE;
  // Only target usage consults the probe; a colour format that is just sampled needs no entry in
  // the set.
  if ((usage & D3DUSAGE_RENDERTARGET) != 0 && limits.renderTargets.count(format) == 0)
    return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

// The two 32-bit formats pass without a look at the limits, even when `renderTargets` is empty.
bool BackBufferFormatSupported(const GlLimits& limits, D3DFORMAT format) {
  if (format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8) return true;
  return format == D3DFMT_R5G6B5 && limits.renderTargets.count(format) != 0;
}
