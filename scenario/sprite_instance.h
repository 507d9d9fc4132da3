// `ISprite`: one playing instance of a sprite resource with its own placement, flags, colour and
// play state, kept in the global instance list that the frame advances and draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/types.h"
#include "scenario/sprite_resource.h"

class ISprite;

// Flag bits; the bits not named here are the owner's.
inline constexpr uint32_t kSpriteAutoDraw = 1u << 0;  // drawn by the auto-draw pass
inline constexpr uint32_t kSpriteMirrorX = 1u << 1;
inline constexpr uint32_t kSpriteMirrorY = 1u << 2;
inline constexpr uint32_t kSpritePlaying = 1u << 3;
inline constexpr uint32_t kSpriteLoop = 1u << 4;
inline constexpr uint32_t kSpriteUpright = 1u << 10;  // stands upright when drawn in 3D

// The blend override that keeps each texture's own mode.
inline constexpr int32_t kSpriteOwnBlend = 5;
// The current frame before the first frame of an animation.
inline constexpr uint32_t kSpriteNoFrame = 0xFFFFFFFF;
// The bounds before anything is drawn: no rectangle at all.
inline constexpr RECT kSpriteEmptyBounds{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};
// A code position that points nowhere.
inline constexpr size_t kSpriteNoCode = static_cast<size_t>(-1);

// The advance callback gets the scaled step in seconds, the end callback the step time at the end
// word, the event callback the event number 0..25. A false answer stops the advance; a false event
// answer also destroys the instance.
using SpriteAdvanceFunction = bool (*)(ISprite* sprite, double step, void* context);
using SpriteEndFunction = bool (*)(ISprite* sprite, double stepTime, void* context);
using SpriteEventFunction = bool (*)(ISprite* sprite, uint32_t event, void* context);

template <typename Function>
struct SpriteCallback {
  Function function = nullptr;
  void* context = nullptr;
};

class ISprite {
 public:
  // Blend override 5, 64 pixels per world unit, layer spacing 1, everything else zero or empty;
  // appended to the instance list.
  ISprite();
  // Releases the resource reference and leaves the instance list.
  virtual ~ISprite();
  ISprite(const ISprite&) = delete;
  // Copies every field, the resource included, without counting it: an owner that keeps the copy
  // adds the reference itself. The list membership stays each instance's own.
  ISprite& operator=(const ISprite&) = default;

  SpriteResource* resource = nullptr;
  uint32_t flags = 0;
  float worldX = 0, worldY = 0, worldZ = 0;  // 3D placement, moved by float moves
  float x = 0, y = 0;  // screen position (2D) or offset from the world position (3D)
  float z = 0;         // depth offset (3D)
  float moveX = 0, moveY = 0, moveZ = 0;  // move per shown frame
  float angle = 0;                        // radians, turns every part in the screen plane
  double timePlayed = 0, listDuration = 0, stepTime = 0;  // seconds
  uint32_t currentFrame = 0;
  uint32_t period = 0;  // ms
  double frameTimer = 0;
  uint32_t moveSteps = 0, moveStepsDone = 0;
  int32_t insideList = 0;
  std::string animationName;
  size_t codeStart = kSpriteNoCode;  // positions in the resource's animation block
  size_t frameCursor = kSpriteNoCode;
  size_t codeCursor = kSpriteNoCode;
  double passDuration = 0;           // list time read since the code start was last entered
  RECT bounds = kSpriteEmptyBounds;  // screen rectangle of the last 2D draw
  int32_t drawn = 0;                 // drawn this frame
  int32_t blendOverride = kSpriteOwnBlend;
  float scaleX = 0, scaleY = 0;
  float cameraPull = 0;        // 3D: world units the anchor moves toward the camera
  uint32_t colour = 0;         // ARGB, modulates every part
  float speed = 0;             // multiplies every time step
  uint32_t textureFilter = 0;  // 0 keeps the device's filter
  int32_t detached = 0;        // skipped by the global advance and auto-draw passes
  float pixelsPerWorldUnit = 64.0f;
  float layerSpacing = 1.0f;  // 3D depth step between the parts of one frame
  std::array<uint8_t, 256> ownerData{};
  SpriteCallback<SpriteAdvanceFunction> advanceCallback;
  SpriteCallback<SpriteEndFunction> endCallback;
  SpriteCallback<SpriteEventFunction> eventCallback;
};

// Every live instance, in creation order.
const std::vector<ISprite*>& SpriteInstances();

// A copy of the instance list for a pass whose callbacks may destroy instances: the entry of an
// instance destroyed meanwhile becomes null. Passes may nest.
class SpriteSnapshot {
 public:
  SpriteSnapshot();
  ~SpriteSnapshot();
  SpriteSnapshot(const SpriteSnapshot&) = delete;
  SpriteSnapshot& operator=(const SpriteSnapshot&) = delete;

  const std::vector<ISprite*>& entries() const { return entries_; }

 private:
  friend class ISprite;
  std::vector<ISprite*> entries_;
  SpriteSnapshot* outer_;
};

// Shows the file "sprite\<name>.spr": the listed resource of that path (letter case aside) or a new
// one. Sets scale 1, camera pull 1, colour 0xFFFFFFFF, point filter and attached. False when the
// file does not load.
bool LoadSprite(ISprite* sprite, const char* name);
// A new instance showing the file; null when it does not load.
ISprite* CreateSprite(const char* name);

// Whether the resource holds an animation of that name, letter case aside.
bool HasAnimation(const ISprite* sprite, const char* name);
// The nominal length in seconds of the named animation (null: the current one, as spelled when it
// started), names compared exactly; 0 when unknown.
double GetAnimationLength(const ISprite* sprite, const char* name);
// Point `index` of the current frame's anchor list; none when the frame or the point has none.
std::optional<SpriteAnchorPoint> GetSpriteAnchorPoint(const ISprite* sprite, size_t index);
