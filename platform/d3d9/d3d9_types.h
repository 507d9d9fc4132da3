// The value types of the 3D device interface: result codes, surface formats, present parameters,
// capabilities, display modes, adapter identity and the state numbers the game sets.
#pragma once

#include <cstdint>

#include "platform/win32/error_text.h"
#include "platform/win32/guid.h"
#include "platform/win32/types.h"

using D3DCOLOR = uint32_t;

// Packs four characters with the first in the low byte, so a little-endian machine stores the code
// in reading order. 'D','X','T','1' is 0x44, 0x58, 0x54, 0x31 and gives 0x31545844.
constexpr uint32_t MAKEFOURCC(char a, char b, char c, char d) {
  // The step through uint8_t matters where char is signed: a character of 0x80 or above would
  // otherwise sign-extend and fill the upper bytes with ones.
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Result codes (facility 0x876).
inline constexpr HRESULT D3D_OK = S_OK;
// Bit 31 marks failure and the low 16 bits carry the code, here 0x818 or 2072. The literal does
// not fit a signed 32-bit value, hence the cast; the result is negative, which is what sign-based
// failure tests look for.
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818u);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = static_cast<HRESULT>(0x88760819u);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = static_cast<HRESULT>(0x8876081Au);
inline constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = static_cast<HRESULT>(0x8876081Bu);
inline constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = static_cast<HRESULT>(0x8876081Cu);
inline constexpr HRESULT D3DERR_TOOMANYOPERATIONS = static_cast<HRESULT>(0x8876081Du);
inline constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = static_cast<HRESULT>(0x8876081Eu);
inline constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = static_cast<HRESULT>(0x8876081Fu);
inline constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = static_cast<HRESULT>(0x88760821u);
inline constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = static_cast<HRESULT>(0x88760822u);
inline constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = static_cast<HRESULT>(0x88760826u);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = static_cast<HRESULT>(0x88760827u);
inline constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866u);
inline constexpr HRESULT D3DERR_MOREDATA = static_cast<HRESULT>(0x88760867u);
// A lost device cannot be reset yet, so the caller waits and asks again. D3DERR_DEVICENOTRESET
// below means the wait is over and a reset can be tried.
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
// Code 0x17C (380) lies far below its neighbours, as does 0x21C (540) for D3DERR_WASSTILLDRAWING,
// so a range test over 0x818 to 0x86D misses both.
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
inline constexpr HRESULT D3DERR_INVALIDDEVICE = static_cast<HRESULT>(0x8876086Bu);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_DRIVERINVALIDCALL = static_cast<HRESULT>(0x8876086Du);
inline constexpr HRESULT D3DERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);

inline constexpr uint32_t D3D_SDK_VERSION = 32;
inline constexpr uint32_t D3DADAPTER_DEFAULT = 0;

// Plain numbers and four-character codes share one 32-bit space. They cannot collide, because a
// code made of printable characters is far larger than 117. Channel names run from the most
// significant bit down, so D3DFMT_A8R8G8B8 lies in little-endian memory as B, G, R, A.
enum D3DFORMAT : uint32_t {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_R3G3B2 = 27,
  D3DFMT_A8 = 28,
  D3DFMT_A8R3G3B2 = 29,
  D3DFMT_X4R4G4B4 = 30,
  D3DFMT_A2B10G10R10 = 31,
  D3DFMT_A8B8G8R8 = 32,
  D3DFMT_X8B8G8R8 = 33,
  D3DFMT_G16R16 = 34,
  D3DFMT_A2R10G10B10 = 35,
  D3DFMT_A16B16G16R16 = 36,
  D3DFMT_A8P8 = 40,
  D3DFMT_P8 = 41,
  D3DFMT_L8 = 50,
  D3DFMT_A8L8 = 51,
  D3DFMT_A4L4 = 52,
  D3DFMT_V8U8 = 60,
  D3DFMT_L6V5U5 = 61,
  D3DFMT_X8L8V8U8 = 62,
  D3DFMT_Q8W8V8U8 = 63,
  D3DFMT_V16U16 = 64,
  D3DFMT_A2W10V10U10 = 67,
  D3DFMT_UYVY = MAKEFOURCC('U', 'Y', 'V', 'Y'),
  D3DFMT_R8G8_B8G8 = MAKEFOURCC('R', 'G', 'B', 'G'),
  D3DFMT_YUY2 = MAKEFOURCC('Y', 'U', 'Y', '2'),
  D3DFMT_G8R8_G8B8 = MAKEFOURCC('G', 'R', 'G', 'B'),
  // The DXT formats store blocks of 4x4 pixels, 8 bytes a block for DXT1 and 16 for the others, so
  // sizes come from block counts. A 256x256 DXT1 level is 64 * 64 * 8 = 32768 bytes. DXT2 and DXT4
  // differ from DXT3 and DXT5 only in holding colour already multiplied by alpha.
  D3DFMT_DXT1 = MAKEFOURCC('D', 'X', 'T', '1'),
  D3DFMT_DXT2 = MAKEFOURCC('D', 'X', 'T', '2'),
  D3DFMT_DXT3 = MAKEFOURCC('D', 'X', 'T', '3'),
  D3DFMT_DXT4 = MAKEFOURCC('D', 'X', 'T', '4'),
  D3DFMT_DXT5 = MAKEFOURCC('D', 'X', 'T', '5'),
  // Depth formats need to be tested by name and not by range: D3DFMT_L16 is 81, between D3DFMT_D16
  // at 80 and D3DFMT_D32F_LOCKABLE at 82, yet it is a luminance format.
  D3DFMT_D16_LOCKABLE = 70,
  D3DFMT_D32 = 71,
  D3DFMT_D15S1 = 73,
  D3DFMT_D24S8 = 75,
  D3DFMT_D24X8 = 77,
  D3DFMT_D24X4S4 = 79,
  D3DFMT_D16 = 80,
  D3DFMT_D32F_LOCKABLE = 82,
  D3DFMT_D24FS8 = 83,
  D3DFMT_L16 = 81,
  // Not a pixel layout: it fills the Format field when a vertex buffer is described. The two index
  // formats after it set the index size, 2 or 4 bytes.
  D3DFMT_VERTEXDATA = 100,
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
  D3DFMT_Q16W16V16U16 = 110,
  D3DFMT_MULTI2_ARGB8 = MAKEFOURCC('M', 'E', 'T', '1'),
  D3DFMT_R16F = 111,
  D3DFMT_G16R16F = 112,
  D3DFMT_A16B16G16R16F = 113,
  D3DFMT_R32F = 114,
  D3DFMT_G32R32F = 115,
  D3DFMT_A32B32G32R32F = 116,
  D3DFMT_CxV8U8 = 117,
};

