// Decoding of flexible vertex formats and vertex declarations into shader inputs.
#include "platform/d3d9/gl/vertex_layout.h"

namespace {

// Turns FVF bits or an element array into a VertexLayout of shader locations, types, offsets and
// streams. DecodeFvf walks the parts in their fixed memory order with a running offset, while
// DecodeDeclaration takes each offset from its element and maps the usage to a slot. Both start
// from an empty layout and record attributes through Add. A failed decode may leave the layout
// partly filled, so its contents count only after true.
void Add(VertexLayout* layout, VertexSlot slot, uint8_t type, uint32_t offset,
         uint16_t stream = 0) {
  layout->attributes.push_back(
      {static_cast<uint8_t>(slot), type, static_cast<uint16_t>(offset), stream});
  // Has reads this mask and Components reads the list, so the two must change together.
  layout->slotMask |= 1u << slot;
}

// Texture coordinate sizes by the two format bits of each set: 0 two floats, 1 three, 2 four, 3 one.
uint8_t TexCoordType(uint32_t bits) {
  switch (bits) {
    case 1: return D3DDECLTYPE_FLOAT3;
    case 2: return D3DDECLTYPE_FLOAT4;
    case 3: return D3DDECLTYPE_FLOAT1;
    default: return D3DDECLTYPE_FLOAT2;
  }
}

// The position part of an FVF; false for an unknown position kind.
bool DecodePosition(uint32_t fvf, VertexLayout* layout, uint32_t* offset) {
  const uint32_t position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZRHW) {
    layout->pretransformed = true;
    Add(layout, kSlotPosition, D3DDECLTYPE_FLOAT4, 0);
    *offset = 16;
    return true;
  }
  if (position == D3DFVF_XYZW) {
    Add(layout, kSlotPosition, D3DDECLTYPE_FLOAT4, 0);
    *offset = 16;
    return true;
  }
  // Without a position no attribute is added and the caller's offset stays 0.
  if (position == 0) return true;
  if ((position & 0x4000) != 0 || position < D3DFVF_XYZ) return false;
  Add(layout, kSlotPosition, D3DDECLTYPE_FLOAT3, 0);
  *offset = 12;
  // XYZB1..XYZB5: blend weights follow, the last one possibly the packed matrix indices.
  const uint32_t betas = position == D3DFVF_XYZ ? 0 : (position - D3DFVF_XYZRHW) / 2;
  if (betas == 0) return true;
  const bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
  // XYZB4 with LASTBETA_UBYTE4: betas is (12 - 4) / 2 = 4 and weights 3, so a FLOAT3 of weights
  // lies at 12, the indices at 24, and the next part begins at 28.
  const uint32_t weights = lastIsIndices ? betas - 1 : betas;
  if (weights > 0)
    Add(layout, kSlotBlendWeight, static_cast<uint8_t>(D3DDECLTYPE_FLOAT1 + weights - 1), *offset);
  *offset += weights * 4;
  if (lastIsIndices) {
    const uint8_t type =
        (fvf & D3DFVF_LASTBETA_UBYTE4) != 0 ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR;
    Add(layout, kSlotBlendIndices, type, *offset);
    *offset += 4;
  }
  return true;
}

// Gives -1 for a usage or index that has no shader input; DecodeDeclaration skips such an element
// instead of failing.
int SlotOfUsage(uint8_t usage, uint8_t index, bool* pretransformed) {
  switch (usage) {
    case D3DDECLUSAGE_POSITIONT: *pretransformed = true; return index == 0 ? kSlotPosition : -1;
    case D3DDECLUSAGE_POSITION: return index == 0 ? kSlotPosition : -1;
    case D3DDECLUSAGE_NORMAL: return index == 0 ? kSlotNormal : -1;
    case D3DDECLUSAGE_COLOR: return index == 0 ? kSlotDiffuse : index == 1 ? kSlotSpecular : -1;
    case D3DDECLUSAGE_TEXCOORD: return index < 8 ? kSlotTexCoord0 + index : -1;
    case D3DDECLUSAGE_TANGENT: return index == 0 ? kSlotTangent : -1;
    case D3DDECLUSAGE_BINORMAL: return index == 0 ? kSlotBinormal : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return index == 0 ? kSlotBlendWeight : -1;
    case D3DDECLUSAGE_BLENDINDICES: return index == 0 ? kSlotBlendIndices : -1;
    default: return -1;
  }
}

}  // namespace

