// Binding a subset's material: lookup, device pruning, callbacks, textures, vertex data, mirror
// sums and the see-through box.
#include "scene/field/bind_subset_material.h"

#include <algorithm>

#include "media/device/d3d_texture.h"
#include "media/device/device_helpers.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "scene/field/draw_field_material.h"
#include "scene/field/mesh_utilities.h"
#include "scene/field/see_through_fade.h"
#include "scene/field/subset_vertex_format.h"
#include "scene/field/texture_animation_frames.h"

namespace {

// Turns the extension entry found for one mesh subset into the record that the draw passes work
// from. `BindSubsetMaterial` copies the entry, prunes its flags by what the device supports and
// lets `ChooseCallbacks` pick the drawing functions; textures, vertex layout and vertex edits
// follow. The record's flags steer all these later steps, so pruning has to come before them.
// Feature bits and mirror sums concern the whole model and gather in the load context from call to
// call.
constexpr uint32_t kPixelShaderFeatures =
    MEF_REFLECT | MEF_NORMALMAP | MEF_WATER_UNDER | 0x10000000 | 0x20000000;
constexpr uint32_t kVertexShaderFeatures = MEF_REFLECT | MEF_NORMALMAP | MEF_WATER_UNDER;
constexpr uint32_t kStencilFeatures = MEF_POKET | MEF_CLIP;
constexpr uint32_t kMirrorFeatures = MEF_REFLECT | MEF_WATER_UNDER;

// The texture list may be shorter than the subset count; an index past its end reads as no
// texture.
D3DTexture* SubsetTexture(const D3DObjMeshContainer* c, uint32_t i) {
  return i < c->textures.size() ? c->textures[i] : nullptr;
}

// By the subset's material name, then by its texture's file name.
const SMaterialExtendEntry& FindEntry(const SModelLoadContext* context,
                                      const D3DObjMeshContainer* c, uint32_t i) {
  // Returned by reference, so it has to outlive the call; being const, it can be shared by all
  // subsets that have no entry.
  static const SMaterialExtendEntry kDefault;
  const CXFileExtend* extension = context != nullptr ? context->extension : nullptr;
  if (extension == nullptr) return kDefault;
  const SMaterialExtendEntry* entry = nullptr;
  if (i < c->materialNames.size() && !c->materialNames[i].empty())
    entry = FindMaterialExtend(extension, MEK_MATERIAL, c->materialNames[i].c_str());
  const D3DTexture* texture = SubsetTexture(c, i);
  if (entry == nullptr && texture != nullptr) {
    // Entries are matched on the bare file name, whatever directory the texture came from.
    const std::string file(platform::LastComponent(texture->path));
    entry = FindMaterialExtend(extension, MEK_TEXTURE, file.c_str());
  }
  return entry != nullptr ? *entry : kDefault;
}

// A device that lacks only vertex shader 2.0 loses reflection, normal mapping and the under-water
// image but keeps the two high bits. Later steps see just the remaining flags, so a pruned feature
// loads no texture and grows no vertex data.
uint32_t PruneForDevice(uint32_t flags) {
  if (!UsablePixelShader20()) flags &= ~kPixelShaderFeatures;
  if (!UsableVertexShader20()) flags &= ~kVertexShaderFeatures;
  if (!DepthFormatHasStencil()) flags &= ~kStencilFeatures;
  return flags;
}

// A subset without a material of its own counts as opaque.
float MaterialAlpha(const D3DObjMeshContainer* c, uint32_t i) {
  return i < c->materials.size() ? c->materials[i].MatD3D.Diffuse.a : 1.0f;
}

// The callbacks of the first flag that has them, and the features the context collects.
void ChooseCallbacks(D3DObjMeshContainer* c, SSubsetDraw* record, SModelLoadContext* context) {
  SFieldMaterialExtend& e = *record->material;
  uint32_t& features = context->features;
  record->draw = DrawFieldMaterial;
  // The order of these tests is a priority: a subset with both `MEF_TRANS` and `MEF_CLIP` is set
  // up for fading only, and its clip bit does not reach the context's features.
  if ((record->flags & MEF_TRANS) != 0) {
    features |= MEF_TRANS;
    record->update = UpdateFade;
    record->draw = DrawFadingMaterial;
    e.opaqueAlpha = MaterialAlpha(c, record->index);
  } else if ((record->flags & MEF_POKET) != 0) {
    features |= MEF_POKET;
    record->blend = MDLBLEND_COPY;
  } else if ((record->flags & MEF_CLIP) != 0) {
    features |= MEF_CLIP;
    record->blend = MDLBLEND_COPY;
    record->draw = DrawSubsetPlain;
  } else if ((record->flags & MEF_WATER) != 0) {
    features |= MEF_WATER;
    // The under-water feature is collected only for water that is normal mapped as well, the one
    // kind of draw that samples that image.
    if ((record->flags & (MEF_WATER_UNDER | MEF_NORMALMAP)) == (MEF_WATER_UNDER | MEF_NORMALMAP))
      features |= MEF_WATER_UNDER;
  }
  // These bits add up whichever branch was taken, so a fading subset that also reflects still
  // reports the reflection.
  features |= record->flags & (MEF_REFLECT | MEF_MULTI | MEF_BUMP | MEF_NORMALMAP);
}

void LoadTexture(const std::string& path, D3DTexture** slot) {
  if (FAILED(D3D_LoadTexture(path.c_str(), slot, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                             D3DPOOL_MANAGED, 0)))
    *slot = nullptr;
}

void LoadSecondLayer(D3DObjMeshContainer* c, uint32_t i, const SFieldMaterialExtend& e) {
  // A slot that is already filled stays as it is, so its reference is not overwritten and lost.
  if (i >= c->secondTextures.size() || c->secondTextures[i] != nullptr) return;
  LoadTexture(SubsetSiblingPath(c, SubsetTexture(c, i), e.multiTexture), &c->secondTextures[i]);
}

// The face normal and centre of a reflecting subset join the context's sums.
void AddToMirrorSums(D3DObjMeshContainer* c, const SSubsetDraw& record,
                     SModelLoadContext* context) {
  ID3DXMesh* mesh = c->MeshData.pMesh;
  D3DXVECTOR3 normal, low, high;
  // Both results are computed before any sum is touched, so a subset that fails adds nothing
  // rather than half of its share.
  if (FAILED(SubsetFirstFaceNormal(mesh, record.index, &normal)) ||
      FAILED(ComputeIndexedBox(mesh, record.vertices, &low, &high)))
    return;
  context->normalSum += normal;
  // Here x and z are running sums while y keeps an extreme. Centres at x 2 and 6 add 8 to both
  // points and raise `reflectCount` by 2, so x and z become a position only after division by the
  // count.
  for (D3DXVECTOR3* sum : {&context->top, &context->bottom}) {
    sum->x += record.centre.x;
    sum->z += record.centre.z;
  }
  context->top.y = std::max(context->top.y, high.y);
  context->bottom.y = std::min(context->bottom.y, low.y);
  ++context->reflectCount;
}

// The see-through test needs the subset's box; without it the subset is drawn as it is.
void StoreSeeThroughBox(D3DObjMeshContainer* c, SSubsetDraw* record) {
  SFieldMaterialExtend& e = *record->material;
  D3DXVECTOR3 low, high;
  if (FAILED(ComputeIndexedBox(c->MeshData.pMesh, record->vertices, &low, &high)) ||
      low.x > high.x) {
    // Takes back what `ChooseCallbacks` set up for fading; the feature bit already given to the
    // context stays.
    record->flags &= ~MEF_TRANS;
    record->update = nullptr;
    record->draw = DrawFieldMaterial;
    return;
  }
  e.transKind = 2;
  std::copy(&low.x, &low.x + 3, e.transBoxMin);
  std::copy(&high.x, &high.x + 3, e.transBoxMax);
}

}  // namespace

