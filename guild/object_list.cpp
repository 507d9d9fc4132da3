// The object list and the tag lookup cache.
#include "guild/object_list.h"

#include <algorithm>

namespace pellix {

namespace {

// Holds the scene objects in one shared vector and remembers the last tag lookup in a raw pointer
// that owns nothing. That pointer has to be cleared through ForgetCachedObject when its object
// dies, since the removal functions do not touch it. They move entries out of the list before
// letting go of them, so a destructor that reaches the list finds it in a settled state.
CObject* g_cached = nullptr;

}  // namespace

ObjectList& GuildObjects() {
  static ObjectList objects;
  return objects;
}

void AppendObject(std::shared_ptr<CObject> object) { GuildObjects().push_back(std::move(object)); }

std::shared_ptr<CObject> FindObjectById(int32_t tag) {
  for (const auto& object : GuildObjects()) {
    if (object->tag == tag) return object;
  }
  return nullptr;
}

CObject* GetObjectById(int32_t tag) {
  // The tag is compared again because it may have changed since the lookup. A cached null does not
  // count as a hit, so a missing tag is searched for on the next call too.
  if (g_cached != nullptr && g_cached->tag == tag) return g_cached;
  g_cached = FindObjectById(tag).get();
  return g_cached;
}

void ForgetCachedObject(const CObject* object) {
  if (g_cached == object) g_cached = nullptr;
}

std::shared_ptr<CObject> SharedFromObject(const CObject* object) {
  for (const auto& listed : GuildObjects()) {
    if (listed.get() == object) return listed;
  }
  return nullptr;
}

bool RemoveObject(const CObject* object) {
  ObjectList& objects = GuildObjects();
  const auto found = std::find_if(objects.begin(), objects.end(),
                                  [object](const auto& listed) { return listed.get() == object; });
  if (found == objects.end()) return false;
  // The object may die with its entry; it is taken out of the list first.
  const std::shared_ptr<CObject> keep = std::move(*found);
  objects.erase(found);
  return true;
}

size_t RemoveMarkedObjects() {
  ObjectList marked;
  ObjectList& objects = GuildObjects();
  // The stable partition keeps the survivors in creation order and gathers the marked objects at
  // the end, where they are moved out and erased in one go.
  const auto kept = std::stable_partition(objects.begin(), objects.end(), [](const auto& object) {
    return (object->flags & CObject::kRemove) == 0;
  });
  marked.assign(std::make_move_iterator(kept), std::make_move_iterator(objects.end()));
  objects.erase(kept, objects.end());
  return marked.size();
}

void ClearObjects() {
  // The objects are released when this local goes out of scope, after the global list is already
  // empty.
  ObjectList dropped;
  dropped.swap(GuildObjects());
}

}  // namespace pellix
