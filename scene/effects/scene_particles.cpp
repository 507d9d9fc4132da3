// The scene particle manager: its life, spawning, advance and draw, and the scene script bodies.
#include "scene/effects/scene_particles.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/scene_particle_kinds.h"
#include "scene/effects/vertex_batch.h"

// Runs the ambient scene particles. The script bodies store their settings in the shared area and
// camera records, and the single manager reads these whenever it updates or draws, so most changes
// reach a running scene at once; the texture name is read only in Start. Each update turns the
// camera, spawns what the rate makes due and then steps every particle, new ones included. Dead
// particles stay in the list with their held bit cleared until a later spawn refills them, and
// drawing skips them.
SceneArea g_sceneArea;
SceneCamera g_sceneCamera;
float g_sceneFieldOfView = 0;
CSceneMgr* g_sceneManager = nullptr;

namespace {

constexpr float kSceneParticlesDegree = 0.017453292f;
constexpr int32_t kParticleLayer = 3;

// The interval between spawns at rate 1, by kind.
double SpawnInterval(int32_t kind) {
  switch (kind) {
    case 0:
    case 2: return 0.05;
    case 1: return 0.1;
    case 3: return 0.005;
    // Zero marks a kind that spawns nothing; SpawnsDue tests for it before dividing.
    default: return 0;
  }
}

// Prewarm updates of 0.1 s, by kind.
int32_t PrewarmUpdates(int32_t kind) {
  // At 0.1 s an update, these counts simulate 15, 5 and 1 seconds.
  switch (kind) {
    case 0:
    case 2: return 150;
    case 1: return 50;
    case 3: return 10;
    default: return 0;
  }
}

// Ticks of the kind's interval over the rate crossed by the step ending at `time`, at most the cap.
int32_t SpawnsDue(double time, double step, int32_t kind, double rate) {
  // Written as a negated comparison so that a rate that is not a number is turned away too.
  if (!(rate > 0) || SpawnInterval(kind) == 0) return 0;
  const double interval = SpawnInterval(kind) / rate;
  if (!(interval > 0)) return 0;
  // Counting ticks of absolute time carries fractions from one step to the next without an
  // accumulator. With an interval of 0.05, a step of 0.1 ending at 0.22 gives floor(4.4) -
  // floor(2.4) = 2.
  const double due = std::floor(time / interval) - std::floor((time - step) / interval);
  // With a tiny interval both quotients can be infinite and their difference not a number, which
  // must not reach the cast.
  if (!(due > 0)) return 0;
  return static_cast<int32_t>(std::min(due, kMaxSceneSpawnsPerUpdate));
}

double Finite(double x) { return std::isfinite(x) ? x : 0.0; }

// Serves new and re-used billboards alike, so both start from the spawn record at time 0. The top
// byte of the colour becomes the starting alpha: 0x80 gives 128 / 255, about 0.5.
void Restart(CBillboard& b, const SceneParticleStart& p) {
  b.start = p.spawn;
  b.duration = p.lifetime;
  b.alphaStart = static_cast<float>(p.spawn.color >> 24) / 255;
  std::copy_n(p.spawn.position, 3, b.position);
  std::copy_n(p.spawn.halfSize, 2, b.halfSize);
  std::copy_n(p.spawn.pivot, 2, b.pivot);
  std::copy_n(p.spawn.uvRect, 4, b.uvRect);
  b.angle = p.spawn.angle;
  b.color = p.spawn.color;
  b.localTime = 0;
  b.positionTrack = p.position;
  b.alphaTrack = p.alpha;
  b.flags |= kBillboardHeld;  // bit 0: alive
}

const char* DefaultTexture(int32_t kind) { return kind == 1 ? "firefly" : "ball_02"; }

}  // namespace

CSceneMgr::CSceneMgr()
    : CEffect(kParticleLayer), vertexBuffer_(size_t(kBatchVertices) * kScreenVertexStride) {
  groupMask = g_inGroup2Step ? 2u : kScenarioGroup;
  drawMask = kScenarioGroup;
  g_sceneManager = this;
}