enum D3DDEVTYPE : uint32_t {
  D3DDEVTYPE_HAL = 1,
  D3DDEVTYPE_REF = 2,
  D3DDEVTYPE_SW = 3,
  D3DDEVTYPE_NULLREF = 4,
};

// Higher sample counts are passed as the number itself, for instance 4 for four samples. The fixed
// underlying type lets the enum hold such a value through a cast although no enumerator names it.
enum D3DMULTISAMPLE_TYPE : uint32_t {
  D3DMULTISAMPLE_NONE = 0,
  D3DMULTISAMPLE_NONMASKABLE = 1,
};

// Numbering starts at 1, so a zero-filled D3DPRESENT_PARAMETERS has no valid swap effect until one
// is set.
enum D3DSWAPEFFECT : uint32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
};

inline constexpr uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x00000001;
inline constexpr uint32_t D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x00000002;
// Zero is the default, so a cleared PresentationInterval is valid. It cannot be found with a bit
// test against a capability mask, unlike the two values below, which are single bits.
inline constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
inline constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x00000001;
inline constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

// Creation flags are ORed together. Without this one the runtime may switch the x87 unit to single
// precision on the calling thread, which changes the results of double arithmetic elsewhere in the
// program.
inline constexpr uint32_t D3DCREATE_FPU_PRESERVE = 0x00000002;
inline constexpr uint32_t D3DCREATE_MULTITHREADED = 0x00000004;
inline constexpr uint32_t D3DCREATE_PUREDEVICE = 0x00000010;
// Exactly one of the software, hardware and mixed vertex processing bits is to be given;
// D3DCREATE_PUREDEVICE goes with the hardware one.
inline constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
inline constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
inline constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

// Clear flags combine with OR. Stencil and depth share a surface in formats such as D3DFMT_D24S8,
// but each has its own bit and is cleared only when that bit is given.
inline constexpr uint32_t D3DCLEAR_TARGET = 0x00000001;
inline constexpr uint32_t D3DCLEAR_ZBUFFER = 0x00000002;
inline constexpr uint32_t D3DCLEAR_STENCIL = 0x00000004;

inline constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
inline constexpr uint32_t D3DCAPS2_CANRENDERWINDOWED = 0x00080000;

// The high word 0xFFFE marks a vertex shader, then come major and minor in one byte each: (3, 0)
// gives 0xFFFE0300. With major above minor, versions of the same kind compare correctly with < and
// >=. The arguments are not masked, so a minor above 255 would run into the major byte.
constexpr uint32_t D3DVS_VERSION(uint32_t major, uint32_t minor) {
  return 0xFFFE0000u | (major << 8) | minor;
}
// Pixel versions carry 0xFFFF in the high word: (2, 0) gives 0xFFFF0200. This makes them larger
// than vertex versions with byte-sized parts, so the two kinds must not be compared with each
// other.
constexpr uint32_t D3DPS_VERSION(uint32_t major, uint32_t minor) {
  return 0xFFFF0000u | (major << 8) | minor;
}
// Works for both shader kinds because the mask drops the marker word: 0xFFFF0200 shifted by 8 is
// 0x00FFFF02, and masking leaves 2.
constexpr uint32_t D3DSHADER_VERSION_MAJOR(uint32_t version) { return (version >> 8) & 0xFF; }
constexpr uint32_t D3DSHADER_VERSION_MINOR(uint32_t version) { return version & 0xFF; }

// Field order is the binary layout the interface expects, so fields must not be moved or inserted.
// The window handle sits among 32-bit fields, which makes the size depend on the pointer width.
struct D3DPRESENT_PARAMETERS {
  // Zero for width or height in windowed mode asks for the size of the window's client area; full
  // screen needs a real display mode.
  uint32_t BackBufferWidth;
  uint32_t BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  uint32_t BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  uint32_t MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  // AutoDepthStencilFormat counts only when this is nonzero.
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  uint32_t Flags;
  // Must be 0 when Windowed is nonzero, since a window cannot choose the monitor's rate.
  uint32_t FullScreen_RefreshRateInHz;
  uint32_t PresentationInterval;
};