uint32_t DeclTypeSize(uint8_t type) {
  // Indexed by D3DDECLTYPE value, so entries must keep that enumeration's order.
  // D3DDECLTYPE_UNUSED (17) falls just past the end and gives 0, which DecodeDeclaration rejects.
  static constexpr uint8_t kSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
  return type < sizeof(kSizes) ? kSizes[type] : 0;
}

uint32_t DeclTypeComponents(uint8_t type) {
  static constexpr uint8_t kComponents[] = {1, 2, 3, 4, 4, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4};
  return type < sizeof(kComponents) ? kComponents[type] : 0;
}

uint32_t VertexLayout::Components(VertexSlot slot) const {
  for (const VertexAttribute& attribute : attributes) {
    if (attribute.slot == slot) return DeclTypeComponents(attribute.type);
  }
  return 0;
}

bool DecodeFvf(uint32_t fvf, VertexLayout* layout) {
  *layout = VertexLayout{};
  // The top 16 bits hold two size bits for each of eight coordinate sets; those of sets past the
  // count are accepted but not read.
  constexpr uint32_t kKnown = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                              D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 |
                              D3DFVF_LASTBETA_D3DCOLOR | 0xFFFF0000u;
  if ((fvf & ~kKnown) != 0) return false;
  uint32_t offset = 0;
  if (!DecodePosition(fvf, layout, &offset)) return false;
  if ((fvf & D3DFVF_NORMAL) != 0) {
    Add(layout, kSlotNormal, D3DDECLTYPE_FLOAT3, offset);
    offset += 12;
  }
  if ((fvf & D3DFVF_PSIZE) != 0) offset += 4;  // point sizes are not drawn
  if ((fvf & D3DFVF_DIFFUSE) != 0) {
    Add(layout, kSlotDiffuse, D3DDECLTYPE_D3DCOLOR, offset);
    offset += 4;
  }
  if ((fvf & D3DFVF_SPECULAR) != 0) {
    Add(layout, kSlotSpecular, D3DDECLTYPE_D3DCOLOR, offset);
    offset += 4;
  }
  const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (sets > 8) return false;
  for (uint32_t i = 0; i < sets; ++i) {
    const uint8_t type = TexCoordType((fvf >> (16 + i * 2)) & 3u);
    Add(layout, static_cast<VertexSlot>(kSlotTexCoord0 + i), type, offset);
    offset += DeclTypeSize(type);
  }
  // XYZ with a normal and one two-float coordinate set gives 12 + 12 + 8 = 32.
  layout->stride = offset;
  return true;
}

bool DecodeDeclaration(const D3DVERTEXELEMENT9* elements, VertexLayout* layout) {
  *layout = VertexLayout{};
  if (elements == nullptr) return false;
  for (uint32_t i = 0; i < MAXD3DDECLLENGTH; ++i) {
    const D3DVERTEXELEMENT9& element = elements[i];
    // Tested before the type, because the end marker carries the unused type, whose size of 0
    // would fail the whole declaration.
    if (element.Stream == 0xFF) return true;
    const uint32_t size = DeclTypeSize(element.Type);
    if (size == 0) return false;
    // Elements may come in any order, so the stride is the furthest end seen: a FLOAT3 at 0 and a
    // colour at 24 give 28. Elements skipped below still count.
    if (element.Stream == 0) {
      const uint32_t end = element.Offset + size;
      if (end > layout->stride) layout->stride = end;
    }
    const int slot = SlotOfUsage(element.Usage, element.UsageIndex, &layout->pretransformed);
    // When two elements map to one slot, the first keeps it.
    if (slot < 0 || layout->Has(static_cast<VertexSlot>(slot))) continue;
    Add(layout, static_cast<VertexSlot>(slot), element.Type, element.Offset, element.Stream);
  }
  return false;
}

// An FVF of 0 decodes to an empty layout, so it gives 0 as well.
uint32_t FvfVertexSize(uint32_t fvf) {
  VertexLayout layout;
  return DecodeFvf(fvf, &layout) ? layout.stride : 0;
}