CSceneMgr::~CSceneMgr() {
  particles.clear();
  ReleaseTextureHandle(&texture);
  // Cleared only when it still points here, so destroying one manager cannot unregister another.
  if (g_sceneManager == this) g_sceneManager = nullptr;
}

void CSceneMgr::Start(bool prewarm) {
  // Start may be called again on a live manager, so the texture held from the last call is given
  // back first.
  ReleaseTextureHandle(&texture);
  if (!g_sceneArea.textureName.empty())
    LoadEffectTexture(g_sceneArea.textureName.c_str(), &texture);
  // Must be set before the prewarm loop, since Update does nothing unless running is 1.
  running = 1;
  drawing = 1;
  if (!prewarm) return;
  // localTime does not move in this loop, so each pass counts the same ticks. At time 0 with kind
  // 0 and rate 1, that is 0 - floor(-0.1 / 0.05) = 2 spawns a pass.
  for (int32_t i = PrewarmUpdates(g_sceneArea.kind); i > 0; --i) Update(0.1);
}

bool CSceneMgr::Update(double step) {
  if (running != 1 || step == 0) return true;
  SceneCamera& camera = g_sceneCamera;
  // Holding elapsed at the duration keeps the camera at its end orientation once the turn is over.
  camera.elapsed = std::min(camera.elapsed + step, camera.duration);
  for (int32_t n = SpawnsDue(localTime, step, g_sceneArea.kind, g_sceneArea.rate); n > 0; --n)
    SpawnParticle();
  AdvanceParticles(step);
  return true;
}

void CSceneMgr::SpawnParticle() {
  const D3DXVECTOR3 target =
      TheD3DApplication != nullptr ? TheD3DApplication->lookAt : D3DXVECTOR3(0, 0, 0);
  const std::optional<SceneParticleStart> start = StartSceneParticle(g_sceneArea, target);
  if (!start) return;
  // Particles die only as they advance: those before the last one re-used are still alive.
  const auto dead =
      std::find_if(particles.begin() + std::ptrdiff_t(firstMaybeDead_), particles.end(),
                   [](const auto& b) { return (b->flags & kBillboardHeld) == 0; });
  // The next spawn of this update resumes here, so a burst of spawns walks the list once rather
  // than once per particle.
  firstMaybeDead_ = size_t(dead - particles.begin());
  if (dead != particles.end()) {
    Restart(**dead, *start);
    return;
  }
  // Tested after the search, so a full list can still refill its dead entries.
  if (particles.size() >= kMaxSceneParticles) return;
  auto fresh = std::make_unique<CBillboard>(start->spawn, start->lifetime, kParticleLayer);
  // A new billboard needs this as well: it sets the motion tracks and the held bit, without which
  // drawing would skip it.
  Restart(*fresh, *start);
  particles.push_back(std::move(fresh));
}

void CSceneMgr::AdvanceParticles(double step) {
  // Any entry may die below, so the next search has to begin at the front again.
  firstMaybeDead_ = 0;
  for (const auto& b : particles) {
    b->localTime += step;
    if (!b->Update(step)) b->flags &= ~kBillboardHeld;
  }
}

void ApplySceneCamera() {
  const SceneCamera& c = g_sceneCamera;
  D3DXQUATERNION from, to, now;
  D3DXQuaternionRotationYawPitchRoll(&from, c.startYaw, c.startPitch, c.startRoll);
  D3DXQuaternionRotationYawPitchRoll(&to, c.endYaw, c.endPitch, c.endRoll);
  // A duration of 0 means the turn is already complete and avoids dividing by zero.
  const double f = c.duration == 0 ? 1.0 : c.elapsed / c.duration;
  D3DXQuaternionSlerp(&now, &from, &to, static_cast<float>(f));
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &now);
  // These are columns of the matrix, not rows. A rotation's transpose is its inverse, so they are
  // the z and y axes turned by the inverse of the interpolated rotation.
  D3D_SetView(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(m._13, m._23, m._33),
              D3DXVECTOR3(m._12, m._22, m._32));
}

bool CSceneMgr::Draw() {
  if (drawing != 1) return true;
  ApplySceneCamera();
  const float fieldOfView = g_sceneFieldOfView != 0 ? g_sceneFieldOfView : 1.0471976f;
  D3D_SetProjection(fieldOfView, 1024.0f / 576.0f, 1, 2000);
  D3DDevice()->SetFVF(kScreenVertexFVF);
  D3D_SetTexture(texture, 0);  // logs its own failure
  DrawParticles();
  return true;
}

