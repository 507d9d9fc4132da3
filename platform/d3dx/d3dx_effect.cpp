// Effects: parameters kept on the processor and handed to the pass's program as uniforms when a
// pass begins and at each CommitChanges; the passes' render states saved at Begin and put back at End.
#include "platform/d3dx/d3dx_effect.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <span>

#include "platform/d3dx/d3dx_effect_gl.h"

namespace {

// Guards installedHooks for both the setter and the copy made in Hooks.
std::mutex hooksMutex;
EffectDeviceHooks installedHooks;

// Returns a copy taken under the lock, so the hooks are later called without holding the mutex. An
// effect keeps its own copy, and a later SetEffectDeviceHooks reaches only effects created after
// it.
EffectDeviceHooks Hooks() {
  std::lock_guard lock(hooksMutex);
  return installedHooks;
}

// A handle given back by the effect matches at once by its address; other text is compared by
// content. A null handle matches nothing and never reaches the string comparison.
bool Matches(D3DXHANDLE handle, const std::string& name) {
  return handle != nullptr && (handle == name.c_str() || name == handle);
}

// Counts whole four-byte slots, the upper limit for SetFloats and GetFloats: a parameter of 12
// bytes takes at most 3 values. An odd remainder is dropped, so 14 bytes also give 3.
uint32_t FloatSlots(const EffectParamDecl& decl) { return decl.bytes / 4; }

// Vectors, matrices and raw blocks fall under this as well as single floats. Int and Bool are kept
// as a 32-bit integer, and a texture has no numeric value.
bool HoldsFloats(EffectParamType type) {
  return type != EffectParamType::Int && type != EffectParamType::Bool &&
         type != EffectParamType::Texture;
}

}  // namespace

void SetEffectDeviceHooks(EffectDeviceHooks hooks) {
  std::lock_guard lock(hooksMutex);
  installedHooks = std::move(hooks);
}

// Takes its own reference on the device. programs must run parallel to file.techniques and their
// passes, since a program is found as programs_[technique][pass]. The names behind the handles are
// not changed after construction, so handles stay valid as long as the effect lives.
ID3DXEffect::ID3DXEffect(IDirect3DDevice9* device, EffectFileDecl file, EffectDeviceHooks hooks,
                         std::vector<std::vector<std::unique_ptr<EffectProgram>>> programs)
    : device_(device),
      hooks_(std::move(hooks)),
      techniques_(std::move(file.techniques)),
      programs_(std::move(programs)) {
  device_->AddRef();
  for (EffectParamDecl& decl : file.params) {
    Param& param = params_.emplace_back();
    // The starting value is copied before the declaration is moved away. SetFloats checks against
    // decl.bytes but writes into value, so the two sizes have to agree.
    param.value = decl.initial;
    param.decl = std::move(decl);
  }
}

ID3DXEffect::~ID3DXEffect() {
  // An effect destroyed between Begin and End still puts the render states back, which needs the
  // device reference released further down.
  if (begun_) End();
  for (Param& param : params_) {
    if (param.texture != nullptr) param.texture->Release();
  }
  device_->Release();
}

// Searches in file order, so the first of two parameters with the same name wins. Callers treat
// the null result as an invalid call.
ID3DXEffect::Param* ID3DXEffect::Find(D3DXHANDLE name) {
  for (Param& param : params_) {
    if (Matches(name, param.decl.name)) return &param;
  }
  return nullptr;
}

int ID3DXEffect::FindTechnique(D3DXHANDLE name) const {
  for (size_t i = 0; i < techniques_.size(); ++i) {
    if (Matches(name, techniques_[i].name)) return int(i);
  }
  return -1;
}

D3DXHANDLE ID3DXEffect::GetTechnique(uint32_t index) {
  return index < techniques_.size() ? techniques_[index].name.c_str() : nullptr;
}

D3DXHANDLE ID3DXEffect::GetTechniqueByName(const char* name) {
  const int index = FindTechnique(name);
  return index < 0 ? nullptr : techniques_[index].name.c_str();
}

