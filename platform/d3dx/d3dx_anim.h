// Animation: sets of scale, rotation and translation keys per named output (keyframed, or compressed
// into a byte block that keeps the keys), callback keys, and the controller that plays sets on tracks,
// blends them by weight, keys track changes in time and calls back when a key is passed.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "platform/d3dx/d3dx_mesh.h"

enum D3DXPLAYBACK_TYPE : uint32_t {
  D3DXPLAY_LOOP = 0,
  D3DXPLAY_ONCE = 1,
  D3DXPLAY_PINGPONG = 2,
};

enum D3DXTRANSITION_TYPE : uint32_t {
  D3DXTRANSITION_LINEAR = 0,
  D3DXTRANSITION_EASEINEASEOUT = 1,
};

enum D3DXPRIORITY_TYPE : uint32_t {
  D3DXPRIORITY_LOW = 0,
  D3DXPRIORITY_HIGH = 1,
};

enum D3DXCALLBACK_SEARCH_FLAGS : uint32_t {
  D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION = 0x01,
  D3DXCALLBACK_SEARCH_BEHIND_INITIAL_POSITION = 0x02,
};

enum D3DXCOMPRESSION_FLAGS : uint32_t { D3DXCOMPRESS_DEFAULT = 0 };

// Key times are in the set's source ticks.
struct D3DXKEY_VECTOR3 {
  float Time;
  D3DXVECTOR3 Value;
};
struct D3DXKEY_QUATERNION {
  float Time;
  D3DXQUATERNION Value;
};
struct D3DXKEY_CALLBACK {
  float Time;
  void* pCallbackData;
};

struct D3DXTRACK_DESC {
  D3DXPRIORITY_TYPE Priority;
  float Weight;
  float Speed;
  double Position;
  BOOL Enable;
};

// Identifies a keyed track event; 0 is never a valid handle (the controller refused the key).
using D3DXEVENTHANDLE = uint32_t;

struct D3DXFRAME;

class ID3DXAnimationSet : public D3DUnknown {
 public:
  virtual const char* GetName() = 0;
  virtual double GetPeriod() = 0;  // seconds
  // A track position (seconds) mapped into the period by the playback type.
  virtual double GetPeriodicPosition(double position) = 0;
  virtual uint32_t GetNumAnimations() = 0;
  virtual HRESULT GetAnimationNameByIndex(uint32_t index, const char** name) = 0;
  virtual HRESULT GetAnimationIndexByName(const char* name, uint32_t* index) = 0;
  // The animation's scale, rotation and translation at a periodic position; between keys scale and
  // translation are interpolated linearly and rotation spherically.
  virtual HRESULT GetSRT(double periodicPosition, uint32_t animation, D3DXVECTOR3* scale,
                         D3DXQUATERNION* rotation, D3DXVECTOR3* translation) = 0;
  // The first callback key at or after a position (track time, seconds) going forward through the
  // periods; D3DERR_NOTFOUND when the set has none ahead.
  virtual HRESULT GetCallback(double position, uint32_t flags, double* callbackPosition,
                              void** callbackData) = 0;
  virtual D3DXPLAYBACK_TYPE GetPlaybackType() = 0;
  virtual double GetSourceTicksPerSecond() = 0;
  virtual uint32_t GetNumCallbackKeys() = 0;
  virtual HRESULT GetCallbackKeys(D3DXKEY_CALLBACK* keys) = 0;
};

class ID3DXKeyframedAnimationSet : public ID3DXAnimationSet {
 public:
  virtual uint32_t GetNumScaleKeys(uint32_t animation) = 0;
  virtual HRESULT GetScaleKeys(uint32_t animation, D3DXKEY_VECTOR3* keys) = 0;
  virtual uint32_t GetNumRotationKeys(uint32_t animation) = 0;
  virtual HRESULT GetRotationKeys(uint32_t animation, D3DXKEY_QUATERNION* keys) = 0;
  virtual uint32_t GetNumTranslationKeys(uint32_t animation) = 0;
  virtual HRESULT GetTranslationKeys(uint32_t animation, D3DXKEY_VECTOR3* keys) = 0;
  // Keys in time order; the set holds as many animations as it was made for.
  virtual HRESULT RegisterAnimationSRTKeys(const char* name, uint32_t numScaleKeys,
                                           uint32_t numRotationKeys, uint32_t numTranslationKeys,
                                           const D3DXKEY_VECTOR3* scaleKeys,
                                           const D3DXKEY_QUATERNION* rotationKeys,
                                           const D3DXKEY_VECTOR3* translationKeys,
                                           uint32_t* index) = 0;
  // Our compressed form keeps every key exactly (lossiness and hierarchy are accepted and ignored).
  virtual HRESULT Compress(uint32_t flags, float lossiness, D3DXFRAME* hierarchy,
                           ID3DXBuffer** compressedData) = 0;
};

class ID3DXCompressedAnimationSet : public ID3DXAnimationSet {
 public:
  virtual HRESULT GetCompressedData(ID3DXBuffer** compressedData) = 0;
};

