// `CSceneMgr`: the scenario's ambient particle layer behind the text (flakes spiralling down,
// drifting specks, elongated flakes, long streaks), an effect task of the scenario group that spawns
// its particles by rate around the camera target and draws them with its own turning camera; the
// records scripts set it up with, and the bodies of the scene script commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/effects/billboard.h"
#include "scene/effects/effect.h"

class D3DTexture;

// What the particles are and where they spawn; outlives the manager.
struct SceneArea {
  int32_t kind = 4;  // 0..3; any other spawns nothing
  float speed = 0;   // world units per second
  float size = 0;    // world units
  double rate = 0;   // the spawn interval is the kind's constant divided by it
  std::string textureName;
  float halfExtent[3] = {};  // x, y, z of the spawn box around the camera target
  float floorOffset = 0;     // the floor's height relative to the camera target
};

// The manager's camera turning from one orientation to another; angles in radians.
struct SceneCamera {
  float startYaw = 0, startPitch = 0, startRoll = 0;
  float endYaw = 0, endPitch = 0, endRoll = 0;
  double duration = 0;  // seconds
  double elapsed = 0;
};

extern SceneArea g_sceneArea;
extern SceneCamera g_sceneCamera;
extern float g_sceneFieldOfView;  // radians; 0 is a sixth of a turn

// Spawns beyond these in one update, or particles beyond this many, are dropped: the rate comes
// from a script.
inline constexpr double kMaxSceneSpawnsPerUpdate = 1024;
inline constexpr size_t kMaxSceneParticles = 16384;

class CSceneMgr : public CEffect {
 public:
  inline static constexpr uint32_t kScenarioGroup = 0x80000000u;

  CSceneMgr();
  // Deletes the particles, drops the texture and forgets the one manager.
  ~CSceneMgr() override;

  // Loads the area's texture, runs and draws; with prewarm the sky is filled first.
  void Start(bool prewarm);
  // Spawns by rate and advances the particles; the manager never ends by itself.
  bool Update(double step) override;
  bool Draw() override;
  // Re-uses the first dead particle, else makes one; nothing for a kind other than 0..3.
  void SpawnParticle();
  void AdvanceParticles(double step);

  D3DTexture* texture = nullptr;  // one count held; null draws untextured
  std::vector<std::unique_ptr<CBillboard>> particles;
  int32_t running = 0;
  int32_t drawing = 0;

 private:
  void DrawParticles();
  std::vector<uint8_t> vertexBuffer_;  // up to one batch of built vertices
  size_t firstMaybeDead_ = 0;          // where the search for a dead particle starts
};

// The one manager, or null.
extern CSceneMgr* g_sceneManager;

// The bodies of the scene script commands.
void StartSceneManager(bool prewarm);
bool ReleaseSceneManager();
// A texture name that could leave the effect folder is refused with a log line and the kind's
// default is used; a number that is not finite counts as 0.
void SetSceneInfo(double kind, double speed, double size, double rate, const char* name);
// The box's x and z half extents are x, its y half extent y, the floor offset z.
void SetSceneArea(double x, double y, double z);
// Degrees; from the last end orientation to the new one over `duration` seconds (0: at once).
void SetSceneCamera(double yaw, double pitch, double roll, double duration);
void SetSceneFov(float radians);

// The camera's view for the elapsed part of its turn, set on the device.
void ApplySceneCamera();