D3DXHANDLE ID3DXEffect::GetParameterByName(D3DXHANDLE parent, const char* name) {
  if (parent != nullptr) return nullptr;  // parameters have no members
  const Param* param = Find(name);
  return param != nullptr ? param->decl.name.c_str() : nullptr;
}

HRESULT ID3DXEffect::SetTechnique(D3DXHANDLE technique) {
  const int index = FindTechnique(technique);
  // The technique is fixed between Begin and End, because technique_ and pass_ together index the
  // passes and programs in use.
  if (index < 0 || begun_) return D3DERR_INVALIDCALL;
  technique_ = index;
  return D3D_OK;
}

D3DXHANDLE ID3DXEffect::GetCurrentTechnique() { return techniques_[technique_].name.c_str(); }

// Gathers the states of all passes in the current technique, not just the first, since End
// restores them in one go. It must run before a pass sets anything, while the device still holds
// the caller's values.
void ID3DXEffect::SaveStates() {
  saved_.clear();
  for (const EffectPassDecl& pass : techniques_[technique_].passes) {
    for (const EffectStateDecl& state : pass.states) {
      const bool known = std::any_of(saved_.begin(), saved_.end(),
                                     [&](const SavedState& s) { return s.state == state.state; });
      // A state set by several passes is recorded once, so End sets it back once.
      if (known) continue;
      uint32_t value = 0;
      // A state the device will not report is left out, and End then does not touch it.
      if (SUCCEEDED(device_->GetRenderState(D3DRENDERSTATETYPE(state.state), &value))) {
        saved_.push_back({state.state, value});
      }
    }
  }
}

// A second Begin without End is refused; it would otherwise save the effect's own states over the
// caller's. With D3DXFX_DONOTSAVESTATE saved_ stays empty, as End cleared it, and the next End
// restores nothing.
HRESULT ID3DXEffect::Begin(uint32_t* passes, uint32_t flags) {
  if (begun_) return D3DERR_INVALIDCALL;
  begun_ = true;
  pass_ = -1;
  saveStates_ = (flags & D3DXFX_DONOTSAVESTATE) == 0;
  if (saveStates_) SaveStates();
  if (passes != nullptr) *passes = uint32_t(techniques_[technique_].passes.size());
  return D3D_OK;
}

HRESULT ID3DXEffect::BeginPass(uint32_t pass) {
  // Passes do not nest: pass_ is -1 outside a pass, and EndPass must bring it back there before
  // another pass begins.
  if (!begun_ || pass_ >= 0 || pass >= techniques_[technique_].passes.size())
    return D3DERR_INVALIDCALL;
  pass_ = int(pass);
  for (const EffectStateDecl& state : techniques_[technique_].passes[pass].states) {
    device_->SetRenderState(D3DRENDERSTATETYPE(state.state), state.value);
  }
  // The program is put in use before Upload sets its uniforms. A null program, from a pass without
  // shader text, selects the fixed-function pipeline.
  if (hooks_.use) hooks_.use(device_, programs_[technique_][pass].get());
  // Everything is uploaded, changed or not: the dirty flags belong to the parameters, not to the
  // programs, so this pass's program may lack values already sent to another one.
  Upload(true);
  return D3D_OK;
}

// The pass is offered to the device again: the viewport may have changed since BeginPass.
HRESULT ID3DXEffect::CommitChanges() {
  // Outside a pass there is no program to update. The dirty flags stay set, and the next BeginPass
  // uploads all values anyway.
  if (pass_ < 0) return D3D_OK;
  if (hooks_.use) hooks_.use(device_, programs_[technique_][pass_].get());
  Upload(false);
  return D3D_OK;
}

HRESULT ID3DXEffect::EndPass() {
  if (pass_ < 0) return D3DERR_INVALIDCALL;
  // Only the pass index is cleared. The program and render states remain on the device until the
  // next BeginPass or End replaces them.
  pass_ = -1;
  return D3D_OK;
}

