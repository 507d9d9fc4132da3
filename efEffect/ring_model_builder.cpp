// The ring and band model builder.
#include "efEffect/ring_model_builder.h"

#include <algorithm>

#include "efEffect/motion_tracks.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_texture.h"

// Collects the settings of a ring or band model and turns them into one effect-model task when
// spawn is called. The setters only store values and return the builder, so their order matters
// only where two write the same field, and then the later call wins. Spawning builds the geometry
// first, then paints the rows, and only then loads the texture and copies the flags and tracks
// over. It leaves the builder unchanged, so one set of settings can make several models.
RingModelBuilder::RingModelBuilder(int32_t layer, double life) : layer_(layer), life_(life) {}

RingModelBuilder& RingModelBuilder::at(const D3DXVECTOR3& point) {
  spawn_.position[0] = point.x;
  spawn_.position[1] = point.y;
  spawn_.position[2] = point.z;
  return *this;
}

RingModelBuilder& RingModelBuilder::scale(float x, float y, float z) {
  spawn_.scale[0] = x;
  spawn_.scale[1] = y;
  spawn_.scale[2] = z;
  return *this;
}

RingModelBuilder& RingModelBuilder::angle(float radians) {
  spawn_.angle = radians;
  return *this;
}

RingModelBuilder& RingModelBuilder::row_colours(uint32_t first, uint32_t last) {
  spawn_.firstRowColor = first;
  spawn_.lastRowColor = last;
  return *this;
}

RingModelBuilder& RingModelBuilder::uv(float u0, float v0, float u1, float v1) {
  spawn_.uvRect[0] = u0;
  spawn_.uvRect[1] = v0;
  spawn_.uvRect[2] = u1;
  spawn_.uvRect[3] = v1;
  return *this;
}

// Stores the radii in the same two fields that a band uses for its polar angles, so a later call
// to band replaces the ring entirely, and the other way round.
RingModelBuilder& RingModelBuilder::ring(uint32_t segments, float innerRadius, float outerRadius) {
  shape_ = Shape::kRing;
  segments_ = segments;
  rows_ = 1;
  first_ = innerRadius;
  last_ = outerRadius;
  return *this;
}

RingModelBuilder& RingModelBuilder::band(uint32_t segments, uint32_t rows, float firstPolar,
                                         float lastPolar) {
  shape_ = Shape::kBand;
  segments_ = segments;
  rows_ = rows;
  first_ = firstPolar;
  last_ = lastPolar;
  return *this;
}

RingModelBuilder& RingModelBuilder::texture(const char* name) {
  // Only the pointer is kept, so the string must stay alive until the last spawn from this
  // builder; a literal does.
  texture_ = name;
  return *this;
}

// Stores just the curve. The two row colours are read at spawn, so row_colours may be called
// before or after this.
RingModelBuilder& RingModelBuilder::fade_colour_rows(TweenCurveFn curve) {
  colourCurve_ = curve;
  return *this;
}

RingModelBuilder& RingModelBuilder::fade_alpha_rows(int32_t first, int32_t last,
                                                    TweenCurveFn curve) {
  firstAlpha_ = first;
  lastAlpha_ = last;
  alphaCurve_ = curve;
  return *this;
}

RingModelBuilder& RingModelBuilder::axis(const D3DXVECTOR3& axis, bool alignToAxis) {
  axis_ = axis;
  alignToAxis_ = alignToAxis ? 1 : 0;
  return *this;
}

RingModelBuilder& RingModelBuilder::face_camera() {
  faceCamera_ = 1;
  return *this;
}

RingModelBuilder& RingModelBuilder::cull_back_faces() {
  cullBackFaces_ = 1;
  return *this;
}

RingModelBuilder& RingModelBuilder::depth_test(bool on) {
  zTest_ = on ? 1 : 0;
  return *this;
}

RingModelBuilder& RingModelBuilder::scale_to(float x, float y, float z, TweenCurveFn curve) {
  scaleTrack_ = MotionTrack(LerpVec3, curve, {x, y, z});
  return *this;
}

