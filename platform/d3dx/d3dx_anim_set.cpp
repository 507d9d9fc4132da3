// Animation sets: keyframed, and compressed into our own byte block that keeps every key; both
// sample scale, rotation and translation by time and find callback keys ahead of a position.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_anim.h"

namespace {

struct Animation {
  std::string name;
  std::vector<D3DXKEY_VECTOR3> scale;
  std::vector<D3DXKEY_QUATERNION> rotation;
  std::vector<D3DXKEY_VECTOR3> translation;
};

// The value of a key list at a time in ticks: the first key before it, the last after it.
template <class Key, class Mix>
auto Sample(const std::vector<Key>& keys, double ticks, decltype(Key::Value) none, Mix mix) {
  if (keys.empty()) return none;
  if (ticks <= keys.front().Time) return keys.front().Value;
  if (ticks >= keys.back().Time) return keys.back().Value;
  // After the two tests above, ticks lies strictly between the first and last times, so there is a
  // key on either side. Keys at 0, 10 and 20 with ticks 15 give b at 20, a at 10 and s = 0.5. Two
  // inner keys at one time make a jump: values run towards the first, and the second applies from
  // that time on.
  const auto after = std::upper_bound(keys.begin(), keys.end(), ticks,
                                      [](double t, const Key& k) { return t < k.Time; });
  const Key& b = *after;
  const Key& a = *(after - 1);
  const double span = static_cast<double>(b.Time) - a.Time;
  const float s = span > 0 ? static_cast<float>((ticks - a.Time) / span) : 0.0f;
  return mix(a.Value, b.Value, s);
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0.0f : keys.back().Time;
}

// What both kinds of set share: the keys, the callback keys and how positions map into the period.
template <class Interface>
class AnimationSetBase : public Interface {
 public:
  AnimationSetBase(const char* name, double ticksPerSecond, D3DXPLAYBACK_TYPE playback,
                   uint32_t numCallbackKeys, const D3DXKEY_CALLBACK* callbackKeys)
      : name_(name ? name : ""), ticks_(ticksPerSecond), playback_(playback) {
    if (numCallbackKeys > 0 && callbackKeys)
      callbacks_.assign(callbackKeys, callbackKeys + numCallbackKeys);
    // GetCallback takes the first match in list order, so the keys must be sorted; those at equal
    // times keep the caller's order.
    std::stable_sort(
        callbacks_.begin(), callbacks_.end(),
        [](const D3DXKEY_CALLBACK& a, const D3DXKEY_CALLBACK& b) { return a.Time < b.Time; });
  }

