// `CBalloon`: the help balloon, a speech bubble drawn from the nine-part image "baloon" with a tail
// pointing at an anchor, holding a title and body text or a content object that draws itself. Every
// live balloon is in one list, so that a shared pass draws those no owner drew.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/types.h"

class CBalloon;
class D3DFont;
class D3DTexture;

// Balloon flags.
inline constexpr uint32_t kBalloonDrawn = 0x1;   // drawn this frame
inline constexpr uint32_t kBalloonHidden = 0x4;  // left out of the shared pass
inline constexpr uint32_t kBalloonTailUp = 0x1000000;
inline constexpr uint32_t kBalloonTailDown = 0x2000000;

// Handler messages: 0 end of a content balloon's creation (non-zero: it fails), 1 start of every
// draw (non-zero: nothing more is drawn), 2 end of every draw (the content origin, two 32-bit
// integers), 3 release, once the images, font and texts are gone.
enum BalloonMessage : int32_t {
  kBalloonCreated = 0,
  kBalloonBeforeDraw = 1,
  kBalloonAfterDraw = 2,
  kBalloonReleased = 3,
};
using BalloonHandler = int32_t (*)(CBalloon* balloon, int32_t message, void* parameter,
                                   void* context);

class CBalloon {
 public:
  // A text balloon (title may be null or empty), or null when the frame image cannot be loaded.
  static CBalloon* Create(long anchorX, long anchorY, const char* title, const char* body);
  // A balloon whose inside the content draws through the handler; null when the image cannot be
  // loaded or the handler refuses message 0.
  static CBalloon* CreateWithContent(long anchorX, long anchorY, int32_t contentWidth,
                                     int32_t contentHeight, BalloonHandler handler, void* content);
  // Draws it at the current quad depth; always true.
  static bool Draw(CBalloon* balloon);
  // Tears it down and leaves the list; the storage stays the caller's.
  static void Release(CBalloon* balloon);

  D3DTexture* frameImage = nullptr;
  D3DFont* font = nullptr;  // text balloons only
  uint32_t flags = 0;
  int32_t anchorX = 0, anchorY = 0;
  int32_t contentWidth = 0;  // bytes of the longest body row, or the content's pixels
  int32_t contentLines = 0;  // body rows, or the content's pixel height
  RECT rect{};               // on the screen, tail space included
  int32_t lineHeight = 0;
  std::string title, body;
  BalloonHandler handler = nullptr;
  void* context = nullptr;

 private:
  // Appended to the list, with the frame image; null (and nothing listed) without the image.
  static CBalloon* Construct();
  void Place(int32_t width, int32_t height);
  void DrawFrame(int32_t qw, int32_t qh) const;
  void DrawTail(int32_t qw, int32_t qh) const;
  void DrawTexts(int32_t qw, int32_t qh) const;
};

namespace menu2 {
// Releases the balloon, then frees it.
struct CBalloonDeleter {
  void operator()(CBalloon* balloon) const;
};
}  // namespace menu2

using BalloonPtr = std::unique_ptr<CBalloon, menu2::CBalloonDeleter>;
// Takes the anchor point; an empty pointer when no balloon is to be shown.
using BalloonFactory = std::function<BalloonPtr(long anchorX, long anchorY)>;

// Runs a factory's build with the texture reduction forced to 1, so that the frame image is loaded
// at full size; the previous reduction comes back after (a previous 0 comes back as 1).
BalloonPtr BuildBalloonAtFullSize(const std::function<CBalloon*()>& build);
// The text balloon factory.
BalloonFactory TextBalloonFactory(std::string title, std::string body);

// Every live balloon, oldest first; the list owns none.
const std::list<CBalloon*>& BalloonList();
// The shared pass: each balloon of the list neither drawn this frame nor hidden, oldest first.
void DrawListedBalloons();
void ClearBalloonDrawnBits();

// While the system menu is open every balloon is hidden: the hidden bits as they were, and their
// return on the balloons that still exist.
using BalloonHiddenBits = std::vector<std::pair<CBalloon*, bool>>;
BalloonHiddenBits HideAllBalloons();
void RestoreHiddenBalloons(const BalloonHiddenBits& before);
