// The resource list: one entry per sprite file in use, counted by the instances that show it.
#include "scenario/sprite_resource.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "scenario/sprite_file_loader.h"

namespace {

// Shares loaded sprite files through one static list that owns them, while callers hold plain
// pointers. Acquiring searches by path before loading, and releasing searches by address. Each
// successful acquire needs one release, and the pointer must not be used after the last one.
std::vector<std::unique_ptr<SpriteResource>>& Resources() {
  static std::vector<std::unique_ptr<SpriteResource>> resources;
  return resources;
}

}  // namespace

SpriteResource* AcquireSpriteResource(const char* path) {
  auto& resources = Resources();
  for (const auto& resource : resources) {
    if (lstrcmpiA(resource->path.c_str(), path) == 0) {
      ++resource->references;
      return resource.get();
    }
  }
  auto resource = std::make_unique<SpriteResource>();
  resource->path = path;
  // A failed load returns before listing, so the half-filled entry is freed here. A new entry
  // already counts one reference.
  if (!LoadSpriteFile(path, &resource->data)) return nullptr;
  resources.push_back(std::move(resource));
  // List growth moves only the owning pointers, so resources handed out earlier keep their
  // addresses.
  return resources.back().get();
}

void ReleaseSpriteResource(SpriteResource* resource) {
  if (resource == nullptr || --resource->references > 0) return;
  auto& resources = Resources();
  const auto found =
      std::find_if(resources.begin(), resources.end(),
                   [resource](const auto& listed) { return listed.get() == resource; });
  if (found != resources.end()) resources.erase(found);
}

const std::vector<std::unique_ptr<SpriteResource>>& SpriteResourceList() { return Resources(); }

const SpriteAnimation* FindSpriteAnimation(const SpriteResource& resource, std::string_view name) {
  // The copy supplies the terminating zero that a string view need not have.
  const std::string wanted(name);
  for (const SpriteAnimation& animation : resource.data.animations) {
    if (lstrcmpiA(animation.name.c_str(), wanted.c_str()) == 0) return &animation;
  }
  return nullptr;
}
