// Animation events: reading event blocks into records with their sounds, rebuilding the
// controller's sets with callback keys, and what a key does when a track passes it.
#include "media/mesh/animation_events.h"

#include <cstdio>
#include <cstring>

#include "core/path_table.h"
#include "media/mesh/d3d_object.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"

namespace {

// Gives animation sets their timed events, from the raw block to the sound or user callback.
// `ParseAnimationEvents` decodes a block, `AddAnimationEvents` stores its keys under the set's
// name, and `AssignEvent` rebuilds the controller's sets so that the keys become callback keys.
// When a track passes one, the handler forwards it to `OnAnimationCallback`. The rebuilt sets hold
// raw pointers into the records of the event table, so a record must outlive the sets built from
// it.
constexpr DWORD kEventSoundFlags = 0x80;  // volume control
// Three 32-bit words: time, kind and value.
constexpr size_t kKeyBytes = 12;

// Copied bytewise because the words follow a name of any length and may be unaligned.
uint32_t ReadWord(const uint8_t* at) {
  uint32_t v = 0;
  std::memcpy(&v, at, 4);
  return v;
}

// The sound of a kind 0 key: "se%03d" in the sound folder; none when it cannot be made.
DSSound* MakeEventSound(int32_t number) {
  if (TheDirectSound == nullptr) return nullptr;
  char name[32];
  std::snprintf(name, sizeof name, "se%03d", number);
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kSound, path, name) == nullptr) return nullptr;
  DSSound* sound = nullptr;
  if (FAILED(TheDirectSound->CreateWaveBuffer(0, path, &sound, kEventSoundFlags, 1.0f)))
    return nullptr;
  return sound;
}

}  // namespace

// The record owns one reference to each sound made for its keys. Copied keys would share the
// pointer without a reference of their own, which is why they are moved into the record.
AnimationEventRecord::~AnimationEventRecord() {
  for (AnimationEventKey& key : keys) {
    if (key.data.sound != nullptr) key.data.sound->Release();
    key.data.sound = nullptr;
  }
}

// A block is a zero-terminated name, the playback type, the key count and the keys. With the name
// "run" the two words start at byte 4 and the keys at byte 12. The outputs are written only after
// every check has passed, so a rejected block leaves them unchanged.
bool ParseAnimationEvents(const uint8_t* data, size_t size, std::string* setName,
                          uint32_t* playbackType, std::vector<AnimationEventKey>* keys) {
  if (data == nullptr) return false;
  const void* end = std::memchr(data, 0, size);
  if (end == nullptr) return false;
  const size_t nameLength = static_cast<size_t>(static_cast<const uint8_t*>(end) - data);
  size_t at = nameLength + 1;
  // The terminator lies inside the block, so `at` is at most `size` and the subtraction cannot
  // wrap.
  if (size - at < 8) return false;
  const uint32_t type = ReadWord(data + at);
  const uint32_t count = ReadWord(data + at + 4);
  at += 8;
  // The count is believed only as far as the block holds its keys.
  if (count > (size - at) / kKeyBytes) return false;
  setName->assign(reinterpret_cast<const char*>(data), nameLength);
  *playbackType = type;
  keys->resize(count);
  for (uint32_t i = 0; i < count; ++i, at += kKeyBytes) {
    AnimationEventKey& key = (*keys)[i];
    key.time = ReadWord(data + at);
    key.data.kind = ReadWord(data + at + 4);
    key.data.value = static_cast<int32_t>(ReadWord(data + at + 8));
  }
  return true;
}

// Only stores the keys; they reach the controller when `AssignEvent` next rebuilds the sets. A
// repeated name returns before any sound is made. A kind 0 key whose sound cannot be made keeps
// its place, and `OnAnimationCallback` then hands it to the user callback.
void D3DObject::AddAnimationEvents(const std::string& setName, uint32_t playbackType,
                                   std::vector<AnimationEventKey> keys) {
  if (!eventTable) eventTable = std::make_unique<AnimationEventTable>();
  if (eventTable->count(setName) != 0) return;  // the first block of a name holds
  auto record = std::make_shared<AnimationEventRecord>();
  record->playbackType = playbackType;
  record->keys = std::move(keys);
  for (AnimationEventKey& key : record->keys) {
    if (key.data.kind == 0) key.data.sound = MakeEventSound(key.data.value);
  }
  (*eventTable)[setName] = std::move(record);
}