// Also closes a pass left open, since it resets pass_ itself.
HRESULT ID3DXEffect::End() {
  if (!begun_) return D3DERR_INVALIDCALL;
  begun_ = false;
  pass_ = -1;
  // Hands drawing back to the fixed-function pipeline.
  if (hooks_.use) hooks_.use(device_, nullptr);
  for (const SavedState& state : saved_)
    device_->SetRenderState(D3DRENDERSTATETYPE(state.state), state.value);
  // Emptied so that a later Begin that saves nothing cannot lead to restoring these old values.
  saved_.clear();
  return D3D_OK;
}

// Needs a pass in progress, since pass_ is used as an index. Without a program the textures are
// still bound to their stages, while numeric values are skipped.
void ID3DXEffect::Upload(bool all) {
  EffectProgram* program = programs_[technique_][pass_].get();
  for (Param& param : params_) {
    if (!all && !param.dirty) continue;
    param.dirty = false;
    const EffectParamDecl& decl = param.decl;
    if (decl.type == EffectParamType::Texture) {
      // Set to none, the stage is unbound, so that nothing samples an earlier draw's texture; a
      // parameter never set leaves the stage to the caller.
      if (param.textureSet) device_->SetTexture(decl.stage, param.texture);
      // A sampler uniform holds the number of its texture unit, so the program receives the stage
      // and not the texture.
      const int32_t stage = int32_t(decl.stage);
      if (program != nullptr) program->SetInts(decl.name, &stage, 1);
      continue;
    }
    if (program == nullptr) continue;
    if (decl.type == EffectParamType::Int || decl.type == EffectParamType::Bool) {
      program->SetInts(decl.name, reinterpret_cast<const int32_t*>(param.value.data()), 1);
    } else if (decl.type == EffectParamType::Matrix) {
      program->SetMatrix(decl.name, reinterpret_cast<const float*>(param.value.data()));
    } else {
      program->SetFloats(decl.name, reinterpret_cast<const float*>(param.value.data()),
                         FloatSlots(decl));
    }
  }
}

// The common path of the float, vector and matrix setters. Fewer values than the parameter holds
// are allowed and leave the rest as it was; more are refused without writing any.
HRESULT ID3DXEffect::SetFloats(D3DXHANDLE parameter, const float* values, uint32_t count) {
  Param* param = Find(parameter);
  if (param == nullptr || values == nullptr || param->decl.type == EffectParamType::Texture)
    return D3DERR_INVALIDCALL;
  if (count > FloatSlots(param->decl)) return D3DERR_INVALIDCALL;
  if (HoldsFloats(param->decl.type)) {
    std::memcpy(param->value.data(), values, size_t(count) * 4);
  } else if (count > 0) {
    // An integer parameter takes only the first value, converted: 2.7 is stored as 2 in an Int,
    // while 0.5 becomes 1 in a Bool because it is not zero.
    const bool truth = param->decl.type == EffectParamType::Bool;
    const int32_t whole = truth ? int32_t(values[0] != 0.0f) : int32_t(values[0]);
    std::memcpy(param->value.data(), &whole, 4);
  }
  param->dirty = true;
  return D3D_OK;
}

// Mirrors SetFloats. For Int and Bool only values[0] is written, so further elements keep what the
// caller had in them.
HRESULT ID3DXEffect::GetFloats(D3DXHANDLE parameter, float* values, uint32_t count) {
  Param* param = Find(parameter);
  if (param == nullptr || values == nullptr || param->decl.type == EffectParamType::Texture)
    return D3DERR_INVALIDCALL;
  if (count > FloatSlots(param->decl)) return D3DERR_INVALIDCALL;
  if (HoldsFloats(param->decl.type)) {
    std::memcpy(values, param->value.data(), size_t(count) * 4);
  } else if (count > 0) {
    int32_t whole = 0;
    std::memcpy(&whole, param->value.data(), 4);
    values[0] = float(whole);
  }
  return D3D_OK;
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE parameter, float value) {
  return SetFloats(parameter, &value, 1);
}
HRESULT ID3DXEffect::GetFloat(D3DXHANDLE parameter, float* value) {
  return GetFloats(parameter, value, 1);
}

