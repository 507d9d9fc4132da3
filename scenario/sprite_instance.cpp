// The instance list, loading an instance's resource and what an owner reads of it.
#include "scenario/sprite_instance.h"

#include <algorithm>
#include <cstring>

#include "core/path_table.h"

namespace {

// Keeps one list of live instances, joined on construction and left on destruction, and a chain of
// snapshots copied from it. A dying instance walks the chain from the innermost pass outwards and
// blanks its own entries, so a pass can go on after a callback deletes a sprite. The other
// functions attach a shared resource to an instance and answer queries from it.
std::vector<ISprite*>& Instances() {
  static std::vector<ISprite*> instances;
  return instances;
}

SpriteSnapshot*& InnermostSnapshot() {
  static SpriteSnapshot* innermost = nullptr;
  return innermost;
}

}  // namespace

ISprite::ISprite() { Instances().push_back(this); }

ISprite::~ISprite() {
  ReleaseSpriteResource(resource);
  auto& instances = Instances();
  const auto found = std::find(instances.begin(), instances.end(), this);
  if (found != instances.end()) instances.erase(found);
  for (SpriteSnapshot* pass = InnermostSnapshot(); pass != nullptr; pass = pass->outer_)
    std::replace(pass->entries_.begin(), pass->entries_.end(), this,
                 static_cast<ISprite*>(nullptr));
}

const std::vector<ISprite*>& SpriteInstances() { return Instances(); }

SpriteSnapshot::SpriteSnapshot() : entries_(Instances()), outer_(InnermostSnapshot()) {
  InnermostSnapshot() = this;
}

// Snapshots must end in the reverse order of their creation, as nested locals do, or the chain
// would lead to a dead one.
SpriteSnapshot::~SpriteSnapshot() { InnermostSnapshot() = outer_; }

bool LoadSprite(ISprite* sprite, const char* name) {
  const char* path = BuildPath(PathKey::kSprite, name);
  if (path == nullptr) return false;
  SpriteResource* resource = AcquireSpriteResource(path);
  if (resource == nullptr) return false;
  // The new resource is acquired first: a failed load leaves the sprite as it was, and reloading
  // the same file cannot drop its last reference in between.
  ReleaseSpriteResource(sprite->resource);
  sprite->resource = resource;
  sprite->scaleX = sprite->scaleY = 1.0f;
  sprite->cameraPull = 1.0f;
  sprite->colour = 0xFFFFFFFF;
  sprite->textureFilter = 1;  // point
  sprite->detached = 0;
  return true;
}

ISprite* CreateSprite(const char* name) {
  // Owned here until the load succeeds, so a failure also takes it back out of the instance list.
  auto sprite = std::make_unique<ISprite>();
  if (!LoadSprite(sprite.get(), name)) return nullptr;
  return sprite.release();
}

bool HasAnimation(const ISprite* sprite, const char* name) {
  return sprite->resource != nullptr && FindSpriteAnimation(*sprite->resource, name) != nullptr;
}

double GetAnimationLength(const ISprite* sprite, const char* name) {
  if (sprite->resource == nullptr) return 0.0;
  const auto& lengths = sprite->resource->data.animationLengths;
  const auto found = lengths.find(name != nullptr ? std::string(name) : sprite->animationName);
  return found != lengths.end() ? found->second * 0.001 : 0.0;
}

std::optional<SpriteAnchorPoint> GetSpriteAnchorPoint(const ISprite* sprite, size_t index) {
  if (sprite->resource == nullptr) return std::nullopt;
  const auto& lists = sprite->resource->data.anchorLists;
  // This bound also turns away 0xFFFFFFFF, the frame value before an animation shows its first
  // frame.
  if (sprite->currentFrame >= lists.size()) return std::nullopt;
  const SpriteAnchorList& points = lists[sprite->currentFrame];
  if (index >= points.size()) return std::nullopt;
  return points[index];
}