  const char* GetName() override { return name_.c_str(); }
  double GetPeriod() override {
    // Worked out on each call, since a keyframed set can still gain animations. The latest key of
    // any list decides, and callback keys do not count: a last key at 4800 ticks with 2400 ticks
    // per second gives 2 seconds.
    float last = 0;
    for (const Animation& a : animations_)
      last = std::max({last, LastTime(a.scale), LastTime(a.rotation), LastTime(a.translation)});
    return ticks_ > 0 ? last / ticks_ : 0.0;
  }
  double GetPeriodicPosition(double position) override {
    const double period = GetPeriod();
    // With no key after time 0 the period is 0, and fmod by 0 would give NaN.
    if (period <= 0) return 0;
    switch (playback_) {
      case D3DXPLAY_ONCE: return std::clamp(position, 0.0, period);
      case D3DXPLAY_PINGPONG: {
        // One cycle is there and back, twice the period. With period 2, position 3 folds to 4 - 3
        // = 1; position -1 has the remainder -1, becomes 3 and folds to 1 as well.
        const double p = std::fmod(position, 2 * period);
        const double q = p < 0 ? p + 2 * period : p;
        return q <= period ? q : 2 * period - q;
      }
      default: {
        // fmod keeps the sign of the position, so a negative remainder is raised by one period:
        // with period 2, -0.5 gives 1.5 and 5 gives 1. Position 2 gives 0, so a loop shows its
        // first keys at the seam, not its last.
        const double p = std::fmod(position, period);
        return p < 0 ? p + period : p;
      }
    }
  }
  uint32_t GetNumAnimations() override { return static_cast<uint32_t>(animations_.size()); }
  HRESULT GetAnimationNameByIndex(uint32_t index, const char** name) override {
    // The pointer leads into animations_ and can go stale when another animation is registered, as
    // the vector may move its strings.
    if (index >= animations_.size() || !name) return D3DERR_INVALIDCALL;
    *name = animations_[index].name.c_str();
    return D3D_OK;
  }
  HRESULT GetAnimationIndexByName(const char* name, uint32_t* index) override {
    if (!name || !index) return D3DERR_INVALIDCALL;
    const auto it = byName_.find(name);
    if (it == byName_.end()) return D3DERR_NOTFOUND;
    *index = it->second;
    return D3D_OK;
  }
  HRESULT GetSRT(double periodicPosition, uint32_t animation, D3DXVECTOR3* scale,
                 D3DXQUATERNION* rotation, D3DXVECTOR3* translation) override {
    if (animation >= animations_.size()) return D3DERR_INVALIDCALL;
    const Animation& a = animations_[animation];
    // The position is not wrapped here: outside the key range Sample holds the first or last
    // value, so callers map it with GetPeriodicPosition first. Each of the three outputs may be
    // null.
    const double t = periodicPosition * ticks_;
    auto lerp = [](const D3DXVECTOR3& x, const D3DXVECTOR3& y, float s) {
      D3DXVECTOR3 out;
      D3DXVec3Lerp(&out, &x, &y, s);
      return out;
    };
    auto slerp = [](const D3DXQUATERNION& x, const D3DXQUATERNION& y, float s) {
      D3DXQUATERNION out;
      D3DXQuaternionSlerp(&out, &x, &y, s);
      return out;
    };
    if (scale) *scale = Sample(a.scale, t, D3DXVECTOR3(1, 1, 1), lerp);
    if (rotation) *rotation = Sample(a.rotation, t, D3DXQUATERNION(0, 0, 0, 1), slerp);
    if (translation) *translation = Sample(a.translation, t, D3DXVECTOR3(0, 0, 0), lerp);
    return D3D_OK;
  }
  HRESULT GetCallback(double position, uint32_t flags, double* callbackPosition,
                      void** callbackData) override;
  D3DXPLAYBACK_TYPE GetPlaybackType() override { return playback_; }
  double GetSourceTicksPerSecond() override { return ticks_; }
  uint32_t GetNumCallbackKeys() override { return static_cast<uint32_t>(callbacks_.size()); }
  HRESULT GetCallbackKeys(D3DXKEY_CALLBACK* keys) override {
    if (!keys) return D3DERR_INVALIDCALL;
    // Needs room for GetNumCallbackKeys entries and gives them in time order, not in the order
    // passed at creation.
    std::copy(callbacks_.begin(), callbacks_.end(), keys);
    return D3D_OK;
  }

 protected:
  void Add(Animation a) {
    // Runs before push_back, so the size is the new animation's index. emplace keeps an existing
    // entry, so a repeated name goes on finding the first animation.
    byName_.emplace(a.name, static_cast<uint32_t>(animations_.size()));
    animations_.push_back(std::move(a));
  }

  std::string name_;
  // Key times are divided by this to give seconds, and positions are multiplied by it to give
  // ticks.
  double ticks_;
  D3DXPLAYBACK_TYPE playback_;
  std::vector<Animation> animations_;
  std::map<std::string, uint32_t> byName_;
  std::vector<D3DXKEY_CALLBACK> callbacks_;
};

// Unfolds one cycle of key times, places it at the cycle that holds position and returns the first
// key not behind it. The result is track time, not folded into the period, so the controller can
// compare it with a track's position and search on from it.
template <class Interface>
HRESULT AnimationSetBase<Interface>::GetCallback(double position, uint32_t flags,
                                                 double* callbackPosition, void** callbackData) {
  const double period = GetPeriod();
  if (callbacks_.empty() || ticks_ <= 0) return D3DERR_NOTFOUND;
  const bool excluding = (flags & D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION) != 0;
  // Key times unfolded over one cycle: a ping-pong set meets each key going and coming back.
  std::vector<std::pair<double, void*>> cycle;
  for (const D3DXKEY_CALLBACK& k : callbacks_) cycle.emplace_back(k.Time / ticks_, k.pCallbackData);
  double length = period;
  if (playback_ == D3DXPLAY_PINGPONG) {
    // A key at time t comes back at 2 x period - t, and the reverse walk keeps those times
    // ascending. With period 2, a key at 0.5 gives 0.5 and 3.5; a key at 2, the turning point, is
    // met once per cycle and so is not added again.
    for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it)
      if (it->Time / ticks_ < period)
        cycle.emplace_back(2 * period - it->Time / ticks_, it->pCallbackData);
    length = 2 * period;
  }
  // A period of 0 counts as not repeating, which keeps a zero divisor out of the next line.
  const bool repeats = playback_ != D3DXPLAY_ONCE && length > 0;
  const double base = repeats ? std::floor(position / length) * length : 0.0;
  // The second round serves when the keys of this cycle are all behind. In a loop of period 2 with
  // a key at 0.5, searching from 5 gives base 4; 4.5 is behind, and the next round finds 6.5. A
  // set played once gets a single round from 0, so a key behind the position is not found again.
  for (int round = 0; round < (repeats ? 2 : 1); ++round)
    for (const auto& [time, data] : cycle) {
      const double at = base + round * length + time;
      if (at < position || (excluding && at == position)) continue;
      if (callbackPosition) *callbackPosition = at;
      if (callbackData) *callbackData = data;
      return D3D_OK;
    }
  return D3DERR_NOTFOUND;
}

