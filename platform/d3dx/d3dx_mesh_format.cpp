// Vertex layouts: the size of an FVF and of a declaration, and the conversions between the two.
#include <algorithm>
#include <cstring>

#include "platform/d3dx/d3dx_mesh.h"

namespace {

// Translates vertex layouts between FVF codes and element declarations, and measures both.
// D3DXDeclaratorFromFVF alone fixes the order and offsets of the elements: the size of an FVF is
// measured on the declaration it builds, and D3DXFVFFromDeclarator checks its guess by building it
// again. Declarations are walked up to the terminator or MAXD3DDECLLENGTH elements, whichever
// comes first.
bool IsEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF; }

// Floats per texture coordinate set, from the two format bits of set i.
uint32_t TexCoordFloats(uint32_t fvf, uint32_t set) {
  // Each set has two bits, starting at bit 16, so set 3 uses bits 22 and 23. A code with no format
  // bits falls to the default of two floats.
  switch ((fvf >> (16 + set * 2)) & 3) {
    case D3DFVF_TEXTUREFORMAT1: return 1;
    case D3DFVF_TEXTUREFORMAT3: return 3;
    case D3DFVF_TEXTUREFORMAT4: return 4;
    default: return 2;
  }
}

uint8_t FloatType(uint32_t floats) {
  // Relies on FLOAT1 to FLOAT4 being consecutive: 3 floats give FLOAT1 + 2, which is FLOAT3. The
  // argument must be 1 to 4.
  return static_cast<uint8_t>(D3DDECLTYPE_FLOAT1 + (floats - 1));
}

}  // namespace

uint32_t D3DXGetDeclTypeSize(uint32_t type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2: return 4;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4: return 8;
    default: return 0;
  }
}

uint32_t D3DXGetDeclLength(const D3DVERTEXELEMENT9* declaration) {
  if (!declaration) return 0;
  uint32_t n = 0;
  while (n < MAXD3DDECLLENGTH && !IsEnd(declaration[n])) ++n;
  return n;
}

uint32_t D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, uint32_t stream) {
  uint32_t size = 0;
  const uint32_t n = D3DXGetDeclLength(declaration);
  for (uint32_t i = 0; i < n; ++i) {
    const D3DVERTEXELEMENT9& e = declaration[i];
    if (e.Stream != stream) continue;
    // The size is the furthest end of the stream's elements, so their order does not matter and
    // gaps count: a FLOAT3 at 0 and a D3DCOLOR at 16 give 20.
    const uint32_t end = e.Offset + D3DXGetDeclTypeSize(e.Type);
    if (end > size) size = end;
  }
  return size;
}