struct D3DDISPLAYMODE {
  uint32_t Width;
  uint32_t Height;
  uint32_t RefreshRate;
  D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER9 {
  // The three text arrays take 512 + 512 + 32 = 1056 bytes, a multiple of 8, so DriverVersion
  // follows them without padding.
  char Driver[512];
  char Description[512];
  char DeviceName[32];
  // Parts come out by shifting 48, 32, 16 and 0 bits and masking with 0xFFFF; 0x0001000200030004
  // reads as 1.2.3.4.
  int64_t DriverVersion;  // four 16-bit parts, most significant first
  uint32_t VendorId;
  uint32_t DeviceId;
  uint32_t SubSysId;
  uint32_t Revision;
  GUID DeviceIdentifier;
  uint32_t WHQLLevel;
};

struct D3DVSHADERCAPS2_0 {
  uint32_t Caps;
  int32_t DynamicFlowControlDepth;
  int32_t NumTemps;
  int32_t StaticFlowControlDepth;
};

// Begins with the same four fields as the vertex version and adds the instruction slot count at
// the end, so the two structs differ in size and are not interchangeable.
struct D3DPSHADERCAPS2_0 {
  uint32_t Caps;
  int32_t DynamicFlowControlDepth;
  int32_t NumTemps;
  int32_t StaticFlowControlDepth;
  int32_t NumInstructionSlots;
};

// Mixes bit masks, numeric limits and version codes. A zero-filled struct therefore reports no
// optional features and limits of zero. Members are laid out in the interface's order, and moving
// one shifts the fields after it.
struct D3DCAPS9 {
  D3DDEVTYPE DeviceType;
  uint32_t AdapterOrdinal;
  uint32_t Caps;
  uint32_t Caps2;
  uint32_t Caps3;
  uint32_t PresentationIntervals;
  uint32_t CursorCaps;
  uint32_t DevCaps;
  uint32_t PrimitiveMiscCaps;
  uint32_t RasterCaps;
  uint32_t ZCmpCaps;
  uint32_t SrcBlendCaps;
  uint32_t DestBlendCaps;
  uint32_t AlphaCmpCaps;
  uint32_t ShadeCaps;
  uint32_t TextureCaps;
  uint32_t TextureFilterCaps;
  uint32_t CubeTextureFilterCaps;
  uint32_t VolumeTextureFilterCaps;
  uint32_t TextureAddressCaps;
  uint32_t VolumeTextureAddressCaps;
  uint32_t LineCaps;
  uint32_t MaxTextureWidth;
  uint32_t MaxTextureHeight;
  uint32_t MaxVolumeExtent;
  uint32_t MaxTextureRepeat;
  uint32_t MaxTextureAspectRatio;
  uint32_t MaxAnisotropy;
  float MaxVertexW;
  float GuardBandLeft;
  float GuardBandTop;
  float GuardBandRight;
  float GuardBandBottom;
  float ExtentsAdjust;
  uint32_t StencilCaps;
  uint32_t FVFCaps;
  uint32_t TextureOpCaps;
  uint32_t MaxTextureBlendStages;
  uint32_t MaxSimultaneousTextures;
  uint32_t VertexProcessingCaps;
  uint32_t MaxActiveLights;
  uint32_t MaxUserClipPlanes;
  uint32_t MaxVertexBlendMatrices;
  uint32_t MaxVertexBlendMatrixIndex;
  float MaxPointSize;
  uint32_t MaxPrimitiveCount;
  uint32_t MaxVertexIndex;
  uint32_t MaxStreams;
  uint32_t MaxStreamStride;
  // Encoded as D3DVS_VERSION builds it, so a check reads VertexShaderVersion >= D3DVS_VERSION(2,
  // 0) and not a comparison with a plain 2. PixelShaderVersion pairs with D3DPS_VERSION in the
  // same way.
  uint32_t VertexShaderVersion;
  uint32_t MaxVertexShaderConst;
  uint32_t PixelShaderVersion;
  float PixelShader1xMaxValue;
  uint32_t DevCaps2;
  float MaxNpatchTessellationLevel;
  uint32_t Reserved5;
  uint32_t MasterAdapterOrdinal;
  uint32_t AdapterOrdinalInGroup;
  uint32_t NumberOfAdaptersInGroup;
  uint32_t DeclTypes;
  uint32_t NumSimultaneousRTs;
  uint32_t StretchRectFilterCaps;
  D3DVSHADERCAPS2_0 VS20Caps;
  D3DPSHADERCAPS2_0 PS20Caps;
  uint32_t VertexTextureFilterCaps;
  uint32_t MaxVShaderInstructionsExecuted;
  uint32_t MaxPShaderInstructionsExecuted;
  uint32_t MaxVertexShader30InstructionSlots;
  uint32_t MaxPixelShader30InstructionSlots;
};

// Render states, numbered as the interface numbers them.
enum D3DRENDERSTATETYPE : uint32_t {
  // The numbers have gaps and end at 209, so an array indexed directly by state needs 210 entries,
  // and a loop over it meets numbers that name no state here.
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_LASTPIXEL = 16,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_FOGCOLOR = 34,
  D3DRS_FOGTABLEMODE = 35,
  // State values travel as 32-bit integers, so this and other real-valued states, such as fog end,
  // density, point sizes and depth biases, take the bits of a float: 1.0f is passed as 0x3F800000.
  // A numeric conversion to 1 would give a tiny value.
  D3DRS_FOGSTART = 36,
  D3DRS_FOGEND = 37,
  D3DRS_FOGDENSITY = 38,
  D3DRS_RANGEFOGENABLE = 48,
  D3DRS_STENCILENABLE = 52,
  D3DRS_STENCILFAIL = 53,
  D3DRS_STENCILZFAIL = 54,
  D3DRS_STENCILPASS = 55,
  D3DRS_STENCILFUNC = 56,
  D3DRS_STENCILREF = 57,
  D3DRS_STENCILMASK = 58,
  D3DRS_STENCILWRITEMASK = 59,
  // Supplies the colour that D3DTA_TFACTOR reads in the texture stages and the alpha that
  // D3DTOP_BLENDFACTORALPHA blends by.
  D3DRS_TEXTUREFACTOR = 60,
  // Wrap states for coordinate sets 1 to 7 follow at 129 to 135, which explains the gap before
  // D3DRS_CLIPPING.
  D3DRS_WRAP0 = 128,
  D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_FOGVERTEXMODE = 140,
  D3DRS_COLORVERTEX = 141,
  D3DRS_LOCALVIEWER = 142,
  D3DRS_NORMALIZENORMALS = 143,
  D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_SPECULARMATERIALSOURCE = 146,
  D3DRS_AMBIENTMATERIALSOURCE = 147,
  D3DRS_EMISSIVEMATERIALSOURCE = 148,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_CLIPPLANEENABLE = 152,
  D3DRS_POINTSIZE = 154,
  D3DRS_POINTSIZE_MIN = 155,
  D3DRS_POINTSPRITEENABLE = 156,
  D3DRS_POINTSCALEENABLE = 157,
  D3DRS_POINTSCALE_A = 158,
  D3DRS_POINTSCALE_B = 159,
  D3DRS_POINTSCALE_C = 160,
  D3DRS_MULTISAMPLEANTIALIAS = 161,
  D3DRS_MULTISAMPLEMASK = 162,
  D3DRS_POINTSIZE_MAX = 166,
  D3DRS_COLORWRITEENABLE = 168,
  D3DRS_BLENDOP = 171,
  D3DRS_SCISSORTESTENABLE = 174,
  D3DRS_SLOPESCALEDEPTHBIAS = 175,
  // Write masks for render targets 1 to 3 are 189 + target, but target 0 uses 168, so it needs its
  // own case.
  D3DRS_COLORWRITEENABLE1 = 190,
  D3DRS_COLORWRITEENABLE2 = 191,
  D3DRS_COLORWRITEENABLE3 = 192,
  D3DRS_BLENDFACTOR = 193,
  D3DRS_DEPTHBIAS = 195,
  // The three alpha blend states after this one take effect only while it is on; otherwise alpha
  // uses the same factors and operation as colour.
  D3DRS_SEPARATEALPHABLENDENABLE = 206,
  D3DRS_SRCBLENDALPHA = 207,
  D3DRS_DESTBLENDALPHA = 208,
  D3DRS_BLENDOPALPHA = 209,
};

// Factors 1 to 14 match capability bit 1 << (value - 1), so D3DBLEND_SRCALPHA (5) is 0x10.
// D3DBLEND_INVBLENDFACTOR (15) breaks the pattern: it shares bit 0x2000 with D3DBLEND_BLENDFACTOR.
enum D3DBLEND : uint32_t {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
  D3DBLEND_BOTHSRCALPHA = 12,
  D3DBLEND_BOTHINVSRCALPHA = 13,
  D3DBLEND_BLENDFACTOR = 14,
  D3DBLEND_INVBLENDFACTOR = 15,
};

enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2 };
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DSHADEMODE : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 };
// Names the winding that is discarded, not the one that is drawn. The matching capability bits are
// 1 << (value + 3): D3DCULL_CW (2) is 0x20.
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// The incoming value is on the left: D3DCMP_LESS passes when the new depth is less than the stored
// one. Each function has capability bit 1 << (value - 1), so eight functions fill D3DPCMPCAPS_ALL,
// 0xFF.
enum D3DCMPFUNC : uint32_t {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};
// Subtract is source minus destination and the reversed form is destination minus source. Minimum
// and maximum compare the colours without applying the blend factors.
enum D3DBLENDOP : uint32_t {
  D3DBLENDOP_ADD = 1,
  D3DBLENDOP_SUBTRACT = 2,
  D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4,
  D3DBLENDOP_MAX = 5,
};