void CSceneMgr::DrawParticles() {
  uint8_t* vertices = vertexBuffer_.data();
  uint32_t count = 0;
  auto flush = [&] {
    if (count == 0) return;
    // Four vertices make two triangles, hence count / 2: a full batch of 1024 vertices draws 512.
    D3DDevice()->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count, count / 2, QuadIndexList(),
                                        D3DFMT_INDEX16, vertices, kScreenVertexStride);
    count = 0;
  };
  for (const auto& b : particles) {
    if ((b->flags & kBillboardHeld) == 0) continue;
    count += b->BuildVertices(vertices + size_t(count) * kScreenVertexStride);
    // Flushing as soon as the batch is full keeps the next billboard inside the buffer, which
    // holds exactly one batch.
    if (count >= kBatchVertices) flush();
  }
  flush();
}

void StartSceneManager(bool prewarm) {
  if (g_sceneManager == nullptr) new CSceneMgr();  // the effect table owns it
  // The constructor stores the new object in g_sceneManager, so the pointer is set by now.
  g_sceneManager->Start(prewarm);
}

bool ReleaseSceneManager() {
  if (g_sceneManager == nullptr) return false;
  delete g_sceneManager;
  g_sceneManager = nullptr;
  return true;
}

void SetSceneInfo(double kind, double speed, double size, double rate, const char* name) {
  SceneArea& a = g_sceneArea;
  // Clamped before the cast because converting a double beyond the integer range is undefined. A
  // kind of 1e12 becomes 4, which spawns nothing.
  a.kind = static_cast<int32_t>(std::clamp(Finite(kind), -1.0, 4.0));
  a.speed = static_cast<float>(Finite(speed));
  a.size = static_cast<float>(Finite(size));
  a.rate = Finite(rate);
  // Each known kind resets the box and floor, so SetSceneArea takes effect only when called after
  // this function. Other kinds leave the box as it was.
  if (a.kind == 1) {
    a.halfExtent[0] = 50, a.halfExtent[1] = 20, a.halfExtent[2] = 50;
    a.floorOffset = -20;
  } else if (a.kind == 0 || a.kind == 2 || a.kind == 3) {
    a.halfExtent[0] = a.halfExtent[1] = a.halfExtent[2] = 50;
    a.floorOffset = -50;
  }
  const std::string given = name != nullptr ? name : "";
  // An empty name or one starting with '*' selects the kind's default texture.
  const bool wanted = !given.empty() && given[0] != '*';
  if (wanted && !IsRelativeDataName(given)) {
    LogPrintf("_SceneSetInfo: texture name refused. %s", given.c_str());
    a.textureName = DefaultTexture(a.kind);
    return;
  }
  a.textureName = wanted ? given : DefaultTexture(a.kind);
}

void SetSceneArea(double x, double y, double z) {
  SceneArea& a = g_sceneArea;
  a.halfExtent[0] = a.halfExtent[2] = static_cast<float>(x);
  a.halfExtent[1] = static_cast<float>(y);
  a.floorOffset = static_cast<float>(z);
}

void SetSceneCamera(double yaw, double pitch, double roll, double duration) {
  SceneCamera& c = g_sceneCamera;
  const auto radians = [](double degrees) {
    return static_cast<float>(degrees) * kSceneParticlesDegree;
  };
  if (duration == 0) {
    c.startYaw = radians(yaw), c.startPitch = radians(pitch), c.startRoll = radians(roll);
  } else {
    // The new turn starts from the previous end angles, even if that turn had not yet reached
    // them.
    c.startYaw = c.endYaw, c.startPitch = c.endPitch, c.startRoll = c.endRoll;
  }
  c.endYaw = radians(yaw), c.endPitch = radians(pitch), c.endRoll = radians(roll);
  c.duration = duration;
  c.elapsed = 0;
}

// Takes radians, whereas SetSceneCamera takes degrees.
void SetSceneFov(float radians) { g_sceneFieldOfView = radians; }
