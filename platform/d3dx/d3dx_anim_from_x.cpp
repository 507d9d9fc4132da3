// An AnimationSet of a model file as a keyframed set: keys gathered per frame name, sorted by time,
// and the parts a file leaves out filled from the frame's transformation.
#include "platform/d3dx/d3dx_anim_from_x.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/d3dx/d3dx_hierarchy.h"

namespace {

using platform::xfile::XDataObject;
namespace xf = platform::xfile;

struct Keys {
  std::vector<D3DXKEY_VECTOR3> scale;
  std::vector<D3DXKEY_QUATERNION> rotation;
  std::vector<D3DXKEY_VECTOR3> translation;
};

enum KeyType : uint32_t { kRotation = 0, kScale = 1, kPosition = 2, kMatrix = 3, kMatrixToo = 4 };

// The frame an Animation drives: a reference to it, or a frame written inside.
const XDataObject* Target(const XDataObject& animation) {
  // The first match wins: a reference counts whatever it points to, an object written inside only
  // if it is a frame.
  for (const auto& c : animation.children)
    if (c.reference || c.object->IsType(xf::TID_D3DRMFrame)) return c.object;
  return nullptr;
}

bool D3dxAnimFromXFail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

void AddKey(uint32_t type, float time, const float* v, uint32_t n, Keys* keys) {
  if (type == kRotation && n == 4) {
    // The scalar part moves from first to last place: the file's (0.8, 0.6, 0, 0) becomes (-0.6,
    // 0, 0, 0.8).
    keys->rotation.push_back({time, D3DXQUATERNION(-v[1], -v[2], -v[3], v[0])});
  } else if (type == kScale && n == 3) {
    keys->scale.push_back({time, D3DXVECTOR3(v[0], v[1], v[2])});
  } else if (type == kPosition && n == 3) {
    keys->translation.push_back({time, D3DXVECTOR3(v[0], v[1], v[2])});
  } else if ((type == kMatrix || type == kMatrixToo) && n == 16) {
    D3DXMATRIX m;
    std::memcpy(&m.m[0][0], v, 64);
    D3DXVECTOR3 s, t;
    D3DXQUATERNION q;
    // A matrix that cannot be decomposed adds nothing, so no single part gets a key from it.
    if (FAILED(D3DXMatrixDecompose(&s, &q, &t, &m))) return;
    keys->scale.push_back({time, s});
    keys->rotation.push_back({time, q});
    keys->translation.push_back({time, t});
  }
}

bool ReadAnimationKey(const XDataObject& o, Keys* keys, std::string* reason) {
  const std::vector<uint8_t>& d = o.data;
  size_t at = 0;
  auto u32 = [&](uint32_t* v) {
    if (d.size() - at < 4) return false;
    std::memcpy(v, d.data() + at, 4);
    at += 4;
    return true;
  };
  uint32_t type = 0, count = 0;
  // A key takes at least 8 bytes, its time and its float count, so a count the block cannot hold
  // is refused before the loop: with 20 bytes left, 2 is the most.
  if (!u32(&type) || !u32(&count) || count > (d.size() - at) / 8)
    return D3dxAnimFromXFail(reason, "animation key shorter than its count");
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t time = 0, n = 0;
    // Checked before the allocation below, because n comes from the file.
    if (!u32(&time) || !u32(&n) || n > (d.size() - at) / 4)
      return D3dxAnimFromXFail(reason, "animation key shorter than its count");
    std::vector<float> values(n);
    if (n) std::memcpy(values.data(), d.data() + at, n * 4u);
    at += n * 4u;
    AddKey(type, static_cast<float>(time), values.data(), n, keys);
  }
  return true;
}

template <class Key>
void SortByTime(std::vector<Key>* keys) {
  // Keys of one frame may come from several blocks and so be out of order, which
  // RegisterAnimationSRTKeys refuses. The stable sort keeps file order among equal times.
  std::stable_sort(keys->begin(), keys->end(),
                   [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

// Gives each empty list one key at time 0, which then holds for every position. Without a frame,
// or when its matrix cannot be decomposed, that key is the identity.
void FillFromFrame(const D3DXFRAME* frame, Keys* keys) {
  D3DXVECTOR3 s(1, 1, 1), t(0, 0, 0);
  D3DXQUATERNION q(0, 0, 0, 1);
  if (frame && FAILED(D3DXMatrixDecompose(&s, &q, &t, &frame->TransformationMatrix))) {
    s = D3DXVECTOR3(1, 1, 1), t = D3DXVECTOR3(0, 0, 0), q = D3DXQUATERNION(0, 0, 0, 1);
  }
  if (keys->scale.empty()) keys->scale.push_back({0, s});
  if (keys->rotation.empty()) keys->rotation.push_back({0, q});
  if (keys->translation.empty()) keys->translation.push_back({0, t});
}

}  // namespace

HRESULT BuildAnimationSetFromX(const XDataObject& setObject, double ticksPerSecond,
                               const D3DXFRAME* root, ID3DXKeyframedAnimationSet** set,
                               std::string* reason) {
  // The map sorts by name, so this list keeps the sequence in which frames first appear, and the
  // animations are numbered that way.
  std::vector<std::string> order;
  std::map<std::string, Keys> byFrame;
  for (const auto& c : setObject.children) {
    if (c.reference || !c.object->IsType(xf::TID_D3DRMAnimation)) continue;
    const XDataObject* target = Target(*c.object);
    if (!target || target->name.empty()) continue;
    // Two Animations for the same frame share one entry, because the set refuses a second
    // animation of the same name.
    auto [it, added] = byFrame.try_emplace(target->name);
    if (added) order.push_back(target->name);
    for (const auto& k : c.object->children)
      if (!k.reference && k.object->IsType(xf::TID_D3DRMAnimationKey) &&
          !ReadAnimationKey(*k.object, &it->second, reason))
        return E_FAIL;
  }
  // Created only after the keys are read: the set's capacity is fixed at creation, and a short
  // block returns above with no set to release.
  HRESULT hr =
      D3DXCreateKeyframedAnimationSet(setObject.name.c_str(), ticksPerSecond, D3DXPLAY_LOOP,
                                      static_cast<uint32_t>(order.size()), 0, nullptr, set);
  if (FAILED(hr)) return hr;
  for (const std::string& name : order) {
    Keys& k = byFrame[name];
    SortByTime(&k.scale);
    SortByTime(&k.rotation);
    SortByTime(&k.translation);
    FillFromFrame(D3DXFrameFind(root, name.c_str()), &k);
    hr = (*set)->RegisterAnimationSRTKeys(
        name.c_str(), static_cast<uint32_t>(k.scale.size()),
        static_cast<uint32_t>(k.rotation.size()), static_cast<uint32_t>(k.translation.size()),
        k.scale.data(), k.rotation.data(), k.translation.data(), nullptr);
    // Undoes the creation, so a failed call does not leave the caller a half-filled set.
    if (FAILED(hr)) {
      (*set)->Release();
      *set = nullptr;
      D3dxAnimFromXFail(reason, "animation keys refused");
      return hr;
    }
  }
  return S_OK;
}