enum D3DSAMPLERSTATETYPE : uint32_t {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_ADDRESSW = 3,
  D3DSAMP_BORDERCOLOR = 4,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
  // Takes the bits of a float, like the real-valued render states.
  D3DSAMP_MIPMAPLODBIAS = 8,
  D3DSAMP_MAXMIPLEVEL = 9,
  D3DSAMP_MAXANISOTROPY = 10,
  D3DSAMP_SRGBTEXTURE = 11,
  D3DSAMP_ELEMENTINDEX = 12,
  D3DSAMP_DMAPOFFSET = 13,
};

// None is meaningful for the mip filter, where it turns mipmapping off. Capability bits follow
// 0x100 << (value - 1) for minification, with 0x10000 and 0x01000000 as the bases for mip and
// magnification: linear mip is 0x20000.
enum D3DTEXTUREFILTERTYPE : uint32_t {
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
  D3DTEXF_ANISOTROPIC = 3,
};

// Capability bit 1 << (value - 1) holds for these four modes only; the next bit, 0x10, is
// D3DPTADDRESSCAPS_INDEPENDENTUV and not a mode.
enum D3DTEXTUREADDRESS : uint32_t {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
};

// Stores two corners, not a position and a size. The second corner is exclusive, so {10, 20, 30,
// 50} covers 20 by 30 pixels.
struct D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
};