HRESULT ID3DXEffect::SetFloatArray(D3DXHANDLE parameter, const float* values, uint32_t count) {
  return SetFloats(parameter, values, count);
}

HRESULT ID3DXEffect::SetInt(D3DXHANDLE parameter, int32_t value) {
  Param* param = Find(parameter);
  if (param == nullptr) return D3DERR_INVALIDCALL;
  if (param->decl.type == EffectParamType::Int || param->decl.type == EffectParamType::Bool) {
    const int32_t stored = param->decl.type == EffectParamType::Bool ? int32_t(value != 0) : value;
    std::memcpy(param->value.data(), &stored, 4);
    param->dirty = true;
    return D3D_OK;
  }
  // Other types take the number as a float in their first slot, 3 becoming 3.0. A texture is
  // refused inside SetFloats.
  return SetFloat(parameter, float(value));
}

HRESULT ID3DXEffect::GetInt(D3DXHANDLE parameter, int32_t* value) {
  Param* param = Find(parameter);
  if (param == nullptr || value == nullptr) return D3DERR_INVALIDCALL;
  if (param->decl.type == EffectParamType::Int || param->decl.type == EffectParamType::Bool) {
    std::memcpy(value, param->value.data(), 4);
    return D3D_OK;
  }
  float stored = 0;
  const HRESULT hr = GetFloat(parameter, &stored);
  // The fraction is cut toward zero, so a stored -1.5 reads as -1. On failure the caller's value
  // is untouched.
  if (SUCCEEDED(hr)) *value = int32_t(stored);
  return hr;
}

HRESULT ID3DXEffect::SetBool(D3DXHANDLE parameter, BOOL value) {
  return SetInt(parameter, value != 0 ? 1 : 0);
}

HRESULT ID3DXEffect::GetBool(D3DXHANDLE parameter, BOOL* value) {
  int32_t stored = 0;
  const HRESULT hr = GetInt(parameter, &stored);
  if (SUCCEEDED(hr) && value != nullptr) *value = stored != 0 ? TRUE : FALSE;
  return hr;
}

// Components beyond the parameter's size are dropped rather than refused: a two-float parameter
// takes x and y.
HRESULT ID3DXEffect::SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) {
  const Param* param = Find(parameter);
  if (param == nullptr || vector == nullptr) return D3DERR_INVALIDCALL;
  const float values[4] = {vector->x, vector->y, vector->z, vector->w};
  return SetFloats(parameter, values, std::min(4u, FloatSlots(param->decl)));
}

HRESULT ID3DXEffect::GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) {
  const Param* param = Find(parameter);
  if (param == nullptr || vector == nullptr) return D3DERR_INVALIDCALL;
  // Zeroed first, so components the parameter lacks read as 0: a two-float parameter holding 5 and
  // 6 gives (5, 6, 0, 0).
  float values[4] = {};
  const HRESULT hr = GetFloats(parameter, values, std::min(4u, FloatSlots(param->decl)));
  if (SUCCEEDED(hr)) *vector = D3DXVECTOR4(values[0], values[1], values[2], values[3]);
  return hr;
}

HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) {
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  // Passes the 16 floats in the order they lie in memory, without transposing. A parameter smaller
  // than 64 bytes is refused by the count check.
  return SetFloats(parameter, &matrix->m[0][0], 16);
}

HRESULT ID3DXEffect::GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) {
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  return GetFloats(parameter, &matrix->m[0][0], 16);
}

HRESULT ID3DXEffect::SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) {
  Param* param = Find(parameter);
  if (param == nullptr || param->decl.type != EffectParamType::Texture) return D3DERR_INVALIDCALL;
  // The new reference is taken before the old one is released, so that setting the same texture
  // again cannot destroy it in between.
  if (texture != nullptr) texture->AddRef();
  if (param->texture != nullptr) param->texture->Release();
  param->texture = texture;
  param->textureSet = true;
  param->dirty = true;
  return D3D_OK;
}