RingModelBuilder& RingModelBuilder::move_to(const D3DXVECTOR3& point, TweenCurveFn curve) {
  positionTrack_ = MotionTrack(LerpVec3, curve, {point.x, point.y, point.z});
  return *this;
}

RingModelBuilder& RingModelBuilder::turn_to(float radians, TweenCurveFn curve) {
  // The angle has a single track, shared with spin: calling both leaves just the later one. This
  // one ends at a given angle, while spin adds to the start angle at a rate.
  angleTrack_ = MotionTrack(LerpFloat, curve, {radians});
  return *this;
}

RingModelBuilder& RingModelBuilder::spin(float rate, TweenCurveFn curve) {
  angleTrack_ = MotionTrack(DriftFloat, curve, {rate});
  return *this;
}

RingModelBuilder& RingModelBuilder::uv_to(float u0, float v0, float u1, float v1,
                                          TweenCurveFn curve) {
  // Shares its track with scroll_uv in the same way, so a model either moves to a target rectangle
  // or scrolls, not both.
  uvTrack_ = MotionTrack(LerpVec4, curve, {u0, v0, u1, v1});
  return *this;
}

RingModelBuilder& RingModelBuilder::scroll_uv(float du0, float dv0, float du1, float dv1,
                                              TweenCurveFn curve) {
  uvTrack_ = MotionTrack(DriftVec4, curve, {du0, dv0, du1, dv1});
  return *this;
}

RingModelBuilder& RingModelBuilder::fade(float fadeIn, float fadeOut, TweenCurveFn curve) {
  // The two edges go in as separate value lists, the first for the end of the rise and the second
  // for the start of the fall. With a life of 2 s, fade(0.1, 0.7) is full from 0.2 s to 1.4 s.
  alphaFactorTrack_ = MotionTrack(EnvelopeFloat, curve, {fadeIn}, {fadeOut});
  return *this;
}

bool RingModelBuilder::Build(C3DModel& model) const {
  // A ring passes no row count; rows_ matters only to a band.
  if (shape_ == Shape::kRing) return model.BuildRing(segments_, first_, last_);
  return model.BuildBand(segments_, rows_, first_, last_);
}

bool RingModelBuilder::Paint(C3DModel& model) const {
  // Without a colour curve the vertex colours are left as the build made them. With one, both
  // packed colours are split into four floats for the row fade, and a failure there stops before
  // the alpha is touched.
  if (colourCurve_ != nullptr) {
    float a[4], b[4];
    UnpackColor(spawn_.firstRowColor, a);
    UnpackColor(spawn_.lastRowColor, b);
    if (!model.FadeColorRows(colourCurve_, a, b)) return false;
  }
  return alphaCurve_ == nullptr || model.FadeAlphaRows(firstAlpha_, lastAlpha_, alphaCurve_);
}

CEffectModel* RingModelBuilder::spawn() const {
  auto* task = new CEffectModel(spawn_, life_, layer_);
  // Building must come before painting, because the row fades work on the model's own vertices. If
  // either fails the task is deleted here, so the caller gets null and has nothing to release.
  if (!Build(task->model) || !Paint(task->model)) {
    delete task;
    return nullptr;
  }
  if (texture_ != nullptr) LoadEffectTexture(texture_, &task->texture);
  std::copy_n(&axis_.x, 3, task->axis);
  task->alignToAxis = alignToAxis_;
  task->faceCamera = faceCamera_;
  task->cullBackFaces = cullBackFaces_;
  task->zTest = zTest_;
  // A curve that was not set leaves the task's own default in place instead of overwriting it with
  // null.
  if (colourCurve_ != nullptr) task->colorCurve = colourCurve_;
  if (alphaCurve_ != nullptr) task->alphaCurve = alphaCurve_;
  task->positionTrack = positionTrack_;
  task->scaleTrack = scaleTrack_;
  task->angleTrack = angleTrack_;
  task->uvTrack = uvTrack_;
  task->alphaFactorTrack = alphaFactorTrack_;
  return task;
}
