// The procedural model task: its animation, orientation and draw.
#include "scene/effects/effect_model.h"

#include <algorithm>
#include <cstring>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "scene/effects/billboard.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_texture.h"

namespace {

// Animates one procedural model and draws it. On each update the tracks compute current values
// from the untouched `start` values and `localTime`, so nothing accumulates from step to step.
// Colours and alpha are then written into the model, while position, scale, turn and UV rectangle
// take effect in `Draw` as matrices. A model that faces the camera reads `g_effectView`, so the
// view must be captured before it is drawn.
bool Moves(const MotionEvaluator& track) { return track.function != NoMotion; }

uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }

// `alpha` must be within 0..255, since higher bits would be lost in the shift.
uint32_t EffectModelWithAlpha(uint32_t argb, uint32_t alpha) {
  return (argb & 0x00FFFFFF) | alpha << 24;
}

// The start colour through its evaluator, packed; the current one when it has none.
uint32_t EvaluateColor(const MotionEvaluator& track, uint32_t startColor, uint32_t current,
                       double time, double duration) {
  // Returning the current colour keeps the alpha that `UpdateAlpha` has put into it, so a row
  // without a track does not count as changed.
  if (!Moves(track)) return current;
  float from[4], now[4];
  UnpackColor(startColor, from);
  // Starts the result at the start colour, so that a component the evaluator leaves alone still
  // has a defined value.
  std::memcpy(now, from, sizeof(now));
  track(now, from, time, duration);
  return PackColor(now);
}

// The clip plane 0 and its enable, set for the guard's life and put back afterwards.
class ClipPlaneGuard {
 public:
  explicit ClipPlaneGuard(const float* plane) : device_(D3DDevice()) {
    // Read before the plane is overwritten; the destructor restores it only if this read
    // succeeded.
    saved_ = SUCCEEDED(device_->GetClipPlane(0, old_));
    device_->SetClipPlane(0, plane);
  }
  ~ClipPlaneGuard() {
    if (saved_) device_->SetClipPlane(0, old_);
  }
  ClipPlaneGuard(const ClipPlaneGuard&) = delete;
  ClipPlaneGuard& operator=(const ClipPlaneGuard&) = delete;

 private:
  IDirect3DDevice9* device_;
  float old_[4] = {};
  bool saved_ = false;
};

void DrawModelClipped(C3DModel& model, const float* plane) {
  const ClipPlaneGuard clip(plane);
  // Guards end in reverse order, so the clip enable is put back before the plane is.
  const orvane::graphic::render_state_guard_t enable(D3DRS_CLIPPLANEENABLE, uint32_t{1});
  model.Draw();
}

}  // namespace

// The rectangle {0.25, 0.5, 0.75, 1} gives a scale of 0.5 by 0.5 and a shift of (0.25, 0.5), so u
// = 1 lands on 1 * 0.5 + 0.25 = 0.75, the right edge.
D3DXMATRIX UVTransform(const float* uv) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._11 = uv[2] - uv[0];
  m._22 = uv[3] - uv[1];
  m._31 = uv[0];
  m._32 = uv[1];
  return m;
}

// The spawn is kept whole in `start` as the base the tracks work from; the fields of the same
// names begin as copies and hold the current values.
CEffectModel::CEffectModel(const EffectModelSpawn& spawn, double duration, int32_t layer)
    : CEffect(layer, layer == 1 ? EffectPlacement::kAppend : EffectPlacement::kRegister),
      start(spawn),
      duration(duration),
      model(spawn.firstRowColor),
      angle(spawn.angle),
      firstRowColor(spawn.firstRowColor),
      lastRowColor(spawn.lastRowColor) {
  std::copy_n(spawn.position, 3, position);
  std::copy_n(spawn.scale, 3, scale);
  std::copy_n(spawn.uvRect, 4, uvRect);
}

CEffectModel::~CEffectModel() { ReleaseTextureHandle(&texture); }

// The end is tested before the tracks run, so a task of duration 2 at time 2.0 already goes to its
// callback. The tracks are not evaluated at the end itself, and the model keeps the values of its
// last step before it. Without a callback the task finishes there.
bool CEffectModel::Update(double) {
  if (duration <= localTime) return afterLife != nullptr && afterLife(this);
  positionTrack(position, start.position, localTime, duration);
  scaleTrack(scale, start.scale, localTime, duration);
  angleTrack(&angle, &start.angle, localTime, duration);
  uvTrack(uvRect, start.uvRect, localTime, duration);
  // Colours go before alpha: a colour track brings its own alpha, which the alpha track must then
  // replace.
  UpdateColors();
  UpdateAlpha();
  return true;
}