std::string SubsetSiblingPath(const D3DObjMeshContainer* container, const D3DTexture* texture,
                              const std::string& file) {
  const std::string& beside = texture != nullptr ? texture->path : container->sourcePath;
  return MakeSiblingPath(beside.c_str(), file.c_str());
}

HRESULT BindSubsetMaterial(CModel*, D3DObjMeshContainer* c, SSubsetDraw* record,
                           SModelLoadContext* context) {
  if (record->material != nullptr || record->draw != nullptr || c->NumMaterials == 0) return 0;
  const uint32_t i = record->index;
  const SMaterialExtendEntry& entry = FindEntry(context, c, i);
  record->material = std::make_unique<SFieldMaterialExtend>();
  SFieldMaterialExtend& e = *record->material;
  // Assigns the common part only, so the record gets its own copy and the shared entry is never
  // modified through it.
  static_cast<SCommonMaterialExtend&>(e) = entry;
  // One empty slot for each frame the entry names, filled further down once the subset's texture
  // gives the directory.
  e.animeFrames.assign(entry.animeFrames.size(), nullptr);
  record->blend = entry.blend;
  record->layer = entry.layer;
  record->flags = PruneForDevice(entry.flags);
  // Without a context the features land in a throwaway one, which spares `ChooseCallbacks` a null
  // test.
  SModelLoadContext scratch;
  ChooseCallbacks(c, record, context != nullptr ? context : &scratch);
  if ((record->flags & MEF_MULTI) != 0) LoadSecondLayer(c, i, e);
  if (!e.animeFrames.empty() && SubsetTexture(c, i) != nullptr)
    LoadAnimationFrames(SubsetTexture(c, i)->path, &e.animeFrames);
  // Taken after `ChooseCallbacks`, which may have replaced the entry's blend with `MDLBLEND_COPY`.
  e.originalBlend = record->blend;
  // The vertex format has to grow before the vertex edits below, since scaling second coordinates
  // needs a second set to work on.
  GrowSubsetVertexFormat(c, (record->flags & MEF_MULTI) != 0, (record->flags & MEF_NORMALMAP) != 0);
  if ((record->flags & MEF_BUMP) != 0 && e.savedColours.empty())
    e.savedColours = ReadVertexColours(c);
  if ((record->flags & MEF_MULTI) != 0)
    ScaleSecondCoordinates(c, record->vertices, e.multiScaleU, e.multiScaleV);
  if ((record->flags & kMirrorFeatures) != 0 && context != nullptr)
    AddToMirrorSums(c, *record, context);
  if ((record->flags & MEF_TRANS) != 0) StoreSeeThroughBox(c, record);
  return 0;
}
