// The scenario's pictures: one list of named layers, standing pictures and sprites drawn in
// priority order inside the letterbox, their motion queues, rule transitions, screen captures, the
// curtain, and the message window planes that fade with the window.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_effect.h"
#include "scenario/layer.h"
#include "scenario/motion_record.h"

class D3DEffect;
class D3DTexture;
struct scenario_services;

enum PictureKind : int32_t { kPictureLayer = 0, kPictureStanding = 1, kPictureSprite = 2 };

inline constexpr int32_t kSpritePriority = 110;
inline constexpr int32_t kCrossFadePriority = 199;

struct PictureEntry {
  PictureEntry() = default;
  // Drops the layer count, the sprite, the effect and the rule image.
  ~PictureEntry();
  PictureEntry(const PictureEntry&) = delete;
  PictureEntry& operator=(const PictureEntry&) = delete;

  int32_t kind = kPictureLayer;
  int32_t priority = 0;     // lower draws first
  std::string name;         // compared without regard to case
  CLayer* layer = nullptr;  // one count held
  std::unique_ptr<CSprite> sprite;
  D3DEffect* effect = nullptr;  // the transition effect, one count held
  D3DXHANDLE technique = nullptr;
  D3DTexture* rule = nullptr;  // the rule image, one count held
  float smooth = 0;            // the transition's edge width
};

// The scenario's picture state besides the list.
struct PictureState {
  std::vector<MotionRecord> pending;  // queued by `_effect`, attached by its kind 0
  std::string lastNamed;              // the target of commands given an empty name
  std::string liveCaptureName;        // the layer refreshed from the screen
  double liveCaptureInterval = 0;     // seconds; 0 is off
  double liveCaptureElapsed = 0;
  D3DPlane* facePlane = nullptr;  // made by `_face`, one count held
};
extern PictureState ThePictureState;

// The background colour (ARGB), 0xFF000000 at start and after the scenario reset.
extern uint32_t ScenarioBackgroundColor;

// The list in creation order until the next sort.
std::list<PictureEntry>& Pictures();
// Stable: lower priority first; at equal priority a layer further right goes before another layer.
void SortPictures();
// The new entry at the end of the list.
PictureEntry& AppendPicture(int32_t kind, int32_t priority, const char* name);

// The first entry whose name begins with `text`, ignoring case; null when none does.
PictureEntry* FindPicture(const char* text);
// The layer or sprite of the first entry named exactly `name` (ignoring case) that holds one.
CLayer* FindLayer(const char* name);
CSprite* FindSprite(const char* name);
PictureEntry* FindLayerEntry(const CLayer* layer);
// Null removes every entry; "*name" every entry not named `name`; else every entry named `name`.
void RemovePictures(const char* name);

HRESULT CreateColorLayer(uint32_t colour, const char* name, int32_t priority, int32_t width,
                         int32_t height);
// An image file (a built path), or a copy of another layer for "#" followed by its name.
HRESULT LoadLayer(const char* path, int32_t kind, const char* name, int32_t priority, float tilingX,
                  float tilingY);
// The back buffer (null source) or a layer's texture, scaled by `factor`, as a new layer; a source
// that names no layer returns 1 and creates nothing. A null name is "BG".
HRESULT CaptureLayer(const char* name, const char* source, int32_t priority, float factor);
// A sprite file, or a copy of another scenario sprite for "#" followed by its name; null on failure.
CSprite* CreateScenarioSprite(const char* file, const char* name);

// Mode 0 replaces the queue, 1 puts the records before it, 2 after it; `motions` is emptied.
void AttachLayerMotions(std::vector<MotionRecord>& motions, CLayer* layer, int32_t mode);
void AttachSpriteMotions(std::vector<MotionRecord>& motions, CSprite* sprite, int32_t mode);
// One step of the queue, the shake and (layers) the texture scroll and filter; false when a remove
// record ran and the picture is to go.
bool UpdateLayerMotions(CLayer* layer, double step);
bool UpdateSpriteMotions(CSprite* sprite, double step);

// Each frame from the scenario update: every queue, then the live capture.
void UpdatePictures(double step);
// Clears the screen, lets the game mode below draw, draws the pictures, the effect layer and the
// curtain. The scale is the scenario draw's own and is not used here.
void DrawPictures(float viewportScale);
// The current screen as the picture "FADE" above the others, fading out over `seconds`.
bool CrossFadeScreen(double seconds);
// The whole back buffer into the layer's texture.
void RefreshCaptureLayer(CLayer* layer);
// Removes every picture and releases the scenario's screen resources (message planes, window
// parts, face plane, render texture, click-wait sprite, fonts).
void ReleaseScenarioPictures();
// Some picture's motion queue holds a record with a duration above 0 and at most 3 seconds.
bool HasShortPictureMotion();

// The face plane made by `_face`; null when there is none.
D3DPlane* FacePlane();
// The message planes' update callback: the user value is the plane's role.
bool MessagePlaneUpdate(D3DPlane* plane, double step, uintptr_t role);
// The window background plane recoloured from the "WndColor" setting and the window fade.
void ApplyWindowColor();
// Runs the update callbacks of the message planes and of the window background plane at once.
void UpdateMessagePlanes();
// Puts the picture services into the scenario's service table.
void InstallPictureServices(scenario_services& table);
