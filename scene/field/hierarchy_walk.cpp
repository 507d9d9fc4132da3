// The frame, container and record walk with its end and pass-over results.
#include "scene/field/hierarchy_walk.h"

#include <cstdint>

#include "media/mesh/d3d_object_frame.h"

namespace {

// One frame and its containers; false when a callback ended the walk.
bool VisitFrame(void* owner, D3DObjFrame* frame, HierarchyCallback callback, void* context,
                int32_t* last) {
  *last = callback(owner, frame, nullptr, nullptr, context);
  if (*last == 0) return false;
  // True, not false: only this frame's containers are passed over, and its children are still
  // walked.
  if (*last < 0) return true;
  for (auto* c = static_cast<D3DObjMeshContainer*>(frame->pMeshContainer); c != nullptr;
       c = static_cast<D3DObjMeshContainer*>(c->pNextMeshContainer)) {
    *last = callback(owner, frame, c, nullptr, context);
    if (*last == 0) return false;
    if (*last < 0) continue;
    std::vector<SSubsetDraw>* records = SubsetRecords(c);
    if (records == nullptr) continue;
    for (SSubsetDraw& record : *records) {
      *last = callback(owner, frame, c, &record, context);
      // A negative result skips nothing at a record, but it stays in `last` and may become the
      // walk's result.
      if (*last == 0) return false;
    }
  }
  return true;
}

// Siblings are looped over and children recursed into, so stack depth follows the depth of the
// tree. The starting frame's own siblings are walked too, and a false unwinds every level.
bool WalkFrames(void* owner, D3DObjFrame* frame, HierarchyCallback callback, void* context,
                int32_t* last) {
  for (; frame != nullptr; frame = frame->Sibling()) {
    if (!VisitFrame(owner, frame, callback, context, last)) return false;
    if (!WalkFrames(owner, frame->FirstChild(), callback, context, last)) return false;
  }
  return true;
}

}  // namespace

int32_t WalkHierarchy(void* owner, D3DObjFrame* frame, HierarchyCallback callback, void* context) {
  // A null frame calls nothing and so yields 1, distinct from the 0 of an ended walk.
  int32_t last = 1;
  if (!WalkFrames(owner, frame, callback, context, &last)) return 0;
  // Negating INT32_MIN would overflow.
  if (last == INT32_MIN) return INT32_MAX;
  return last < 0 ? -last : last;
}
