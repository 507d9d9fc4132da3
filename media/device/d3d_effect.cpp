// `D3DEffect`: the effect list, loading an effect file, finding one by path and the one active
// effect.
#include "media/device/d3d_effect.h"

#include <algorithm>
#include <mutex>

#include "core/log.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

// Keeps the loaded effects in one list, with at most one of them active. A record joins the list
// when constructed and leaves it when its count reaches 0; loading compiles a file into the
// record, and the search by path walks the list so that one compiled effect can serve several
// users. Both the list and the active pointer are changed here under the graphics lock, and
// beginning an effect first ends whichever was still active.
D3DEffect* ActiveEffect = nullptr;

std::vector<D3DEffect*>& EffectList() {
  static std::vector<D3DEffect*> list;
  return list;
}

namespace {
const char* NameOrNone(const D3DEffect* effect) {
  return effect->name.empty() ? "(no name)" : effect->name.c_str();
}
}  // namespace

D3DEffect::D3DEffect() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  EffectList().push_back(this);
}

D3DEffect::~D3DEffect() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // An active effect is ended and forgotten before its object is released, or ActiveEffect would
  // point at a freed record.
  if (ActiveEffect == this) {
    LogPrintf("%s: %s", "D3DEffect::destructor", NameOrNone(this));
    ActiveEffect = nullptr;
    if (effect != nullptr) effect->End();
  }
  if (effect != nullptr) effect->Release();
  effect = nullptr;
  auto& list = EffectList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int32_t D3DEffect::Release() {
  const int32_t left = --count;
  if (left == 0) delete this;
  return left;
}

HRESULT D3DEffect::Load(const char* newPath) {
  // The old object goes first, so a failed load leaves the record without an effect while path and
  // name keep their earlier values.
  if (effect != nullptr) effect->Release();
  effect = nullptr;
  uint32_t size = 0;
  FileBlock file = ReadWholeFile(0, newPath, &size);
  // A missing file is a failure of its own kind, not a lack of memory.
  if (file == nullptr) return E_FAIL;

  IDirect3DDevice9* device = TheD3DApplication != nullptr ? TheD3DApplication->device : nullptr;
  ID3DXBuffer* errors = nullptr;
  HRESULT hr =
      D3DXCreateEffect(device, file.get(), size, nullptr, nullptr,
                       D3DXSHADER_SKIPVALIDATION | D3DXFX_NOT_CLONEABLE, nullptr, &effect, &errors);
  // The compiler can hand back a message buffer on success too, holding warnings, so it is
  // released either way.
  if (errors != nullptr) {
    if (FAILED(hr)) LogPrintf("%s", static_cast<const char*>(errors->GetBufferPointer()));
    errors->Release();
  }
  if (SUCCEEDED(hr)) {
    path = newPath;
    if (name.empty()) name = platform::LastComponent(newPath);
    return hr;
  }
  LogPrintf("%s: %s \"%s\"", "D3DEffect::Load", D3DErrorText(hr),
            newPath != nullptr ? newPath : "(NULL)");
  return hr;
}

HRESULT D3DEffect::Begin() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  if (ActiveEffect != nullptr) {
    D3DEffect* other = ActiveEffect;
    LogPrintf("%s: %s", "D3DEffect::Begin", NameOrNone(other));
    ActiveEffect = nullptr;
    // This may be the same effect, still active; it is then ended here and begun afresh below.
    if (other->effect != nullptr) other->effect->End();
  }
  // A record without an effect object cannot begin, nor be ended by its users.
  if (effect == nullptr) return E_FAIL;
  ActiveEffect = this;
  // With flags 0, D3DX saves the device state here and puts it back at End.
  return effect->Begin(nullptr, 0);
}

HRESULT D3D_LoadEffect(D3DEffect** out, const char* path) {
  *out = nullptr;
  auto* record = new D3DEffect();
  const HRESULT hr = record->Load(path);
  if (FAILED(hr)) {
    record->Release();
    return hr;
  }
  *out = record;
  return hr;
}

D3DEffect* D3D_FindEffect(const char* path) {
  if (path == nullptr) return nullptr;
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  for (D3DEffect* record : EffectList()) {
    // A record whose load failed before it got a path cannot match.
    if (!record->path.empty() && lstrcmpiA(record->path.c_str(), path) == 0) return record;
  }
  return nullptr;
}
