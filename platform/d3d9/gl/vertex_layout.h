// Vertex formats decoded generally: a flexible vertex format or a declaration becomes a list of
// attributes at fixed shader locations, with their types, offsets and the vertex size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

// The shader input location of each kind of vertex element; generated and effect programs alike
// read their inputs from these.
enum VertexSlot : uint8_t {
  kSlotPosition = 0,  // vec4: xyz1 for untransformed, (x, y, z, rhw) for pre-transformed vertices
  kSlotNormal = 1,
  kSlotDiffuse = 2,  // colours arrive as RGBA 0..1
  kSlotSpecular = 3,
  kSlotTexCoord0 = 4,  // texture coordinate sets 0..7 at 4..11
  kSlotTangent = 12,
  kSlotBinormal = 13,
  kSlotBlendWeight = 14,
  kSlotBlendIndices = 15,
  kSlotCount = 16,
};

struct VertexAttribute {
  uint8_t slot = 0;
  uint8_t type = D3DDECLTYPE_FLOAT3;  // D3DDECLTYPE
  uint16_t offset = 0;
  uint16_t stream = 0;
  bool operator==(const VertexAttribute&) const = default;
};

struct VertexLayout {
  bool pretransformed = false;
  uint32_t stride = 0;    // the FVF's vertex size; for a declaration, stream 0's end of elements
  uint32_t slotMask = 0;  // bit per VertexSlot present
  std::vector<VertexAttribute> attributes;

  bool operator==(const VertexLayout&) const = default;
  bool Has(VertexSlot slot) const { return (slotMask >> slot) & 1u; }
  // Components of the attribute in the slot (0 when absent).
  uint32_t Components(VertexSlot slot) const;
};

// Bytes of one element of a declaration type; 0 for an unknown type.
uint32_t DeclTypeSize(uint8_t type);
// Components of a declaration type (colours count 4).
uint32_t DeclTypeComponents(uint8_t type);

// False for bits the device does not know or a texture coordinate count above 8.
bool DecodeFvf(uint32_t fvf, VertexLayout* layout);
// Reads elements up to the end marker (at most MAXD3DDECLLENGTH); false for an unknown type or no end.
bool DecodeDeclaration(const D3DVERTEXELEMENT9* elements, VertexLayout* layout);
// The vertex size of an FVF, 0 when it does not decode.
uint32_t FvfVertexSize(uint32_t fvf);