// The compressed block: "KEYS", the animation count, then per animation its name (length and bytes)
// and its scale, rotation and translation keys (count, then floats: time and value).
constexpr char kMagic[4] = {'K', 'E', 'Y', 'S'};

// Appends values as raw bytes in the machine's byte order, without padding; D3dxAnimSetReader
// takes them back in the same way, so the two must change together.
class Writer {
 public:
  void U32(uint32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  std::vector<uint8_t> bytes;
};

class D3dxAnimSetReader {
 public:
  D3dxAnimSetReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Raw(void* out, size_t n) {
    // at_ stays within n_, so the subtraction cannot wrap; a refused read leaves at_ where it was.
    if (n > n_ - at_) return false;
    std::memcpy(out, p_ + at_, n);
    at_ += n;
    return true;
  }
  bool U32(uint32_t* v) { return Raw(v, 4); }
  bool F32(float* v) { return Raw(v, 4); }
  // A count of items of itemBytes each that the remaining bytes can hold.
  bool Count(uint32_t* v, size_t itemBytes) { return U32(v) && *v <= (n_ - at_) / itemBytes; }
  bool AtEnd() const { return at_ == n_; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

void WriteKeys(Writer& w, const std::vector<D3DXKEY_VECTOR3>& keys) {
  w.U32(static_cast<uint32_t>(keys.size()));
  for (const auto& k : keys) {
    w.F32(k.Time);
    w.F32(k.Value.x), w.F32(k.Value.y), w.F32(k.Value.z);
  }
}

void WriteKeys(Writer& w, const std::vector<D3DXKEY_QUATERNION>& keys) {
  w.U32(static_cast<uint32_t>(keys.size()));
  for (const auto& k : keys) {
    w.F32(k.Time);
    w.F32(k.Value.x), w.F32(k.Value.y), w.F32(k.Value.z), w.F32(k.Value.w);
  }
}

bool ReadKeys(D3dxAnimSetReader& r, std::vector<D3DXKEY_VECTOR3>* keys) {
  uint32_t n = 0;
  // 16 bytes are a time and three floats. The count is checked against the bytes left before
  // resize, so a wrong count cannot ask for a huge list: with 40 bytes left, 2 keys is the most.
  if (!r.Count(&n, 16)) return false;
  keys->resize(n);
  for (auto& k : *keys)
    if (!r.F32(&k.Time) || !r.F32(&k.Value.x) || !r.F32(&k.Value.y) || !r.F32(&k.Value.z))
      return false;
  return true;
}

bool ReadKeys(D3dxAnimSetReader& r, std::vector<D3DXKEY_QUATERNION>* keys) {
  uint32_t n = 0;
  if (!r.Count(&n, 20)) return false;
  keys->resize(n);
  for (auto& k : *keys)
    if (!r.F32(&k.Time) || !r.F32(&k.Value.x) || !r.F32(&k.Value.y) || !r.F32(&k.Value.z) ||
        !r.F32(&k.Value.w))
      return false;
  return true;
}

// Lays out the block that Unpack reads, for both kinds of set. The set's own name, ticks per
// second, playback type and callback keys are not in it, so they are passed again when a set is
// created from the block.
HRESULT Pack(const std::vector<Animation>& animations, ID3DXBuffer** out) {
  Writer w;
  w.Raw(kMagic, 4);
  w.U32(static_cast<uint32_t>(animations.size()));
  for (const Animation& a : animations) {
    w.U32(static_cast<uint32_t>(a.name.size()));
    w.Raw(a.name.data(), a.name.size());
    WriteKeys(w, a.scale);
    WriteKeys(w, a.rotation);
    WriteKeys(w, a.translation);
  }
  if (FAILED(D3DXCreateBuffer(static_cast<uint32_t>(w.bytes.size()), out))) return E_OUTOFMEMORY;
  std::memcpy((*out)->GetBufferPointer(), w.bytes.data(), w.bytes.size());
  return D3D_OK;
}

// On failure the list may be partly filled, so the caller must drop it.
bool Unpack(const uint8_t* bytes, size_t size, std::vector<Animation>* animations) {
  D3dxAnimSetReader r(bytes, size);
  char magic[4];
  uint32_t count = 0;
  // 16 bytes is the smallest animation: a name length and three key counts, all zero.
  if (!r.Raw(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !r.Count(&count, 16)) return false;
  animations->resize(count);
  for (Animation& a : *animations) {
    uint32_t length = 0;
    if (!r.Count(&length, 1)) return false;
    a.name.resize(length);
    if (!r.Raw(a.name.data(), length)) return false;
    if (!ReadKeys(r, &a.scale) || !ReadKeys(r, &a.rotation) || !ReadKeys(r, &a.translation))
      return false;
  }
  // Bytes left over mean that the block is not one Pack wrote.
  return r.AtEnd();
}

template <class Key>
bool InTimeOrder(const Key* keys, uint32_t n) {
  // Starts at 1, so an empty list is not read and may be null. Equal times pass; the negated test
  // refuses a NaN next to another key.
  for (uint32_t i = 1; i < n; ++i)
    if (!(keys[i - 1].Time <= keys[i].Time)) return false;
  return true;
}

class CD3DXKeyframedAnimationSet final : public AnimationSetBase<ID3DXKeyframedAnimationSet> {
 public:
  CD3DXKeyframedAnimationSet(const char* name, double ticks, D3DXPLAYBACK_TYPE playback,
                             uint32_t capacity, uint32_t numCallbackKeys,
                             const D3DXKEY_CALLBACK* callbackKeys)
      : AnimationSetBase(name, ticks, playback, numCallbackKeys, callbackKeys),
        capacity_(capacity) {}

  uint32_t GetNumScaleKeys(uint32_t a) override {
    return a < animations_.size() ? Size(animations_[a].scale) : 0;
  }
  HRESULT GetScaleKeys(uint32_t a, D3DXKEY_VECTOR3* keys) override {
    return CopyOut(a, &Animation::scale, keys);
  }
  uint32_t GetNumRotationKeys(uint32_t a) override {
    return a < animations_.size() ? Size(animations_[a].rotation) : 0;
  }
  HRESULT GetRotationKeys(uint32_t a, D3DXKEY_QUATERNION* keys) override {
    return CopyOut(a, &Animation::rotation, keys);
  }
  uint32_t GetNumTranslationKeys(uint32_t a) override {
    return a < animations_.size() ? Size(animations_[a].translation) : 0;
  }
  HRESULT GetTranslationKeys(uint32_t a, D3DXKEY_VECTOR3* keys) override {
    return CopyOut(a, &Animation::translation, keys);
  }

  HRESULT RegisterAnimationSRTKeys(const char* name, uint32_t numScale, uint32_t numRotation,
                                   uint32_t numTranslation, const D3DXKEY_VECTOR3* scale,
                                   const D3DXKEY_QUATERNION* rotation,
                                   const D3DXKEY_VECTOR3* translation, uint32_t* index) override {
    // The checks come before the first change, so a refused call leaves the set as it was.
    // InTimeOrder reads the arrays and therefore follows the null checks.
    if (!name || animations_.size() >= capacity_ || byName_.count(name)) return D3DERR_INVALIDCALL;
    if ((numScale && !scale) || (numRotation && !rotation) || (numTranslation && !translation))
      return D3DERR_INVALIDCALL;
    if (!InTimeOrder(scale, numScale) || !InTimeOrder(rotation, numRotation) ||
        !InTimeOrder(translation, numTranslation))
      return D3DERR_INVALIDCALL;
    Animation a;
    a.name = name;
    if (numScale) a.scale.assign(scale, scale + numScale);
    if (numRotation) a.rotation.assign(rotation, rotation + numRotation);
    if (numTranslation) a.translation.assign(translation, translation + numTranslation);
    if (index) *index = static_cast<uint32_t>(animations_.size());
    Add(std::move(a));
    return D3D_OK;
  }

  HRESULT Compress(uint32_t, float, D3DXFRAME*, ID3DXBuffer** compressedData) override {
    if (!compressedData) return D3DERR_INVALIDCALL;
    return Pack(animations_, compressedData);
  }

 private:
  template <class Key>
  static uint32_t Size(const std::vector<Key>& keys) {
    return static_cast<uint32_t>(keys.size());
  }
  // One copy routine for the three lists, picked by the member pointer; the caller's array must
  // have room for the matching number of keys.
  template <class Key>
  HRESULT CopyOut(uint32_t a, std::vector<Key> Animation::*list, Key* keys) {
    if (a >= animations_.size() || !keys) return D3DERR_INVALIDCALL;
    const std::vector<Key>& from = animations_[a].*list;
    std::copy(from.begin(), from.end(), keys);
    return D3D_OK;
  }

  // The most animations the set accepts; nothing is reserved or filled in advance.
  uint32_t capacity_;
};

class CD3DXCompressedAnimationSet final : public AnimationSetBase<ID3DXCompressedAnimationSet> {
 public:
  CD3DXCompressedAnimationSet(const char* name, double ticks, D3DXPLAYBACK_TYPE playback,
                              std::vector<Animation> animations, uint32_t numCallbackKeys,
                              const D3DXKEY_CALLBACK* callbackKeys)
      : AnimationSetBase(name, ticks, playback, numCallbackKeys, callbackKeys) {
    for (Animation& a : animations) Add(std::move(a));
  }

  HRESULT GetCompressedData(ID3DXBuffer** compressedData) override {
    if (!compressedData) return D3DERR_INVALIDCALL;
    // Packs again from the unpacked keys, as the buffer given at creation is not kept.
    return Pack(animations_, compressedData);
  }
};

bool ValidSetArguments(double ticksPerSecond, D3DXPLAYBACK_TYPE playback, uint32_t numCallbackKeys,
                       const D3DXKEY_CALLBACK* callbackKeys) {
  // The negated test refuses NaN along with zero and negative rates; key times are later divided
  // by this value.
  if (!(ticksPerSecond > 0) || !std::isfinite(ticksPerSecond)) return false;
  if (playback > D3DXPLAY_PINGPONG) return false;
  return numCallbackKeys == 0 || callbackKeys != nullptr;
}

}  // namespace

HRESULT D3DXCreateKeyframedAnimationSet(const char* name, double ticksPerSecond,
                                        D3DXPLAYBACK_TYPE playback, uint32_t numAnimations,
                                        uint32_t numCallbackKeys,
                                        const D3DXKEY_CALLBACK* callbackKeys,
                                        ID3DXKeyframedAnimationSet** set) {
  if (!set || !ValidSetArguments(ticksPerSecond, playback, numCallbackKeys, callbackKeys))
    return D3DERR_INVALIDCALL;
  *set = new CD3DXKeyframedAnimationSet(name, ticksPerSecond, playback, numAnimations,
                                        numCallbackKeys, callbackKeys);
  return D3D_OK;
}

HRESULT D3DXCreateCompressedAnimationSet(const char* name, double ticksPerSecond,
                                         D3DXPLAYBACK_TYPE playback, ID3DXBuffer* compressedData,
                                         uint32_t numCallbackKeys,
                                         const D3DXKEY_CALLBACK* callbackKeys,
                                         ID3DXCompressedAnimationSet** set) {
  if (!set || !compressedData ||
      !ValidSetArguments(ticksPerSecond, playback, numCallbackKeys, callbackKeys))
    return D3DERR_INVALIDCALL;
  std::vector<Animation> animations;
  // Unpacks fully before a set is created, so refused data leaves the caller's pointer untouched.
  if (!Unpack(static_cast<const uint8_t*>(compressedData->GetBufferPointer()),
              compressedData->GetBufferSize(), &animations))
    return D3DERR_INVALIDCALL;
  *set = new CD3DXCompressedAnimationSet(name, ticksPerSecond, playback, std::move(animations),
                                         numCallbackKeys, callbackKeys);
  return D3D_OK;
}