void CEffectModel::UpdateColors() {
  if (!Moves(firstRowColorTrack) && !Moves(lastRowColorTrack)) return;
  const uint32_t a =
      EvaluateColor(firstRowColorTrack, start.firstRowColor, firstRowColor, localTime, duration);
  const uint32_t b =
      EvaluateColor(lastRowColorTrack, start.lastRowColor, lastRowColor, localTime, duration);
  if (a == firstRowColor && b == lastRowColor) return;  // the buffer is touched only on change
  // Equal rows need no fade, so the whole model takes one colour.
  if (a == b) {
    model.SetColor(a);
  } else {
    float first[4], last[4];
    UnpackColor(a, first);
    UnpackColor(b, last);
    model.FadeColorRows(colorCurve, first, last);
  }
  firstRowColor = a;
  lastRowColor = b;
}

void CEffectModel::UpdateAlpha() {
  if (!Moves(alphaFactorTrack)) return;
  const float one = 1;
  float factor = 1;
  alphaFactorTrack(&factor, &one, localTime, duration);
  // The factor scales the start alpha, not the current one: a start of 200 at factor 0.5 is 100
  // however many steps have run.
  const auto a = static_cast<int32_t>(float(AlphaOf(start.firstRowColor)) * factor);
  const auto b = static_cast<int32_t>(float(AlphaOf(start.lastRowColor)) * factor);
  if (uint32_t(a) == AlphaOf(firstRowColor) && uint32_t(b) == AlphaOf(lastRowColor)) return;
  if (a == b)
    model.SetAlpha(a);
  else
    model.FadeAlphaRows(a, b, alphaCurve);
  // A track may push the factor outside 0..1. Unclamped, an alpha of 300 (0x12C) would lose its
  // top bit in the shift and be stored as 44.
  firstRowColor = EffectModelWithAlpha(firstRowColor, uint32_t(std::clamp(a, 0, 255)));
  lastRowColor = EffectModelWithAlpha(lastRowColor, uint32_t(std::clamp(b, 0, 255)));
}

D3DXMATRIX* CEffectModel::ComputeOrientation(D3DXMATRIX* out) const {
  const float origin[3] = {0, 0, 0};
  // The turn is built at the origin because the position goes straight into the fourth row at the
  // end, where neither scale nor turn can move it.
  D3DXMATRIX turn = PlacementMatrix(origin, angle, axis, alignToAxis != 0);
  if (faceCamera != 0) {
    // `forward` runs from the eye to the look-at point, so its negative points back toward the
    // viewer. The model's up is turned onto that direction, which is the same for every model in
    // the view.
    const D3DXMATRIX toCamera = TurnUpOnto(-g_effectView.forward);
    D3DXMatrixMultiply(&turn, &turn, &toCamera);
  }
  D3DXMATRIX scaling;
  D3DXMatrixScaling(&scaling, scale[0], scale[1], scale[2]);
  // D3DX matrices act on row vectors, so the left factor applies first: the scale works along the
  // model's own axes, before the turn.
  D3DXMatrixMultiply(out, &scaling, &turn);
  out->_41 = position[0];
  out->_42 = position[1];
  out->_43 = position[2];
  return out;
}

bool CEffectModel::Draw() {
  D3DXMATRIX world;
  ComputeOrientation(&world);
  // No guard holds this one: the transform stays set after the draw, and the layer pass puts the
  // earlier world transform back.
  D3D_SetTransform(D3DTS_WORLD, &world);
  using orvane::graphic::render_state_guard_t;
  using orvane::graphic::sampler_state_guard_t;
  TextureStageStateGuard transformFlags;
  // Without this flag the stage ignores the texture matrix set next.
  transformFlags.Set(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  const orvane::graphic::transform_guard_t uv(D3DTS_TEXTURE0, UVTransform(uvRect));
  D3D_SetTexture(texture, 0);  // logs its own failure
  const render_state_guard_t cull(D3DRS_CULLMODE,
                                  uint32_t(cullBackFaces != 0 ? D3DCULL_CCW : D3DCULL_NONE));
  const render_state_guard_t depth(D3DRS_ZENABLE, uint32_t{zTest});
  const sampler_state_guard_t addressU(0, D3DSAMP_ADDRESSU, addressMode);
  const sampler_state_guard_t addressV(0, D3DSAMP_ADDRESSV, addressMode);
  if (clipPlaneOn != 0)
    DrawModelClipped(model, clipPlane);
  else
    model.Draw();
  return true;
}