HRESULT D3DXCreateKeyframedAnimationSet(const char* name, double ticksPerSecond,
                                        D3DXPLAYBACK_TYPE playback, uint32_t numAnimations,
                                        uint32_t numCallbackKeys,
                                        const D3DXKEY_CALLBACK* callbackKeys,
                                        ID3DXKeyframedAnimationSet** set);
// D3DERR_INVALIDCALL when the data is not a block that Compress made.
HRESULT D3DXCreateCompressedAnimationSet(const char* name, double ticksPerSecond,
                                         D3DXPLAYBACK_TYPE playback, ID3DXBuffer* compressedData,
                                         uint32_t numCallbackKeys,
                                         const D3DXKEY_CALLBACK* callbackKeys,
                                         ID3DXCompressedAnimationSet** set);

class ID3DXAnimationCallbackHandler {
 public:
  virtual ~ID3DXAnimationCallbackHandler() = default;
  virtual HRESULT HandleCallback(uint32_t track, void* callbackData) = 0;
};

class ID3DXAnimationController : public D3DUnknown {
 public:
  virtual uint32_t GetMaxNumAnimationOutputs() = 0;
  virtual uint32_t GetMaxNumAnimationSets() = 0;
  virtual uint32_t GetMaxNumTracks() = 0;
  virtual uint32_t GetMaxNumEvents() = 0;

  // An output receives the blended result of the animations of its name: the matrix S x R x T and
  // any of the parts that are given. Registering a name again replaces its pointers.
  virtual HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3* scale,
                                          D3DXQUATERNION* rotation, D3DXVECTOR3* translation) = 0;

  // Sets are numbered in registration order; unregistering takes a set off every track.
  virtual HRESULT RegisterAnimationSet(ID3DXAnimationSet* set) = 0;
  virtual HRESULT UnregisterAnimationSet(ID3DXAnimationSet* set) = 0;
  virtual uint32_t GetNumAnimationSets() = 0;
  // The set with one reference for the caller.
  virtual HRESULT GetAnimationSet(uint32_t index, ID3DXAnimationSet** set) = 0;
  virtual HRESULT GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) = 0;

  // Global time moves by dt: keyed events take effect, enabled tracks move by dt x speed, the outputs
  // are written, and every callback key a track passed is handed to the handler (when given).
  virtual HRESULT AdvanceTime(double dt, ID3DXAnimationCallbackHandler* handler) = 0;
  // Global time back to 0; pending events keep their distance from it.
  virtual HRESULT ResetTime() = 0;
  virtual double GetTime() = 0;

  virtual HRESULT SetTrackAnimationSet(uint32_t track, ID3DXAnimationSet* set) = 0;
  virtual HRESULT GetTrackAnimationSet(uint32_t track, ID3DXAnimationSet** set) = 0;
  virtual HRESULT SetTrackPriority(uint32_t track, D3DXPRIORITY_TYPE priority) = 0;
  virtual HRESULT SetTrackSpeed(uint32_t track, float speed) = 0;
  virtual HRESULT SetTrackWeight(uint32_t track, float weight) = 0;
  virtual HRESULT SetTrackPosition(uint32_t track, double position) = 0;
  virtual HRESULT SetTrackEnable(uint32_t track, BOOL enable) = 0;
  virtual HRESULT SetTrackDesc(uint32_t track, const D3DXTRACK_DESC* desc) = 0;
  virtual HRESULT GetTrackDesc(uint32_t track, D3DXTRACK_DESC* desc) = 0;

  // Keyed changes at a global time. Speed and weight move from their value at startTime to the new
  // one over duration seconds.
  virtual D3DXEVENTHANDLE KeyTrackSpeed(uint32_t track, float newSpeed, double startTime,
                                        double duration, D3DXTRANSITION_TYPE transition) = 0;
  virtual D3DXEVENTHANDLE KeyTrackWeight(uint32_t track, float newWeight, double startTime,
                                         double duration, D3DXTRANSITION_TYPE transition) = 0;
  virtual D3DXEVENTHANDLE KeyTrackPosition(uint32_t track, double newPosition,
                                           double startTime) = 0;
  virtual D3DXEVENTHANDLE KeyTrackEnable(uint32_t track, BOOL newEnable, double startTime) = 0;
  virtual HRESULT UnkeyEvent(D3DXEVENTHANDLE event) = 0;
  virtual HRESULT UnkeyAllTrackEvents(uint32_t track) = 0;
  // S_OK while the event is pending or running.
  virtual HRESULT ValidateEvent(D3DXEVENTHANDLE event) = 0;

  // A new controller with the same sets (shared, so maxNumAnimationSets must hold them), the tracks
  // that fit, the time, and no outputs and no events.
  virtual HRESULT CloneAnimationController(uint32_t maxNumAnimationOutputs,
                                           uint32_t maxNumAnimationSets, uint32_t maxNumTracks,
                                           uint32_t maxNumEvents,
                                           ID3DXAnimationController** clone) = 0;
};

HRESULT D3DXCreateAnimationController(uint32_t maxNumAnimationOutputs, uint32_t maxNumAnimationSets,
                                      uint32_t maxNumTracks, uint32_t maxNumEvents,
                                      ID3DXAnimationController** controller);
