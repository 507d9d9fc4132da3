// Events of animation sets: the per-set records read from a model file (playback type and timed
// keys that play a sound or reach the owner's callback), and the controller's callback handler.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_anim.h"

class DSSound;
class D3DObject;

// What a callback key of a file event carries: its kind and value words (the owner's callback
// reads these two), and for a kind 0 key the sound made for it.
struct AnimationEventData {
  uint32_t kind = 0;  // 0: sound effect
  int32_t value = 0;  // for kind 0 the sound number, else the owner's value
  DSSound* sound = nullptr;
};

struct AnimationEventKey {
  uint32_t time = 0;  // in the set's source ticks
  AnimationEventData data;
};

// One animation set's events. Sounds are held with one reference each, released with the record.
struct AnimationEventRecord {
  AnimationEventRecord() = default;
  AnimationEventRecord(const AnimationEventRecord&) = delete;
  AnimationEventRecord& operator=(const AnimationEventRecord&) = delete;
  ~AnimationEventRecord();

  uint32_t playbackType = D3DXPLAY_LOOP;
  std::vector<AnimationEventKey> keys;
};

// Records by set name (case-sensitive). A record is shared by an object and its duplicates: their
// controllers share the animation sets, whose callback keys point into the record.
using AnimationEventTable = std::map<std::string, std::shared_ptr<AnimationEventRecord>>;

// The controller's handler for one object: passes every callback key to the object.
class D3DObjectHandler : public ID3DXAnimationCallbackHandler {
 public:
  explicit D3DObjectHandler(D3DObject* object) : object_(object) {}
  HRESULT HandleCallback(uint32_t track, void* callbackData) override;

 private:
  D3DObject* object_;
};

// Reads an event block: the set name (zero-terminated), playback type, key count and keys.
// False, and nothing read, when the block is shorter than its fields.
bool ParseAnimationEvents(const uint8_t* data, size_t size, std::string* setName,
                          uint32_t* playbackType, std::vector<AnimationEventKey>* keys);

// Rebuild the controller's sets as compressed sets with callback keys: the file's keys of the set's
// record and one end key one 1/30 s step before the set's end. The first rebuild starts from the
// keyframed sets the file gave, later ones from the compressed sets.
HRESULT CompressAnimationSets(ID3DXAnimationController* controller,
                              const AnimationEventTable* table);
HRESULT RebuildCompressedAnimationSets(ID3DXAnimationController* controller,
                                       const AnimationEventTable* table);
