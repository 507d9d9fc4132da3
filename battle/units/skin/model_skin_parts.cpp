// The model skin's parts: a material of the body whose texture can be swapped for variants loaded
// from the mesh folder.
#include <cstring>

#include "battle/units/skin/model_skin.h"
#include "core/log.h"
#include "core/path_table.h"
#include "media/device/d3d_texture.h"
#include "media/mesh/d3d_object.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "scene/field/model.h"

namespace orvane::battle {

namespace {

// Holds one more count of the texture while shared.
std::shared_ptr<D3DTexture> share_texture(D3DTexture* texture) {
  // A missing texture gives an empty pointer, so the deleter never runs on null.
  if (texture == nullptr) return nullptr;
  texture->AddRef();
  return {texture, [](D3DTexture* held) { held->Release(); }};
}

// What the mesh walk carries: the file name to look for and the part to fill in when it is found.
struct texture_search_t {
  const std::string* file;
  model_skin_t::model_part_t* found;
};

// The first material whose texture's file name is the searched one.
bool find_texture(D3DObject*, D3DObjFrame*, D3DObjMeshContainer* container, void* context) {
  auto& search = *static_cast<texture_search_t*>(context);
  for (size_t i = 0; i < container->textures.size(); ++i) {
    const D3DTexture* texture = container->textures[i];
    if (texture == nullptr) continue;
    // Only the last component of the texture's path counts, so the searched name must come without
    // a folder. Case is ignored.
    const std::string_view name = platform::LastComponent(texture->path);
    if (name.size() != search.file->size() ||
        strncasecmp(name.data(), search.file->data(), name.size()) != 0)
      continue;
    search.found->container = container;
    search.found->material = static_cast<int32_t>(i);
    // Variant 0 keeps the original texture alive while another variant takes its place in the
    // container.
    search.found->variants[0] = share_texture(container->textures[i]);
    return false;
  }
  return true;
}

// Takes the new count before dropping the old one, so putting the same texture back cannot free
// it. Null clears the slot.
void replace_texture(D3DObjMeshContainer& container, size_t material, D3DTexture* texture) {
  if (texture != nullptr) texture->AddRef();
  if (container.textures[material] != nullptr) container.textures[material]->Release();
  container.textures[material] = texture;
}

}  // namespace

// Searches into a local part and stores it only when a material was found, so a failed call leaves
// the existing slot and its variants untouched.
bool model_skin_t::set_part(int32_t index, const std::string& file) {
  if (index < 0) return false;
  const CModel* model = body.model();
  if (model == nullptr || model->object == nullptr) return false;
  model_part_t part;
  texture_search_t search{&file, &part};
  D3DObject::ForEachMeshContainer(model->object, model->object->rootFrame, find_texture, &search);
  if (part.container == nullptr) return false;
  const auto at = static_cast<size_t>(index);
  // Indices may skip: setting part 3 first makes slots 0 to 2 without a container, which
  // select_variant refuses.
  if (at >= parts.size()) parts.resize(at + 1);
  parts[at] = std::move(part);
  return true;
}

// Loads the variant without showing it; select_part_variant puts it on the model.
bool model_skin_t::set_part_texture(int32_t part, int32_t variant, const std::string& file) {
  if (part < 0 || static_cast<size_t>(part) >= parts.size()) return false;
  return load_part_variant(parts[static_cast<size_t>(part)], variant, file);
}

bool model_skin_t::select_part_variant(int32_t part, int32_t variant) {
  if (part < 0 || static_cast<size_t>(part) >= parts.size()) return false;
  return select_variant(parts[static_cast<size_t>(part)], variant);
}

bool model_skin_t::load_part_variant(model_part_t& part, int32_t variant, const std::string& file) {
  if (!IsRelativeDataName(file)) {
    LogPrintf("error: texture name refused. \"%s\"", file.c_str());
    return false;
  }
  char path[kPathBufferSize];
  D3DTexture* texture = nullptr;
  // A failed load returns before the map is touched, so an earlier texture for this variant stays.
  if (BuildPathTo(PathKey::kMesh, path, file.c_str()) == nullptr ||
      FAILED(D3D_LoadTexture(path, &texture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                             D3DPOOL_MANAGED, 0)))
    return false;
  part.variants[variant] = share_texture(texture);
  // share_texture took a count of its own, so the one from loading is given back.
  texture->Release();
  return true;
}

// A variant the part lacks shows the model's own texture.
bool model_skin_t::select_variant(model_part_t& part, int32_t variant) {
  // Repeating a choice returns the earlier result without touching the container. A new part
  // starts at variant 0 as applied, so asking for 0 first does nothing.
  if (variant == part.current) return part.applied;
  part.current = variant;
  if (part.container == nullptr || part.material < 0 ||
      static_cast<size_t>(part.material) >= part.container->textures.size()) {
    part.applied = false;
    return false;
  }
  // With variants 0 and 2 loaded, asking for 5 shows texture 0, yet `current` becomes 5 and the
  // call returns true.
  auto found = part.variants.find(variant);
  if (found == part.variants.end()) found = part.variants.find(0);
  D3DTexture* texture = found != part.variants.end() ? found->second.get() : nullptr;
  replace_texture(*part.container, static_cast<size_t>(part.material), texture);
  part.applied = true;
  return true;
}

}  // namespace orvane::battle
