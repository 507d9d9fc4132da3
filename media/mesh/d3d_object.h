// `D3DObject`: one loaded model (frame hierarchy, mesh containers, animation controller with two
// tracks for cross-fades, custom data and animation events), its global list, loading, sharing by
// name, duplication and animation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/mesh/animation_events.h"
#include "media/mesh/d3d_object_frame.h"
#include "media/mesh/d3d_object_mesh_container.h"
#include "platform/d3dx/d3dx_anim.h"
#include "platform/d3dx/d3dx_math.h"

// The box and sphere around a model that the scene renderer fills when it first loads the model,
// and the highest layer each blend kind of its subsets is drawn on (-1: no subset of that kind).
struct D3DObjectBounds {
  static constexpr int kBlendKinds = 32;
  D3DXVECTOR3 minimum;
  D3DXVECTOR3 maximum;
  D3DXVECTOR3 centre;
  float radius = 0;
  int32_t maxLayer[kBlendKinds] = {};
};

class D3DObject {
 public:
  // Flag bits.
  static constexpr uint32_t kAnimationAssigned = 0x2;
  static constexpr uint32_t kEventsAssigned = 0x01000000;
  // Without event blocks, these top four bits make every set stop at its end.
  static constexpr uint32_t kPlayOnceMask = 0xF0000000;
  static constexpr uint32_t kPlayOnceBits = 0x10000000;

  // Called for callback keys that play no sound: data is null for a set's end key, else the key's
  // kind and value words (`AnimationEventData`).
  using UserCallback = void (*)(D3DObject* object, const char* setName, const void* data,
                                void* context);

  // Count 1, flags 6, no set started; entered in the object list.
  D3DObject();
  D3DObject(const D3DObject&) = delete;
  D3DObject& operator=(const D3DObject&) = delete;

  // A new object loaded from the model file, events assigned when it is animated. On failure none.
  static HRESULT Load(const char* path, D3DObject** out);
  HRESULT LoadObject(const char* path);
  // An independent copy: frames, containers, controller and event table of its own. None on failure.
  static D3DObject* Duplicate(const D3DObject* source);

  int32_t AddRef();
  // Drops one count; at 0 the object is torn down and freed. Returns the new count.
  int32_t Release();
  void Destroy();

  // Starts a set on the free track; a fade time that is not 0 cross-fades linearly.
  HRESULT SetAnimation(uint32_t index, double fadeSeconds);
  // By name; none starts set 0.
  HRESULT SetAnimation(const char* name, double fadeSeconds);
  int32_t FindAnimationSet(const char* name) const;
  HRESULT ResetAnimation();
  double GetAnimationPeriod(const char* name) const;
  // Whole 1/30 s steps, then the remainder.
  HRESULT AdvanceTime(double seconds);

  // Calls the callback for every container of the frame, then of its siblings' subtrees, then of
  // its children's subtrees; false at the first callback that returns false.
  using ContainerCallback = bool (*)(D3DObject* object, D3DObjFrame* frame,
                                     D3DObjMeshContainer* container, void* context);
  static bool ForEachMeshContainer(D3DObject* object, D3DObjFrame* frame,
                                   ContainerCallback callback, void* context);

  // Model custom data.
  void AddAnimationEvents(const std::string& setName, uint32_t playbackType,
                          std::vector<AnimationEventKey> keys);
  HRESULT AssignEvent();
  HRESULT OnAnimationCallback(uint32_t track, void* data);

  // Gives every skinned container of the tree its bone matrix pointers; E_FAIL for a bone without
  // a frame.
  HRESULT SetUpBoneMatrices();

  int32_t count = 1;
  uint32_t flags = 6;
  std::string name;  // empty: none
  std::string path;
  ID3DXAnimationController* controller = nullptr;
  double time = 0;
  uint32_t currentTrack = 0;
  uint32_t setCount = 0;
  std::vector<std::string> setNames;
  uint32_t running[2] = {0, 0};
  std::unique_ptr<AnimationEventTable> eventTable;
  std::unique_ptr<D3DObjectHandler> handler;
  UserCallback userCallback = nullptr;
  void* userContext = nullptr;
  int32_t currentSet = -1;
  double currentPeriod = 0;
  D3DObjFrame* rootFrame = nullptr;
  D3DXMATRIX baseTransform;
  D3DXMATRIX worldTransform;
  std::unique_ptr<D3DObjectBounds> bounds;

 private:
  ~D3DObject();
  HRESULT SwitchAnimation(uint32_t index, double fadeSeconds);
  void ReadSetNames();
};

// The object list (creation order), under the mesh lock.
std::vector<D3DObject*>& ObjectList();
// The first object whose name equals `name` ignoring case; the count is not raised.
D3DObject* D3D_FindObject(const char* name);
// Engine shutdown: every object, then every container left.
void D3D_ReleaseAllObjects();
// Fades a whole model: the context word is the alpha itself (0-255, as an intptr_t).
bool SetContainerAlphaCallback(D3DObject* object, D3DObjFrame* frame,
                               D3DObjMeshContainer* container, void* context);

// "%s: %s" with the operation's tag and the result's text.
void LogMeshFailure(const char* tag, HRESULT result);