// The SAT forms stop at the ends of the range, while the plain ones wrap: in an 8-bit stencil 255
// stays 255 under INCRSAT and becomes 0 under INCR.
enum D3DSTENCILOP : uint32_t {
  D3DSTENCILOP_KEEP = 1,
  D3DSTENCILOP_ZERO = 2,
  D3DSTENCILOP_REPLACE = 3,
  D3DSTENCILOP_INCRSAT = 4,
  D3DSTENCILOP_DECRSAT = 5,
  D3DSTENCILOP_INVERT = 6,
  D3DSTENCILOP_INCR = 7,
  D3DSTENCILOP_DECR = 8,
};
enum D3DFOGMODE : uint32_t { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DMATERIALCOLORSOURCE : uint32_t {
  D3DMCS_MATERIAL = 0,
  D3DMCS_COLOR1 = 1,
  D3DMCS_COLOR2 = 2
};

// Texture stage states and the combiner's operations and arguments.
enum D3DTEXTURESTAGESTATETYPE : uint32_t {
  // Numbers are sparse and run up to 32, so a per-stage array indexed by state needs 33 entries.
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  // The four matrix entries, and the luminance scale and offset further down, are floats passed by
  // their bits.
  D3DTSS_BUMPENVMAT00 = 7,
  D3DTSS_BUMPENVMAT01 = 8,
  D3DTSS_BUMPENVMAT10 = 9,
  D3DTSS_BUMPENVMAT11 = 10,
  // The low 16 bits select the coordinate set; the high bits can ask for generated coordinates, so
  // the value is not always a plain index.
  D3DTSS_TEXCOORDINDEX = 11,
  D3DTSS_BUMPENVLSCALE = 22,
  D3DTSS_BUMPENVLOFFSET = 23,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
  D3DTSS_COLORARG0 = 26,
  D3DTSS_ALPHAARG0 = 27,
  D3DTSS_RESULTARG = 28,
  D3DTSS_CONSTANT = 32,
};

// Capability bit 1 << (value - 1) applies here too: D3DTOP_SUBTRACT (10) is 0x200. D3DTOP_DISABLE
// as the colour operation ends the chain, so later stages do not run.
enum D3DTEXTUREOP : uint32_t {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  // Adds and then subtracts 0.5, so inputs of 0.7 and 0.4 give 0.6 and a texel of 0.5 leaves the
  // other input unchanged.
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_ADDSIGNED2X = 9,
  D3DTOP_SUBTRACT = 10,
  D3DTOP_ADDSMOOTH = 11,
  D3DTOP_BLENDDIFFUSEALPHA = 12,
  D3DTOP_BLENDTEXTUREALPHA = 13,
  D3DTOP_BLENDFACTORALPHA = 14,
  D3DTOP_BLENDTEXTUREALPHAPM = 15,
  D3DTOP_BLENDCURRENTALPHA = 16,
};

// The low four bits are a source number, not flags, so compare after masking. D3DTA_DIFFUSE is 0
// and never shows in a bit test. Complement and alpha replicate are true flags above the mask:
// 0x12 is the texture colour inverted.
inline constexpr uint32_t D3DTA_SELECTMASK = 0x0000000F;
inline constexpr uint32_t D3DTA_DIFFUSE = 0x00000000;
inline constexpr uint32_t D3DTA_CURRENT = 0x00000001;
inline constexpr uint32_t D3DTA_TEXTURE = 0x00000002;
inline constexpr uint32_t D3DTA_TFACTOR = 0x00000003;
inline constexpr uint32_t D3DTA_SPECULAR = 0x00000004;
inline constexpr uint32_t D3DTA_TEMP = 0x00000005;
inline constexpr uint32_t D3DTA_CONSTANT = 0x00000006;
inline constexpr uint32_t D3DTA_COMPLEMENT = 0x00000010;
inline constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x00000020;

enum D3DTEXTURETRANSFORMFLAGS : uint32_t {
  D3DTTFF_DISABLE = 0,
  D3DTTFF_COUNT1 = 1,
  D3DTTFF_COUNT2 = 2,
  D3DTTFF_COUNT3 = 3,
  D3DTTFF_COUNT4 = 4,
  // A flag ORed onto one of the counts: 3 + 256 = 259 sends three coordinates and divides the
  // first two by the third. Remove it before comparing the count.
  D3DTTFF_PROJECTED = 256,
};

enum D3DTRANSFORMSTATETYPE : uint32_t {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  // Texture matrices are 16 + stage, for stages 0 to 7.
  D3DTS_TEXTURE0 = 16,
  D3DTS_TEXTURE1 = 17,
  D3DTS_TEXTURE2 = 18,
  D3DTS_TEXTURE3 = 19,
  D3DTS_TEXTURE4 = 20,
  D3DTS_TEXTURE5 = 21,
  D3DTS_TEXTURE6 = 22,
  D3DTS_TEXTURE7 = 23,
  D3DTS_WORLD = 256,
};
// Index 0 gives D3DTS_WORLD, and 255, the highest the interface numbers, gives 511. The index is
// not checked here.
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(uint32_t index) {
  return static_cast<D3DTRANSFORMSTATETYPE>(256 + index);
}

// Draw calls count primitives, not vertices. Two triangles need 6 vertices as a list (3 * n) but 4
// as a strip or fan (n + 2).
enum D3DPRIMITIVETYPE : uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits.
inline constexpr uint32_t D3DFVF_RESERVED0 = 0x001;
// Positions are codes within this mask, not independent bits: D3DFVF_XYZB1 (6) contains the bits
// of both D3DFVF_XYZ (2) and D3DFVF_XYZRHW (4). Mask first, then compare for equality.
inline constexpr uint32_t D3DFVF_POSITION_MASK = 0x400E;
inline constexpr uint32_t D3DFVF_XYZ = 0x002;
inline constexpr uint32_t D3DFVF_XYZRHW = 0x004;
inline constexpr uint32_t D3DFVF_XYZB1 = 0x006;
inline constexpr uint32_t D3DFVF_XYZB2 = 0x008;
inline constexpr uint32_t D3DFVF_XYZB3 = 0x00A;
inline constexpr uint32_t D3DFVF_XYZB4 = 0x00C;
inline constexpr uint32_t D3DFVF_XYZB5 = 0x00E;
inline constexpr uint32_t D3DFVF_XYZW = 0x4002;
inline constexpr uint32_t D3DFVF_NORMAL = 0x010;
inline constexpr uint32_t D3DFVF_PSIZE = 0x020;
inline constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
inline constexpr uint32_t D3DFVF_SPECULAR = 0x080;
// The number of coordinate sets is (fvf & mask) >> 8. For example 0x142 is position, diffuse and
// one set; with two-float coordinates a vertex takes 12 + 4 + 8 = 24 bytes.
inline constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
inline constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
inline constexpr uint32_t D3DFVF_TEX0 = 0x000;
inline constexpr uint32_t D3DFVF_TEX1 = 0x100;
inline constexpr uint32_t D3DFVF_TEX2 = 0x200;
inline constexpr uint32_t D3DFVF_TEX3 = 0x300;
inline constexpr uint32_t D3DFVF_TEX4 = 0x400;
inline constexpr uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
inline constexpr uint32_t D3DFVF_LASTBETA_D3DCOLOR = 0x8000;
// Two-bit codes for the floats in a coordinate set. Two floats is code 0, so a format that says
// nothing about sizes gets ordinary u, v pairs; the codes do not equal the counts.
inline constexpr uint32_t D3DFVF_TEXTUREFORMAT1 = 3;
inline constexpr uint32_t D3DFVF_TEXTUREFORMAT2 = 0;
inline constexpr uint32_t D3DFVF_TEXTUREFORMAT3 = 1;
inline constexpr uint32_t D3DFVF_TEXTUREFORMAT4 = 2;
// Each set owns two bits from bit 16 up, so set 1 with one float is 3 << 18 = 0xC0000. The index
// must stay within 0 to 7; set 7 uses bits 30 and 31, and a larger index shifts out of the word.
constexpr uint32_t D3DFVF_TEXCOORDSIZE1(uint32_t index) {
  return D3DFVF_TEXTUREFORMAT1 << (index * 2 + 16);
}
// The code is 0 wherever it is placed, so the index goes unused and is taken only to match the
// sibling functions.
constexpr uint32_t D3DFVF_TEXCOORDSIZE2(uint32_t) { return D3DFVF_TEXTUREFORMAT2; }
constexpr uint32_t D3DFVF_TEXCOORDSIZE3(uint32_t index) {
  return D3DFVF_TEXTUREFORMAT3 << (index * 2 + 16);
}
constexpr uint32_t D3DFVF_TEXCOORDSIZE4(uint32_t index) {
  return D3DFVF_TEXTUREFORMAT4 << (index * 2 + 16);
}

// Vertex declarations.
enum D3DDECLTYPE : uint8_t {
  // Names ending in N are normalised for the shader: a byte of 255 in UBYTE4N arrives as 1.0, but
  // in UBYTE4 as 255.0. D3DCOLOR is also scaled to 0..1 and its channels arrive in red, green,
  // blue, alpha order.
  D3DDECLTYPE_FLOAT1 = 0,
  D3DDECLTYPE_FLOAT2 = 1,
  D3DDECLTYPE_FLOAT3 = 2,
  D3DDECLTYPE_FLOAT4 = 3,
  D3DDECLTYPE_D3DCOLOR = 4,
  D3DDECLTYPE_UBYTE4 = 5,
  D3DDECLTYPE_SHORT2 = 6,
  D3DDECLTYPE_SHORT4 = 7,
  D3DDECLTYPE_UBYTE4N = 8,
  D3DDECLTYPE_SHORT2N = 9,
  D3DDECLTYPE_SHORT4N = 10,
  D3DDECLTYPE_USHORT2N = 11,
  D3DDECLTYPE_USHORT4N = 12,
  D3DDECLTYPE_UDEC3 = 13,
  D3DDECLTYPE_DEC3N = 14,
  D3DDECLTYPE_FLOAT16_2 = 15,
  D3DDECLTYPE_FLOAT16_4 = 16,
  D3DDECLTYPE_UNUSED = 17,
};
enum D3DDECLMETHOD : uint8_t { D3DDECLMETHOD_DEFAULT = 0 };
// Usage and UsageIndex together form the key that links an element to a shader input; COLOR with
// index 0 is diffuse and with index 1 specular. POSITIONT marks vertices already in screen space,
// which skip vertex processing.
enum D3DDECLUSAGE : uint8_t {
  D3DDECLUSAGE_POSITION = 0,
  D3DDECLUSAGE_BLENDWEIGHT = 1,
  D3DDECLUSAGE_BLENDINDICES = 2,
  D3DDECLUSAGE_NORMAL = 3,
  D3DDECLUSAGE_PSIZE = 4,
  D3DDECLUSAGE_TEXCOORD = 5,
  D3DDECLUSAGE_TANGENT = 6,
  D3DDECLUSAGE_BINORMAL = 7,
  D3DDECLUSAGE_TESSFACTOR = 8,
  D3DDECLUSAGE_POSITIONT = 9,
  D3DDECLUSAGE_COLOR = 10,
  D3DDECLUSAGE_FOG = 11,
  D3DDECLUSAGE_DEPTH = 12,
  D3DDECLUSAGE_SAMPLE = 13,
};
// Two 16-bit and four 8-bit fields make 8 bytes without padding. Offset counts bytes from the
// start of the vertex within its own stream. The enums above are one byte wide so that their
// values fit these fields.
struct D3DVERTEXELEMENT9 {
  uint16_t Stream;
  uint16_t Offset;
  uint8_t Type;
  uint8_t Method;
  uint8_t Usage;
  uint8_t UsageIndex;
};
// Closes an element array that carries no length: readers walk it until Stream is 0xFF, so an
// array without this entry is read past its end.
inline constexpr D3DVERTEXELEMENT9 D3DDECL_END() { return {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}; }
// The end marker is not counted, so a buffer for the longest declaration needs 65 entries.
inline constexpr uint32_t MAXD3DDECLLENGTH = 64;

// Resources: pools, usages, lock flags and their descriptions.
enum D3DPOOL : uint32_t {
  // Resources in the default pool must be released before a device reset and created again
  // afterwards; the managed and system memory pools survive it.
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
  D3DPOOL_SCRATCH = 3,
};

inline constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x00000001;
inline constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x00000002;
inline constexpr uint32_t D3DUSAGE_WRITEONLY = 0x00000008;
inline constexpr uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x00000010;
inline constexpr uint32_t D3DUSAGE_DONOTCLIP = 0x00000020;
inline constexpr uint32_t D3DUSAGE_POINTS = 0x00000040;
inline constexpr uint32_t D3DUSAGE_DYNAMIC = 0x00000200;
inline constexpr uint32_t D3DUSAGE_AUTOGENMIPMAP = 0x00000400;
// This and the next bit only ask a question in a format check; they are not usages for creating a
// resource.
inline constexpr uint32_t D3DUSAGE_QUERY_FILTER = 0x00020000;
inline constexpr uint32_t D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING = 0x00080000;

inline constexpr uint32_t D3DLOCK_READONLY = 0x00000010;
inline constexpr uint32_t D3DLOCK_NOSYSLOCK = 0x00000800;
// Promises not to touch data that earlier draws may still read, so the lock need not wait.
// D3DLOCK_DISCARD instead gives up the old contents, which means the caller must write afresh
// whatever it will draw. Both are meant for dynamic resources.
inline constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x00001000;
inline constexpr uint32_t D3DLOCK_DISCARD = 0x00002000;
inline constexpr uint32_t D3DLOCK_DONOTWAIT = 0x00004000;
inline constexpr uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x00008000;

enum D3DRESOURCETYPE : uint32_t {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_VOLUME = 2,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VOLUMETEXTURE = 4,
  D3DRTYPE_CUBETEXTURE = 5,
  D3DRTYPE_VERTEXBUFFER = 6,
  D3DRTYPE_INDEXBUFFER = 7,
};

enum D3DBACKBUFFER_TYPE : uint32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

// Pitch is the byte distance between rows and may exceed width times pixel size, so step by it:
// row y begins at pBits + y * Pitch. For DXT formats it spans a row of blocks, that is four pixel
// rows.
struct D3DLOCKED_RECT {
  int32_t Pitch;
  void* pBits;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  uint32_t Usage;
  D3DPOOL Pool;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  uint32_t MultiSampleQuality;
  uint32_t Width;
  uint32_t Height;
};

struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  uint32_t Usage;
  D3DPOOL Pool;
  uint32_t Size;
  // Zero when the buffer was created without a flexible vertex format and its layout comes from a
  // declaration.
  uint32_t FVF;
};