HRESULT D3DObjectHandler::HandleCallback(uint32_t track, void* callbackData) {
  return object_->OnAnimationCallback(track, callbackData);
}

namespace {

// The data a set is rebuilt from: compressed from a keyframed set the first time, the compressed
// data of a compressed set later.
HRESULT CompressedDataOf(ID3DXAnimationSet* set, bool fromKeyframes, ID3DXBuffer** data) {
  if (fromKeyframes) {
    auto* keyframed = dynamic_cast<ID3DXKeyframedAnimationSet*>(set);
    if (keyframed == nullptr) return E_FAIL;
    return keyframed->Compress(D3DXCOMPRESS_DEFAULT, 0.0f, nullptr, data);
  }
  auto* compressed = dynamic_cast<ID3DXCompressedAnimationSet*>(set);
  if (compressed == nullptr) return E_FAIL;
  return compressed->GetCompressedData(data);
}

// One set rebuilt with the record's playback type and keys and the end key.
HRESULT RebuildSet(ID3DXAnimationSet* set, bool fromKeyframes, const AnimationEventTable* table,
                   ID3DXCompressedAnimationSet** rebuilt) {
  // The set's own playback type holds unless the table has a record for its name.
  D3DXPLAYBACK_TYPE playback = set->GetPlaybackType();
  const double ticks = set->GetSourceTicksPerSecond();
  const double period = set->GetPeriod();
  std::vector<D3DXKEY_CALLBACK> keys;
  const auto found =
      table != nullptr ? table->find(set->GetName()) : AnimationEventTable::const_iterator();
  if (table != nullptr && found != table->end()) {
    const AnimationEventRecord& record = *found->second;
    playback = static_cast<D3DXPLAYBACK_TYPE>(record.playbackType);
    for (const AnimationEventKey& key : record.keys)
      keys.push_back({static_cast<float>(key.time), const_cast<AnimationEventData*>(&key.data)});
  }
  // The end key lies a thirtieth of a second before the end: at 4800 ticks per second and a period
  // of 2 s it is 9600 - 160 = 9440. Its null data is how `OnAnimationCallback` tells it from an
  // event key.
  keys.push_back({static_cast<float>(ticks * period - ticks / 30.0), nullptr});
  ID3DXBuffer* data = nullptr;
  HRESULT hr = CompressedDataOf(set, fromKeyframes, &data);
  if (SUCCEEDED(hr))
    hr = D3DXCreateCompressedAnimationSet(set->GetName(), ticks, playback, data,
                                          static_cast<uint32_t>(keys.size()), keys.data(), rebuilt);
  if (data != nullptr) data->Release();
  return hr;
}

// A track that plays the old set plays the rebuilt one: a model loaded with a set on a track (its
// first set) keeps animating once its events are assigned.
void KeepTracksPlaying(ID3DXAnimationController* controller, ID3DXAnimationSet* old,
                       ID3DXAnimationSet* rebuilt) {
  for (uint32_t track = 0; track < controller->GetMaxNumTracks(); ++track) {
    ID3DXAnimationSet* playing = nullptr;
    if (FAILED(controller->GetTrackAnimationSet(track, &playing)) || playing == nullptr) continue;
    if (playing == old) controller->SetTrackAnimationSet(track, rebuilt);
    // `GetTrackAnimationSet` adds a reference, which is given back on each track whether or not
    // the set was replaced.
    playing->Release();
  }
}

// One set that fails does not stop the others; the last failure is returned.
HRESULT RebuildSets(ID3DXAnimationController* controller, const AnimationEventTable* table,
                    bool fromKeyframes) {
  struct Pair {
    ID3DXAnimationSet* old;
    ID3DXCompressedAnimationSet* rebuilt;
  };
  // Replacement waits until every set has been fetched, because unregistering inside the first
  // loop would shift the indices it walks.
  std::vector<Pair> pairs;
  HRESULT result = S_OK;
  const uint32_t sets = controller->GetNumAnimationSets();
  for (uint32_t i = 0; i < sets; ++i) {
    ID3DXAnimationSet* set = nullptr;
    HRESULT hr = controller->GetAnimationSet(i, &set);
    if (FAILED(hr)) {
      result = hr;
      continue;
    }
    ID3DXCompressedAnimationSet* rebuilt = nullptr;
    hr = RebuildSet(set, fromKeyframes, table, &rebuilt);
    if (FAILED(hr)) {
      result = hr;  // that set stays as it was
      set->Release();
      continue;
    }
    pairs.push_back({set, rebuilt});
  }
  for (const Pair& p : pairs) {
    // Tracks move over before the old set leaves the controller. The reference held in the pair
    // keeps the old set valid until its release below, and the controller keeps its own reference
    // to the registered one.
    KeepTracksPlaying(controller, p.old, p.rebuilt);
    controller->UnregisterAnimationSet(p.old);
    controller->RegisterAnimationSet(p.rebuilt);
    p.old->Release();
    p.rebuilt->Release();
  }
  return result;
}

}  // namespace