HRESULT D3DXDeclaratorFromFVF(uint32_t fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) {
  if (!declaration) return D3DERR_INVALIDCALL;
  const uint32_t position = fvf & D3DFVF_POSITION_MASK;
  // The whole upper half is accepted because it holds the format bits of eight texture sets; bits
  // of sets beyond the count are ignored.
  const uint32_t known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                         D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | 0xFFFF0000u;
  if ((fvf & ~known) != 0) return D3DERR_INVALIDCALL;
  // The position mask also covers the blend weight forms, which are refused here. Zero passes and
  // gives a layout without a position.
  if (position != 0 && position != D3DFVF_XYZ && position != D3DFVF_XYZRHW &&
      position != D3DFVF_XYZW)
    return D3DERR_INVALIDCALL;
  const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (sets > 8) return D3DERR_INVALIDCALL;

  uint32_t n = 0;
  uint16_t offset = 0;
  // Each call places its element at the running offset, so the order of the calls below is the
  // byte order of the vertex. XYZ, NORMAL and one two-float texture set land at 0, 12 and 24, 32
  // bytes in all.
  auto add = [&](uint8_t type, uint8_t usage, uint8_t index) {
    declaration[n++] = {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
    offset = static_cast<uint16_t>(offset + D3DXGetDeclTypeSize(type));
  };
  if (position == D3DFVF_XYZ) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
  if (position == D3DFVF_XYZW) add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
  if (position == D3DFVF_XYZRHW) add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
  if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
  if (fvf & D3DFVF_PSIZE) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
  if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
  if (fvf & D3DFVF_SPECULAR) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
  for (uint32_t set = 0; set < sets; ++set)
    add(FloatType(TexCoordFloats(fvf, set)), D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(set));
  declaration[n] = D3DDECL_END();
  return D3D_OK;
}

uint32_t D3DXGetFVFVertexSize(uint32_t fvf) {
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (D3DXDeclaratorFromFVF(fvf, declaration) != D3D_OK) return 0;
  return D3DXGetDeclVertexSize(declaration, 0);
}

HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* declaration, uint32_t* fvf) {
  if (!declaration || !fvf) return D3DERR_INVALIDCALL;
  // Guess the FVF from the usages, then accept it only when it lays the bytes out identically.
  uint32_t guess = 0;
  uint32_t sets = 0;
  // Two floats stand in for a set the declaration skips; the length check below then refuses the
  // guess, since the rebuilt layout has that set.
  uint32_t setFloats[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  const uint32_t n = D3DXGetDeclLength(declaration);
  for (uint32_t i = 0; i < n; ++i) {
    const D3DVERTEXELEMENT9& e = declaration[i];
    // The mapping is loose on purpose of the final comparison: a position of some other type is
    // guessed as XYZ here and refused there.
    if (e.Usage == D3DDECLUSAGE_POSITION)
      guess |= e.Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_XYZW : D3DFVF_XYZ;
    else if (e.Usage == D3DDECLUSAGE_POSITIONT)
      guess |= D3DFVF_XYZRHW;
    else if (e.Usage == D3DDECLUSAGE_NORMAL)
      guess |= D3DFVF_NORMAL;
    else if (e.Usage == D3DDECLUSAGE_PSIZE)
      guess |= D3DFVF_PSIZE;
    else if (e.Usage == D3DDECLUSAGE_COLOR)
      guess |= e.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR;
    else if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex < 8 && e.Type <= D3DDECLTYPE_FLOAT4) {
      sets = std::max(sets, e.UsageIndex + 1u);
      // FLOAT1 is type 0, so the type plus one is the number of floats.
      setFloats[e.UsageIndex] = static_cast<uint32_t>(e.Type) + 1u;
    } else {
      return D3DERR_INVALIDCALL;
    }
  }
  guess |= sets << D3DFVF_TEXCOUNT_SHIFT;
  for (uint32_t set = 0; set < sets; ++set) {
    const uint32_t f = setFloats[set];
    const uint32_t format = f == 1   ? D3DFVF_TEXTUREFORMAT1
                            : f == 3 ? D3DFVF_TEXTUREFORMAT3
                            : f == 4 ? D3DFVF_TEXTUREFORMAT4
                                     : D3DFVF_TEXTUREFORMAT2;
    guess |= format << (16 + set * 2);
  }
  D3DVERTEXELEMENT9 expected[MAX_FVF_DECL_SIZE];
  if (D3DXDeclaratorFromFVF(guess, expected) != D3D_OK) return D3DERR_INVALIDCALL;
  // Repeated elements set the same bit twice, so two NORMAL elements rebuild as one and fail here.
  // Equal lengths also keep the loop below inside the filled part of expected.
  if (D3DXGetDeclLength(expected) != n) return D3DERR_INVALIDCALL;
  for (uint32_t i = 0; i < n; ++i) {
    const D3DVERTEXELEMENT9& a = declaration[i];
    const D3DVERTEXELEMENT9& b = expected[i];
    if (a.Stream != b.Stream || a.Offset != b.Offset || a.Type != b.Type || a.Usage != b.Usage ||
        a.UsageIndex != b.UsageIndex)
      return D3DERR_INVALIDCALL;
  }
  *fvf = guess;
  return D3D_OK;
}