struct D3DINDEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  uint32_t Usage;
  D3DPOOL Pool;
  // In bytes, so the index count depends on Format: 600 bytes hold 300 indices of 16 bits or 150
  // of 32 bits.
  uint32_t Size;
};

// Lights and material.
struct D3DCOLORVALUE {
  float r, g, b, a;
};

enum D3DLIGHTTYPE : uint32_t {
  D3DLIGHT_POINT = 1,
  D3DLIGHT_SPOT = 2,
  D3DLIGHT_DIRECTIONAL = 3,
};

// Capability bits the layer reports.
inline constexpr uint32_t D3DCAPS2_FULLSCREENGAMMA = 0x00020000;
// Each bit has meaning only in its own D3DCAPS9 field, which the name prefix tells. The value
// 0x00020000, for one, appears below for separate alpha blending, anisotropy and linear mip
// filtering. They are plain integers, so the compiler accepts a test against the wrong field.
inline constexpr uint32_t D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
inline constexpr uint32_t D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x00000020;
inline constexpr uint32_t D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x00000010;
inline constexpr uint32_t D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x00000040;
inline constexpr uint32_t D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x00000200;
inline constexpr uint32_t D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x00000400;
inline constexpr uint32_t D3DDEVCAPS_CANRENDERAFTERFLIP = 0x00000800;
inline constexpr uint32_t D3DDEVCAPS_DRAWPRIMITIVES2EX = 0x00008000;
inline constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x00080000;
inline constexpr uint32_t D3DPMISCCAPS_MASKZ = 0x00000002;
inline constexpr uint32_t D3DPMISCCAPS_CULLNONE = 0x00000010;
inline constexpr uint32_t D3DPMISCCAPS_CULLCW = 0x00000020;
inline constexpr uint32_t D3DPMISCCAPS_CULLCCW = 0x00000040;
inline constexpr uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x00000080;
inline constexpr uint32_t D3DPMISCCAPS_CLIPTLVERTS = 0x00000200;
inline constexpr uint32_t D3DPMISCCAPS_BLENDOP = 0x00000800;
inline constexpr uint32_t D3DPMISCCAPS_SEPARATEALPHABLEND = 0x00020000;
inline constexpr uint32_t D3DPRASTERCAPS_DITHER = 0x00000001;
inline constexpr uint32_t D3DPRASTERCAPS_ZTEST = 0x00000010;
inline constexpr uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x00000080;
inline constexpr uint32_t D3DPRASTERCAPS_FOGTABLE = 0x00000100;
inline constexpr uint32_t D3DPRASTERCAPS_MIPMAPLODBIAS = 0x00002000;
inline constexpr uint32_t D3DPRASTERCAPS_FOGRANGE = 0x00010000;
inline constexpr uint32_t D3DPRASTERCAPS_ANISOTROPY = 0x00020000;
inline constexpr uint32_t D3DPRASTERCAPS_ZFOG = 0x00200000;
inline constexpr uint32_t D3DPRASTERCAPS_SCISSORTEST = 0x01000000;
inline constexpr uint32_t D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS = 0x02000000;
inline constexpr uint32_t D3DPRASTERCAPS_DEPTHBIAS = 0x04000000;
inline constexpr uint32_t D3DPCMPCAPS_ALL = 0x000000FF;
// Fourteen bits for fifteen factors, as the two constant blend factors share the top one.
inline constexpr uint32_t D3DPBLENDCAPS_ALL = 0x00003FFF;
inline constexpr uint32_t D3DPSHADECAPS_COLORGOURAUDRGB = 0x00000008;
inline constexpr uint32_t D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x00000200;
inline constexpr uint32_t D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x00004000;
inline constexpr uint32_t D3DPSHADECAPS_FOGGOURAUD = 0x00080000;
inline constexpr uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x00000001;
// Set alone, it demands power-of-two sizes. Together with D3DPTEXTURECAPS_NONPOW2CONDITIONAL it
// allows other sizes under restrictions, such as clamped addressing and no mipmaps, so the two
// bits must be read as a pair.
inline constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x00000002;
inline constexpr uint32_t D3DPTEXTURECAPS_ALPHA = 0x00000004;
inline constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;
inline constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;
inline constexpr uint32_t D3DPTEXTURECAPS_PROJECTED = 0x00000400;
inline constexpr uint32_t D3DPTEXTURECAPS_MIPMAP = 0x00004000;
inline constexpr uint32_t D3DPTFILTERCAPS_MINFPOINT = 0x00000100;
inline constexpr uint32_t D3DPTFILTERCAPS_MINFLINEAR = 0x00000200;
inline constexpr uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 0x00000400;
inline constexpr uint32_t D3DPTFILTERCAPS_MIPFPOINT = 0x00010000;
inline constexpr uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 0x00020000;
inline constexpr uint32_t D3DPTFILTERCAPS_MAGFPOINT = 0x01000000;
inline constexpr uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 0x02000000;
inline constexpr uint32_t D3DPTFILTERCAPS_MAGFANISOTROPIC = 0x04000000;
inline constexpr uint32_t D3DPTADDRESSCAPS_WRAP = 0x00000001;
inline constexpr uint32_t D3DPTADDRESSCAPS_MIRROR = 0x00000002;
inline constexpr uint32_t D3DPTADDRESSCAPS_CLAMP = 0x00000004;
inline constexpr uint32_t D3DPTADDRESSCAPS_BORDER = 0x00000008;
inline constexpr uint32_t D3DPTADDRESSCAPS_INDEPENDENTUV = 0x00000010;
inline constexpr uint32_t D3DSTENCILCAPS_ALL = 0x000000FF;
// The list skips bits for operations the enum does have: 0x100 for ADDSIGNED2X, 0x400 for
// ADDSMOOTH and 0x4000 for BLENDTEXTUREALPHAPM.
inline constexpr uint32_t D3DTEXOPCAPS_DISABLE = 0x00000001;
inline constexpr uint32_t D3DTEXOPCAPS_SELECTARG1 = 0x00000002;
inline constexpr uint32_t D3DTEXOPCAPS_SELECTARG2 = 0x00000004;
inline constexpr uint32_t D3DTEXOPCAPS_MODULATE = 0x00000008;
inline constexpr uint32_t D3DTEXOPCAPS_MODULATE2X = 0x00000010;
inline constexpr uint32_t D3DTEXOPCAPS_MODULATE4X = 0x00000020;
inline constexpr uint32_t D3DTEXOPCAPS_ADD = 0x00000040;
inline constexpr uint32_t D3DTEXOPCAPS_ADDSIGNED = 0x00000080;
inline constexpr uint32_t D3DTEXOPCAPS_SUBTRACT = 0x00000200;
inline constexpr uint32_t D3DTEXOPCAPS_BLENDDIFFUSEALPHA = 0x00000800;
inline constexpr uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHA = 0x00001000;
inline constexpr uint32_t D3DTEXOPCAPS_BLENDFACTORALPHA = 0x00002000;
inline constexpr uint32_t D3DTEXOPCAPS_BLENDCURRENTALPHA = 0x00008000;
inline constexpr uint32_t D3DVTXPCAPS_MATERIALSOURCE7 = 0x00000002;
inline constexpr uint32_t D3DVTXPCAPS_DIRECTIONALLIGHTS = 0x00000008;
inline constexpr uint32_t D3DVTXPCAPS_POSITIONALLIGHTS = 0x00000010;
inline constexpr uint32_t D3DVTXPCAPS_LOCALVIEWER = 0x00000020;
// A mask over a number, not a flag: the low 16 bits of FVFCaps hold how many coordinate sets a
// vertex may carry.
inline constexpr uint32_t D3DFVFCAPS_TEXCOORDCOUNTMASK = 0x0000FFFF;
// Equals 0x100 + 0x200 + 0x01000000 + 0x02000000; mip bits are left out because a stretch copies
// between single surfaces.
inline constexpr uint32_t D3DPTFILTERCAPS_STRETCH = 0x03000300;  // point and linear, min and mag
