// The model object: loading, animation requests, placement and tint.
#include "guild/model_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "guild/guild_field_map.h"
#include "scene/field/field_map.h"
#include "scene/field/model.h"
#include "scene/field/model_hierarchy.h"

namespace pellix {

namespace {

// Runs a model through its life: Load fetches it and saves its material colours, StartAnime
// records a request, and Update runs the schedule, switches the animation, places, tints and
// advances the model. Load and TintMaterials both walk the materials through this visitor, so the
// saved colours match the materials by position; a change of the walk must serve both.
template <typename Visit>
void ForEachMaterial(CModel* model, Visit&& visit) {
  if (model == nullptr || model->object == nullptr) return;
  VisitModelContainers(model->object->rootFrame, [&](D3DObjFrame*, D3DObjMeshContainer* c) {
    for (D3DXMATERIAL& material : c->materials) visit(material.MatD3D);
    return S_OK;
  });
}

}  // namespace

// The left matrix applies first: the model is scaled, then turned about the centre, then moved. A
// row size of 2 and a scale of 1.5 give 3 on that axis. The yaw has a half turn added, so an angle
// of 0 turns the model by pi.
D3DXMATRIX ModelWorldMatrix(const CObject& object) {
  D3DXMATRIX scaling, turn;
  const float size = object.row.size;
  D3DXMatrixScaling(&scaling, size * object.scale.x, size * object.scale.y, size * object.scale.z);
  D3DXQUATERNION rotation;
  D3DXQuaternionRotationYawPitchRoll(&rotation, object.angle.y + std::numbers::pi_v<float>,
                                     object.angle.x, object.angle.z);
  const D3DXVECTOR3 place = object.pos + object.offset;
  D3DXMatrixAffineTransformation(&turn, 1, &object.center, &rotation, &place);
  return scaling * turn;
}

CModel* CModelObj::model() const { return map_ != nullptr ? map_->model : nullptr; }

void CModelObj::Release() {
  map_.reset();
  current_.clear();
  baseDiffuse_.clear();
}

bool CModelObj::Load(const char* name) {
  Release();
  map_ = LoadGuildFieldMap(name, nullptr);
  CModel* loaded = model();
  if (loaded == nullptr) return false;
  loaded->flags &= ~CModel::kAnimated;
  ForEachMaterial(loaded, [this](const D3DMATERIAL9& m) { baseDiffuse_.push_back(m.Diffuse); });
  // White stands for the untouched colours just saved, so a white object needs no tinting pass.
  tint_ = 0xFFFFFFFF;
  return true;
}

// The request stays, so the next Update sets the same animation again, without a blend.
void CModelObj::StopAnime() { current_.clear(); }

void CModelObj::StartAnime(const char* name, bool loop, double elapsed) {
  requested_ = name != nullptr ? name : "";
  if (CModel* m = model(); m != nullptr && m->object != nullptr) {
    D3DObject* object = m->object;
    object->flags =
        loop ? object->flags & ~D3DObject::kPlayOnceBits : object->flags | D3DObject::kPlayOnceBits;
  }
  // The negative step marks a start, not passing time. With 1.5 elapsed, the schedule and the
  // model advance by 0, while SwitchAnimation takes the absolute value and begins a new animation
  // 1.5 in.
  Update(-elapsed);
}

double CModelObj::GetAnimeTime(const char* name) {
  CModel* m = model();
  if (m == nullptr || m->object == nullptr) return 0;
  const bool current = name == nullptr || *name == '\0';
  return m->object->GetAnimationPeriod(current ? current_.c_str() : name);
}

void CModelObj::Update(double step) {
  CModel* m = model();
  if (!IsActive() || m == nullptr) return;
  RunOwnSchedule(std::max(step, 0.0));
  SwitchAnimation(step);
  PlaceModel();
  TintMaterials();
  m->flags = IsShown() ? m->flags | CModel::kDrawn : m->flags & ~CModel::kDrawn;
  CModel::Advance(m, map_.get(), timeRate * std::max(step, 0.0));
}

void CModelObj::SwitchAnimation(double step) {
  // A request equal to the running animation ends here, so repeating it does not restart it.
  D3DObject* object = model()->object;
  if (object == nullptr || object->setCount == 0 || requested_.empty() || requested_ == current_)
    return;
  // The first animation has nothing to blend from, so it starts at once.
  object->SetAnimation(requested_.c_str(), current_.empty() ? 0.0 : kAnimationBlend);
  object->AdvanceTime(std::fabs(step));
  current_ = requested_;
}

void CModelObj::PlaceModel() { CModel::SetWorld(model(), ModelWorldMatrix(*this)); }

void CModelObj::TintMaterials() {
  const uint32_t tint = PackObjectColor(color);
  // The packed colour is compared so that the materials are walked only after a change.
  if (tint == tint_) return;
  tint_ = tint;
  const float channel[4] = {(tint >> 16 & 0xFF) / 255.0f, (tint >> 8 & 0xFF) / 255.0f,
                            (tint & 0xFF) / 255.0f, (tint >> 24) / 255.0f};
  size_t i = 0;
  ForEachMaterial(model(), [&](D3DMATERIAL9& m) {
    if (i >= baseDiffuse_.size()) return;
    // The tint multiplies the saved colour, not the current one; otherwise tints would pile up. A
    // base of 0.8 with a channel of 128 gives about 0.4 each time.
    const D3DCOLORVALUE& base = baseDiffuse_[i++];
    m.Diffuse = {base.r * channel[0], base.g * channel[1], base.b * channel[2],
                 base.a * channel[3]};
  });
}

}  // namespace pellix
