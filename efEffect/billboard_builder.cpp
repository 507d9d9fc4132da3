// The billboard builder.
#include "efEffect/billboard_builder.h"

#include "efEffect/motion_tracks.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/vertex_manager.h"

// Gathers a start record, texture, masks and motion tracks through chained setters, then builds
// quads from them. The setters only write to the builder, and nothing reaches a layer until one of
// the spawn methods runs. Each spawn method allocates its own kind of quad from the record, the
// life and the layer, and passes it to Finish, which registers it and copies over the rest.
// Spawning leaves the builder unchanged, so one chain can make several quads.
BillboardBuilder::BillboardBuilder(int32_t layer, double life) : layer_(layer), life_(life) {}

BillboardBuilder& BillboardBuilder::at(const D3DXVECTOR3& point) {
  spawn_.position[0] = point.x;
  spawn_.position[1] = point.y;
  spawn_.position[2] = point.z;
  return *this;
}

BillboardBuilder& BillboardBuilder::size(float halfWidth, float halfHeight) {
  spawn_.halfSize[0] = halfWidth;
  spawn_.halfSize[1] = halfHeight;
  return *this;
}

BillboardBuilder& BillboardBuilder::pivot(float x, float y) {
  spawn_.pivot[0] = x;
  spawn_.pivot[1] = y;
  return *this;
}

BillboardBuilder& BillboardBuilder::angle(float radians) {
  spawn_.angle = radians;
  return *this;
}

BillboardBuilder& BillboardBuilder::colour(uint32_t argb) {
  spawn_.color = argb;
  return *this;
}

BillboardBuilder& BillboardBuilder::uv(float u0, float v0, float u1, float v1) {
  spawn_.uvRect[0] = u0;
  spawn_.uvRect[1] = v0;
  spawn_.uvRect[2] = u1;
  spawn_.uvRect[3] = v1;
  return *this;
}

BillboardBuilder& BillboardBuilder::texture(const char* name) {
  // Keeps the pointer, not a copy, so the string has to live until the last spawn; the string
  // literals the effects pass do.
  texture_ = name;
  return *this;
}

BillboardBuilder& BillboardBuilder::depth_test(bool on) {
  zTest_ = on ? 1 : 0;
  return *this;
}

BillboardBuilder& BillboardBuilder::delay(double seconds) {
  delay_ = seconds;
  return *this;
}

BillboardBuilder& BillboardBuilder::masks(uint32_t group, uint32_t draw) {
  groupMask_ = group;
  drawMask_ = draw;
  return *this;
}

BillboardBuilder& BillboardBuilder::grow_to(float halfWidth, float halfHeight, TweenCurveFn curve) {
  sizeTrack_ = MotionTrack(LerpVec2, curve, {halfWidth, halfHeight});
  return *this;
}

BillboardBuilder& BillboardBuilder::move_to(const D3DXVECTOR3& point, TweenCurveFn curve) {
  // move_to, drift, ballistic and hop all write positionTrack_, so they replace one another: the
  // last one called decides the motion.
  positionTrack_ = MotionTrack(LerpVec3, curve, {point.x, point.y, point.z});
  return *this;
}

BillboardBuilder& BillboardBuilder::drift(const D3DXVECTOR3& rate, TweenCurveFn curve) {
  positionTrack_ = MotionTrack(DriftVec3, curve, {rate.x, rate.y, rate.z});
  return *this;
}

BillboardBuilder& BillboardBuilder::ballistic(const D3DXVECTOR3& velocity,
                                              const D3DXVECTOR3& acceleration, TweenCurveFn curve) {
  // Velocity and acceleration are per unit of the curve's output. With a linear curve, velocity 2
  // and acceleration -4 on one axis bring the quad back to its start at s = 1: 2 - 4 / 2 = 0.
  positionTrack_ = MotionTrack(BallisticVec3, curve, {velocity.x, velocity.y, velocity.z},
                               {acceleration.x, acceleration.y, acceleration.z});
  return *this;
}

BillboardBuilder& BillboardBuilder::hop(const D3DXVECTOR3& offset, TweenCurveFn curve) {
  positionTrack_ = MotionTrack(HopVec3, curve, {offset.x, offset.y, offset.z});
  return *this;
}

BillboardBuilder& BillboardBuilder::pivot_to(float x, float y, TweenCurveFn curve) {
  pivotTrack_ = MotionTrack(LerpVec2, curve, {x, y});
  return *this;
}