HRESULT CompressAnimationSets(ID3DXAnimationController* controller,
                              const AnimationEventTable* table) {
  return RebuildSets(controller, table, true);
}

HRESULT RebuildCompressedAnimationSets(ID3DXAnimationController* controller,
                                       const AnimationEventTable* table) {
  return RebuildSets(controller, table, false);
}

HRESULT D3DObject::AssignEvent() {
  if (controller == nullptr) {
    LogMeshFailure("D3DObject::AssignEvent", E_FAIL);
    return E_FAIL;
  }
  // The first call turns keyframed sets into compressed ones, so later calls must start from
  // compressed data. Without an event table the sets are still rebuilt, with the end key alone.
  if ((flags & kEventsAssigned) != 0) {
    RebuildCompressedAnimationSets(controller, eventTable.get());
  } else {
    CompressAnimationSets(controller, eventTable.get());
    flags |= kEventsAssigned;
  }
  flags |= kAnimationAssigned;
  // The object's time and the controller's clock restart together.
  time = 0;
  controller->ResetTime();
  // Made once and owned by the object it points back to.
  if (!handler) handler = std::make_unique<D3DObjectHandler>(this);
  ReadSetNames();
  return S_OK;
}

HRESULT D3DObject::OnAnimationCallback(uint32_t track, void* data) {
  // The range test comes first because it guards the index into `running`. Tracks not marked as
  // running are ignored.
  if (track > 1 || running[track] != 1) return 0;
  ID3DXAnimationSet* set = nullptr;
  if (FAILED(controller->GetTrackAnimationSet(track, &set)) || set == nullptr) return 0;
  const std::string setName = set->GetName();

  // The end key. With an event table its record alone decides whether the set plays once, and a
  // set without a record does not; the object's flags count only when there is no table. A set
  // that plays once has the current track put at the end of its period at full weight before
  // `ResetAnimation`.
  if (data == nullptr) {
    bool playsOnce = false;
    if (eventTable) {
      const auto found = eventTable->find(setName);
      playsOnce = found != eventTable->end() && found->second->playbackType == D3DXPLAY_ONCE;
    } else {
      playsOnce = (flags & kPlayOnceMask) == kPlayOnceBits;
    }
    if (playsOnce) {
      controller->SetTrackEnable(currentTrack, TRUE);
      controller->SetTrackPosition(currentTrack, currentPeriod);
      controller->SetTrackSpeed(currentTrack, 1.0f);
      controller->SetTrackWeight(currentTrack, 1.0f);
      ResetAnimation();
    }
  }
  // Any key, event or end, stops a track that is not the current one. This key is still handled
  // below, but later ones return at the top until the track is marked as running again.
  if (track != currentTrack) running[track] = 0;

  const auto* event = static_cast<const AnimationEventData*>(data);
  if (event != nullptr && event->kind == 0 && event->sound != nullptr) {
    // Reached for kind 0 keys with a sound, which never go to the user callback; flags of 0 play
    // it without looping. All other keys do go there, the end key with null data.
    if (event->sound->buffer != nullptr) event->sound->buffer->Play(0, 0, 0);
  } else if (userCallback != nullptr) {
    userCallback(this, setName.c_str(), data, userContext);
  }
  set->Release();
  return 0;
}