HRESULT ID3DXEffect::GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) {
  Param* param = Find(parameter);
  if (param == nullptr || texture == nullptr || param->decl.type != EffectParamType::Texture) {
    return D3DERR_INVALIDCALL;
  }
  *texture = param->texture;
  // The caller receives a reference of its own and must release it.
  if (*texture != nullptr) (*texture)->AddRef();
  return D3D_OK;
}

// No conversion takes place, unlike in SetFloats: an Int parameter must be given the bytes of an
// integer. A shorter block replaces only the leading bytes.
HRESULT ID3DXEffect::SetValue(D3DXHANDLE parameter, const void* data, uint32_t bytes) {
  Param* param = Find(parameter);
  if (param == nullptr || data == nullptr || param->decl.type == EffectParamType::Texture)
    return D3DERR_INVALIDCALL;
  if (bytes > param->value.size()) return D3DERR_INVALIDCALL;
  std::memcpy(param->value.data(), data, bytes);
  param->dirty = true;
  return D3D_OK;
}

HRESULT ID3DXEffect::GetValue(D3DXHANDLE parameter, void* data, uint32_t bytes) {
  Param* param = Find(parameter);
  if (param == nullptr || data == nullptr || param->decl.type == EffectParamType::Texture)
    return D3DERR_INVALIDCALL;
  if (bytes > param->value.size()) return D3DERR_INVALIDCALL;
  std::memcpy(data, param->value.data(), bytes);
  return D3D_OK;
}

HRESULT ID3DXEffect::OnLostDevice() { return D3D_OK; }
HRESULT ID3DXEffect::OnResetDevice() { return D3D_OK; }

namespace {

// Used for files that do not read or compile. The caller owns the message buffer.
HRESULT Refuse(ID3DXBuffer** errors, const std::string& text) {
  if (errors != nullptr) *errors = MakeTextBuffer(text);
  return E_FAIL;
}

}  // namespace

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, uint32_t size,
                         const D3DXMACRO* defines, ID3DXInclude* include, uint32_t flags,
                         ID3DXEffectPool* pool, ID3DXEffect** effect, ID3DXBuffer** errors) {
  // Cleared before any check, so a refused call does not leave an old pointer behind for the
  // caller to read or release.
  if (errors != nullptr) *errors = nullptr;
  if (effect == nullptr) return D3DERR_INVALIDCALL;
  *effect = nullptr;
  if (device == nullptr || data == nullptr || defines != nullptr || include != nullptr ||
      pool != nullptr) {
    return D3DERR_INVALIDCALL;
  }
  EffectFileDecl file;
  std::string message;
  if (!ParseEffectFile(std::span(static_cast<const uint8_t*>(data), size), &file, &message)) {
    return Refuse(errors, message);
  }
  EffectDeviceHooks hooks = Hooks();
  // Without an installed compile hook the whole set is replaced, including an installed use hook.
  if (!hooks.compile) hooks = GlEffectHooksFor(device);
  std::vector<std::vector<std::unique_ptr<EffectProgram>>> programs(file.techniques.size());
  for (size_t t = 0; t < file.techniques.size(); ++t) {
    for (const EffectPassDecl& pass : file.techniques[t].passes) {
      // The slot is added before the pass is examined, so a pass without a program keeps a null
      // entry and later passes keep their index.
      std::unique_ptr<EffectProgram>& program = programs[t].emplace_back();
      if (!hooks.compile || (pass.vertex.empty() && pass.fragment.empty())) continue;
      program = hooks.compile(device, pass.vertex, pass.fragment, &message);
      if (program == nullptr) {
        // The slot just added is the last one, so size minus one is the pass index. The second
        // pass of a technique named Glow reports "Glow pass 1: " and the compiler's text.
        const std::string pass = std::to_string(programs[t].size() - 1);
        return Refuse(errors, file.techniques[t].name + " pass " + pass + ": " + message);
      }
    }
  }
  *effect = new ID3DXEffect(device, std::move(file), std::move(hooks), std::move(programs));
  return D3D_OK;
}
