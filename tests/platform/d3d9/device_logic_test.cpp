// The device's decisions that need no GL: vertex formats, format and caps answers from probed
// limits, the driver version taken from a GL version text, and the adapter's modes from the
// display's list.
#include <gtest/gtest.h>

#include "platform/d3d9/caps.h"
#include "platform/d3d9/formats.h"
#include "platform/d3d9/gl/display_modes.h"
#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/d3d9/gl/vertex_layout.h"

namespace {

// Feeds hand-written inputs to plain functions and compares the answers with tables of expected
// values, so no device is created here. Vertex codes and declarations are decoded into a
// VertexLayout whose stride, offsets and slots are checked. The caps tests build a GlLimits
// through the Limits helper and pass it to the functions that answer for the adapter. The version
// and display mode tests turn text or lists into packed numbers and mode vectors. The tests share
// no state, and the table loops stream the failing input so that a broken row can be found.
TEST(VertexLayout, DecodesTheGamesFormats) {
  struct Case {
    uint32_t fvf;
    uint32_t stride;
    bool pretransformed;
    // Zero can stand for absent in both offset fields because the position fills the first bytes
    // of a vertex, so no colour or texture coordinate starts there.
    uint32_t diffuseOffset;  // 0 when absent
    uint32_t tex0Offset;
  };
  // Offsets add up in the fixed FVF order. For 0x1C4 the position with rhw takes 16 bytes, diffuse
  // 4 and specular 4, so the texture coordinate starts at 24 and its two floats end at the stride
  // of 32.
  const Case cases[] = {
      {0x144, 28, true, 16, 20},  // XYZRHW | DIFFUSE | TEX1
      {0x044, 20, true, 16, 0},   // XYZRHW | DIFFUSE
      {0x1C4, 32, true, 16, 24},  // XYZRHW | DIFFUSE | SPECULAR | TEX1
      {0x142, 24, false, 12, 16}, {0x042, 16, false, 12, 0},
      {0x1C2, 28, false, 12, 20}, {0x112, 32, false, 0, 24},  // XYZ | NORMAL | TEX1
  };
  for (const Case& c : cases) {
    VertexLayout layout;
    ASSERT_TRUE(DecodeFvf(c.fvf, &layout)) << std::hex << c.fvf;
    EXPECT_EQ(layout.stride, c.stride) << std::hex << c.fvf;
    EXPECT_EQ(layout.pretransformed, c.pretransformed) << std::hex << c.fvf;
    // This loop sees just the slots the layout lists, so a missing diffuse colour would pass
    // through it unnoticed; the Has check after it catches that.
    for (const VertexAttribute& a : layout.attributes) {
      if (a.slot == kSlotDiffuse) {
        EXPECT_EQ(a.offset, c.diffuseOffset) << std::hex << c.fvf;
      }
      if (a.slot == kSlotTexCoord0) {
        EXPECT_EQ(a.offset, c.tex0Offset) << std::hex << c.fvf;
      }
    }
    EXPECT_EQ(layout.Has(kSlotDiffuse), c.diffuseOffset != 0) << std::hex << c.fvf;
  }
}

TEST(VertexLayout, TextureCoordinateSizesBlendWeightsAndBadBits) {
  VertexLayout layout;
  // Set 0 is widened to three floats and set 1 cut to one, which makes 12 + 12 + 4 = 28 bytes
  // instead of the usual two floats for a set.
  ASSERT_TRUE(DecodeFvf(
      D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEXCOORDSIZE1(1), &layout));
  EXPECT_EQ(layout.Components(static_cast<VertexSlot>(kSlotTexCoord0)), 3u);
  EXPECT_EQ(layout.Components(static_cast<VertexSlot>(kSlotTexCoord0 + 1)), 1u);
  EXPECT_EQ(layout.stride, 12u + 12u + 4u);
  // Of the three blend values the last is four packed byte indices, leaving two float weights: 12
  // + 8 + 4 + 12 = 36. The layout is used again, so decoding must not add to the earlier stride.
  ASSERT_TRUE(DecodeFvf(D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, &layout));
  EXPECT_EQ(layout.stride, 12u + 8u + 4u + 12u);
  EXPECT_TRUE(layout.Has(kSlotBlendIndices));
  EXPECT_FALSE(DecodeFvf(0x001, &layout));          // the reserved bit
  // The set count lies in bits 8 to 11, so 1 | 9 gives nine sets.
  EXPECT_FALSE(DecodeFvf(0x102 | 0x900, &layout));  // more than eight sets
  EXPECT_EQ(FvfVertexSize(0x144), 28u);
}

TEST(VertexLayout, DeclarationsMapUsagesToSlots) {
  // The stride comes from the furthest element end: the tangent starts at 44 and its three floats
  // end at 56.
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
      {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
      {0, 32, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
      {0, 36, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
      {0, 44, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
      D3DDECL_END(),
  };
  VertexLayout layout;
  ASSERT_TRUE(DecodeDeclaration(elements, &layout));
  EXPECT_EQ(layout.stride, 56u);
  EXPECT_FALSE(layout.pretransformed);
  for (VertexSlot slot : {kSlotPosition, kSlotNormal, kSlotDiffuse, kSlotTangent})
    EXPECT_TRUE(layout.Has(slot));
  EXPECT_EQ(layout.Components(static_cast<VertexSlot>(kSlotTexCoord0 + 1)), 2u);

  // 40 is not a D3DDECLTYPE value, so the element has no known size and the whole declaration is
  // refused.
  D3DVERTEXELEMENT9 bad[] = {{0, 0, 40, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
  EXPECT_FALSE(DecodeDeclaration(bad, &layout));
  // Without an end marker the decoder has to stop at MAXD3DDECLLENGTH by itself, or it would read
  // beyond the array.
  D3DVERTEXELEMENT9 unterminated[MAXD3DDECLLENGTH];
  for (auto& e : unterminated) e = {0, 0, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_FOG, 0};
  EXPECT_FALSE(DecodeDeclaration(unterminated, &layout));
}

TEST(Formats, PitchAndRowsOfPlainAndBlockFormats) {
  // A plain format's pitch is width times texel size, 13 x 4 = 52. Block formats round up to whole
  // 4 x 4 blocks, so 13 texels need four blocks and a width of 1 still costs a full 16-byte block.
  EXPECT_EQ(FormatPitch(*FindFormat(D3DFMT_A8R8G8B8), 13), 52u);
  EXPECT_EQ(FormatPitch(*FindFormat(D3DFMT_R5G6B5), 13), 26u);
  EXPECT_EQ(FormatPitch(*FindFormat(D3DFMT_DXT1), 13), 32u);  // four blocks of 8 bytes
  EXPECT_EQ(FormatRows(*FindFormat(D3DFMT_DXT5), 13), 4u);
  EXPECT_EQ(FormatPitch(*FindFormat(D3DFMT_DXT5), 1), 16u);
  EXPECT_EQ(FindFormat(D3DFMT_P8), nullptr);
}

// Fields not set here keep their GlLimits defaults; the capabilities test relies on that for its
// first check, which expects no anisotropy.
GlLimits Limits(std::set<D3DFORMAT> targets, std::set<D3DFORMAT> depths, bool s3tc) {
  GlLimits limits;
  limits.maxTextureSize = 8192;
  limits.renderTargets = std::move(targets);
  limits.depthStencils = std::move(depths);
  limits.s3tc = s3tc;
  return limits;
}

TEST(Caps, FormatAnswersFollowWhatGlRendersTo) {
  const GlLimits full =
      Limits({D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_R16F, D3DFMT_R32F},
             {D3DFMT_D16, D3DFMT_D24S8}, true);
  const GlLimits bare = Limits({D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}, {D3DFMT_D16}, false);
  struct Case {
    uint32_t usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT onFull;
    HRESULT onBare;
  };
  // A row pairs one question with the answers for both sets of limits. D16 is accepted as a depth
  // format by both, yet the plain texture row with D16 expects a refusal, so the usage matters as
  // well as the format.
  const Case cases[] = {
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R16F, D3D_OK, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R32F, D3D_OK, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3D_OK, D3DERR_NOTAVAILABLE},
      {0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3D_OK, D3D_OK},  // sampling needs no framebuffer
      {0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, D3D_OK, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, D3DERR_NOTAVAILABLE,
       D3DERR_NOTAVAILABLE},
      {0, D3DRTYPE_TEXTURE, D3DFMT_D16, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE},
      {0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE},
      {0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckFormatFromLimits(full, c.usage, c.type, c.format), c.onFull) << c.format;
    EXPECT_EQ(CheckFormatFromLimits(bare, c.usage, c.type, c.format), c.onBare) << c.format;
  }
  // Back buffer support follows the render target set: R5G6B5 is in the full one and missing from
  // the bare one.
  EXPECT_TRUE(BackBufferFormatSupported(full, D3DFMT_R5G6B5));
  EXPECT_FALSE(BackBufferFormatSupported(bare, D3DFMT_R5G6B5));
  EXPECT_TRUE(BackBufferFormatSupported(bare, D3DFMT_X8R8G8B8));
}

TEST(Caps, DeviceCapabilitiesTheGameDecidesOn) {
  GlLimits limits = Limits({D3DFMT_X8R8G8B8}, {D3DFMT_D16}, false);
  D3DCAPS9 caps;
  FillCapsFromLimits(limits, D3DDEVTYPE_REF, 0, &caps);
  EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_REF);
  // Hardware vertex processing (transform and lighting, shaders above 1.1), blend operations, scissor,
  // shaders 2.0 and more, eight lights, no power-of-two rule.
  EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
  // Vertex shader versions carry 0xFFFE in the high word, so 0xFFFE0101 is version 1.1 and the
  // comparison asks for something newer.
  EXPECT_GT(caps.VertexShaderVersion, 0xFFFE0101u);
  EXPECT_GE(caps.PixelShaderVersion, D3DPS_VERSION(2, 0));
  EXPECT_NE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP, 0u);
  EXPECT_NE(caps.RasterCaps & D3DPRASTERCAPS_SCISSORTEST, 0u);
  EXPECT_EQ(caps.MaxActiveLights, 8u);
  EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
  EXPECT_EQ(caps.MaxTextureWidth, 8192u);
  EXPECT_EQ(caps.RasterCaps & D3DPRASTERCAPS_ANISOTROPY, 0u);
  // The caps are filled a second time from changed limits, which shows that the anisotropy answers
  // follow maxAnisotropy and are not fixed.
  limits.maxAnisotropy = 16;
  FillCapsFromLimits(limits, D3DDEVTYPE_HAL, 0, &caps);
  EXPECT_NE(caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC, 0u);
  EXPECT_EQ(caps.MaxAnisotropy, 16u);
}

TEST(Caps, DriverVersionFromTheGlVersionText) {
  struct Case {
    const char* text;
    // Four 16-bit parts, the most significant first, as in a Windows driver version.
    int64_t version;
  };
  // A driver number after the GL version wins, so the first row gives 22.3.6 and not 4.5. With no
  // such number the GL version itself is used, missing parts are zero and a fifth part is dropped.
  const Case cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6",
       (int64_t{22} << 48) | (int64_t{3} << 32) | (int64_t{6} << 16)},
      {"3.3.0 NVIDIA 535.104.05", (int64_t{535} << 48) | (int64_t{104} << 32) | (int64_t{5} << 16)},
      {"4.6", (int64_t{4} << 48) | (int64_t{6} << 32)},
      {"", 0},
      {"1.2.3.4.5", (int64_t{1} << 48) | (int64_t{2} << 32) | (int64_t{3} << 16) | 4},
  };
  for (const Case& c : cases) EXPECT_EQ(DriverVersionFromGlVersion(c.text), c.version) << c.text;
}

// A display lists a size once per pixel layout (24 and 32 bits are one format here) and may repeat
// it: the adapter offers each size and refresh rate once per format, in the display's order, then
// the common sizes that fit the desktop in its format (full screen scales the back buffer to the
// desktop); an unstated refresh rate is 60 Hz.
TEST(AdapterModes, TheDisplaysModesThenTheScaledSizesThatFitTheDesktop) {
  // The three 1280 x 800 entries at 60 Hz fold into one, while the 50 Hz one stays apart. The
  // 16-bit entry can only match R5G6B5, and the 8-bit entry appears in no expected list.
  const std::vector<DisplayModeInfo> display = {
      {1280, 800, 60, 32}, {1280, 800, 60, 24}, {1280, 720, 60, 32}, {1280, 800, 60, 32},
      {1280, 800, 50, 32}, {1024, 768, 60, 16}, {1024, 768, 0, 32},  {800, 600, 60, 8},
  };
  const D3DDISPLAYMODE desktop{1280, 800, 60, D3DFMT_X8R8G8B8};
  struct Case {
    D3DFORMAT format;
    std::vector<D3DDISPLAYMODE> expected;
  };
  const auto x8 = D3DFMT_X8R8G8B8;
  // The last four X8R8G8B8 rows are the scaled sizes. The desktop uses that format, so the 16-bit
  // formats get no such rows.
  const Case cases[] = {
      {x8,
       {{1280, 800, 60, x8},
        {1280, 720, 60, x8},
        {1280, 800, 50, x8},
        {1024, 768, 60, x8},
        {1024, 576, 60, x8},
        {1024, 600, 60, x8},
        {1152, 648, 60, x8},
        {1280, 768, 60, x8}}},
      {D3DFMT_R5G6B5, {{1024, 768, 60, D3DFMT_R5G6B5}}},
      {D3DFMT_X1R5G5B5, {}},
  };
  for (const Case& c : cases) {
    const std::vector<D3DDISPLAYMODE> modes = AdapterModesOf(display, desktop, c.format);
    // Stops the test on a length mismatch, because the loop below indexes both lists together.
    ASSERT_EQ(modes.size(), c.expected.size()) << c.format;
    for (size_t i = 0; i < modes.size(); ++i) {
      EXPECT_EQ(modes[i].Width, c.expected[i].Width) << c.format << " #" << i;
      EXPECT_EQ(modes[i].Height, c.expected[i].Height) << c.format << " #" << i;
      EXPECT_EQ(modes[i].RefreshRate, c.expected[i].RefreshRate) << c.format << " #" << i;
      EXPECT_EQ(modes[i].Format, c.format) << c.format << " #" << i;
    }
  }
  // A desktop smaller than the canvas gets no scaled size.
  EXPECT_TRUE(AdapterModesOf({}, {1000, 560, 60, x8}, x8).empty());
}

}  // namespace