BillboardBuilder& BillboardBuilder::turn_to(float radians, TweenCurveFn curve) {
  angleTrack_ = MotionTrack(LerpFloat, curve, {radians});
  return *this;
}

BillboardBuilder& BillboardBuilder::spin(float rate, TweenCurveFn curve) {
  // Shares angleTrack_ with turn_to, so a quad either turns to an angle or keeps spinning,
  // whichever was set last.
  angleTrack_ = MotionTrack(DriftFloat, curve, {rate});
  return *this;
}

BillboardBuilder& BillboardBuilder::recolour_to(float r, float g, float b, float a,
                                                TweenCurveFn curve) {
  // Has its own track beside alphaTrack_, so a chain can set both this and a fade, as the bomb
  // rings do.
  colorTrack_ = MotionTrack(LerpVec4, curve, {r, g, b, a});
  return *this;
}

BillboardBuilder& BillboardBuilder::fade(float fadeIn, float fadeOut, TweenCurveFn curve) {
  // The limits are fractions of the life: fade(0.1, 0.8) on a 0.5 s quad rises until 0.05 s and
  // falls from 0.4 s. alpha_to writes the same track, so the later call wins.
  alphaTrack_ = MotionTrack(EnvelopeFloat, curve, {fadeIn}, {fadeOut});
  return *this;
}

BillboardBuilder& BillboardBuilder::alpha_to(float alpha, TweenCurveFn curve) {
  alphaTrack_ = MotionTrack(LerpFloat, curve, {alpha});
  return *this;
}

BillboardBuilder& BillboardBuilder::scroll_uv(float du0, float dv0, float du1, float dv1,
                                              TweenCurveFn curve) {
  // Each edge has its own rate: equal du0 and du1 slide the texture sideways, while different ones
  // also stretch or squeeze it.
  uvTrack_ = MotionTrack(DriftVec4, curve, {du0, dv0, du1, dv1});
  return *this;
}

template <typename Quad>
Quad* BillboardBuilder::Finish(Quad* quad) const {
  // Registration comes first, so a quad that is turned down loads no texture and the caller gets
  // null.
  if (CVertexMgr::AddBillboard(quad) == nullptr) return nullptr;
  if (texture_ != nullptr) LoadEffectTexture(texture_, &quad->texture);
  quad->zTest = zTest_;
  // A delay is a clock that starts below zero: 0.25 s gives -0.25. A negative delay starts the
  // quad part-way through its motion, which SpawnEmber uses for its `start`.
  quad->localTime = -delay_;
  // Only the group mask has a "leave as it is" value. The draw mask and all seven tracks are
  // written every time, so unset ones replace what the quad's constructor chose.
  if (groupMask_ != 0) quad->groupMask = groupMask_;
  quad->drawMask = drawMask_;
  quad->positionTrack = positionTrack_;
  quad->sizeTrack = sizeTrack_;
  quad->pivotTrack = pivotTrack_;
  quad->angleTrack = angleTrack_;
  quad->colorTrack = colorTrack_;
  quad->alphaTrack = alphaTrack_;
  quad->uvTrack = uvTrack_;
  return quad;
}

CBillboard* BillboardBuilder::spawn() const {
  return Finish(new CBillboard(spawn_, life_, layer_));
}

CPrimitive* BillboardBuilder::spawn_primitive(const D3DXVECTOR3& axis, bool alignToAxis,
                                              bool faceCamera) const {
  // The axis and flags are set before Finish, so they are in place when the manager receives the
  // quad.
  auto* quad = new CPrimitive(spawn_, life_, layer_);
  quad->axis[0] = axis.x;
  quad->axis[1] = axis.y;
  quad->axis[2] = axis.z;
  quad->alignToAxis = alignToAxis ? 1 : 0;
  quad->faceCamera = faceCamera ? 1 : 0;
  return Finish(quad);
}

CBBAfter* BillboardBuilder::spawn_after(double interval, double afterImageLife) const {
  auto* quad = new CBBAfter(spawn_, life_, layer_);
  quad->afterImageInterval = interval;
  quad->afterImageLifetime = afterImageLife;
  return Finish(quad);
}

CBBSprite* BillboardBuilder::spawn_sprite(const SpriteSheet& sheet) const {
  // The sprite's constructor takes layer, sheet, life and record in that order, unlike the other
  // quads.
  return Finish(new CBBSprite(layer_, sheet, life_, spawn_));
}
