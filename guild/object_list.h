// The global list of guild scene objects in creation order (their update and draw order), and
// finding an object by its script tag with a one-entry cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "guild/guild_object.h"

namespace pellix {

using ObjectList = std::vector<std::shared_ptr<CObject>>;
ObjectList& GuildObjects();

void AppendObject(std::shared_ptr<CObject> object);
// The first listed object with the tag; empty when none.
std::shared_ptr<CObject> FindObjectById(int32_t tag);
// The object last found when it still has the tag, else FindObjectById's answer (null too), which
// becomes the cache.
CObject* GetObjectById(int32_t tag);
// Empties the cache when it points at the object (an object's destructor does this).
void ForgetCachedObject(const CObject* object);
// The list's pointer to the object; empty when it is not listed.
std::shared_ptr<CObject> SharedFromObject(const CObject* object);
// Takes the object out of the list; false when it was not listed.
bool RemoveObject(const CObject* object);
// Takes out every object whose remove bit is set, keeping the order of the rest; how many.
size_t RemoveMarkedObjects();
// Empties the list.
void ClearObjects();

}  // namespace pellix
