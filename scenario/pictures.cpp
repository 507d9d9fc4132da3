// The picture list: entries, their order, finding and removing them, the per-frame update and the
// release at a scenario reset.
#include "scenario/pictures.h"

#include <strings.h>

#include <cstring>
#include <mutex>

#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "media/device/image_cache.h"
#include "media/fonts/d3d_font.h"
#include "scenario/engine_switches.h"
#include "scenario/face_picture.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_style.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/text_style_fonts.h"
#include "services/scenario.h"

PictureState ThePictureState;
uint32_t ScenarioBackgroundColor = 0xFF000000;

namespace {

bool SameName(const std::string& name, const char* other) {
  return strcasecmp(name.c_str(), other) == 0;
}

// a goes before b.
bool DrawsBefore(const PictureEntry& a, const PictureEntry& b) {
  if (a.priority != b.priority) return a.priority < b.priority;
  // Of two layers, the one further left is drawn later and covers the other. With a sprite on
  // either side neither goes first. So layers at 100 and 500 can each tie with a sprite while 500
  // still goes before 100.
  return a.layer != nullptr && b.layer != nullptr && a.layer->position[0] > b.layer->position[0];
}

// A stable merge sort by splicing; the order is not a strict weak one (layers and sprites of equal
// priority), so the merge takes from the right run only when its entry strictly goes first.
void MergeSort(std::list<PictureEntry>& list) {
  if (list.size() < 2) return;
  std::list<PictureEntry> right;
  // Splicing moves list nodes without copying, so entries, which cannot be copied, keep their
  // addresses. Five entries split into two and three.
  right.splice(right.begin(), list, std::next(list.begin(), static_cast<long>(list.size() / 2)),
               list.end());
  MergeSort(list);
  MergeSort(right);
  auto at = list.begin();
  while (!right.empty()) {
    // On a tie the left entry stays ahead, which makes the sort stable. Once the left run is used
    // up, the rest of the right run is appended.
    if (at == list.end() || DrawsBefore(right.front(), *at))
      list.splice(at, right, right.begin());
    else
      ++at;
  }
}

void RefreshLiveCapture(double step) {
  PictureState& p = ThePictureState;
  if (p.liveCaptureInterval <= 0) return;
  CLayer* layer = FindLayer(p.liveCaptureName.c_str());
  if (layer == nullptr) {
    // A capture whose layer is gone switches itself off, so a later layer of the same name is not
    // refreshed unless the interval is set again.
    p.liveCaptureInterval = 0;
    return;
  }
  p.liveCaptureElapsed += step;
  if (p.liveCaptureElapsed < p.liveCaptureInterval) return;
  // Drops whole intervals so that a long frame causes one refresh, not several: with interval 0.5
  // and 1.7 elapsed, 0.2 is carried over.
  while (p.liveCaptureElapsed >= p.liveCaptureInterval)
    p.liveCaptureElapsed -= p.liveCaptureInterval;
  RefreshCaptureLayer(layer);
}

}  // namespace

// The sprite frees itself through its unique_ptr; only the counted pointers need releasing.
PictureEntry::~PictureEntry() {
  if (layer != nullptr) layer->Release();
  if (effect != nullptr) effect->Release();
  if (rule != nullptr) rule->Release();
}

std::list<PictureEntry>& Pictures() {
  static std::list<PictureEntry> list;
  return list;
}

void SortPictures() { MergeSort(Pictures()); }

PictureEntry& AppendPicture(int32_t kind, int32_t priority, const char* name) {
  // List entries do not move when others are added, removed or sorted, so the returned reference
  // holds until this entry is removed. The name must not be null.
  PictureEntry& entry = Pictures().emplace_back();
  entry.kind = kind;
  entry.priority = priority;
  entry.name = name;
  return entry;
}

PictureEntry* FindPicture(const char* text) {
  // Only the length of the given text is compared: "st" finds "Stand1", and an empty text finds
  // the first entry of any name.
  const size_t length = std::strlen(text);
  for (PictureEntry& entry : Pictures())
    if (strncasecmp(entry.name.c_str(), text, length) == 0) return &entry;
  return nullptr;
}

CLayer* FindLayer(const char* name) {
  for (PictureEntry& entry : Pictures())
    if (entry.layer != nullptr && SameName(entry.name, name)) return entry.layer;
  return nullptr;
}

CSprite* FindSprite(const char* name) {
  for (PictureEntry& entry : Pictures())
    if (entry.sprite != nullptr && SameName(entry.name, name)) return entry.sprite.get();
  return nullptr;
}

PictureEntry* FindLayerEntry(const CLayer* layer) {
  for (PictureEntry& entry : Pictures())
    if (entry.layer == layer) return &entry;
  return nullptr;
}

// The name is compared with entry after entry during the removal, so it must not point into the
// name of an entry that may go. "*BG" leaves only the entries named BG.
void RemovePictures(const char* name) {
  if (name == nullptr) {
    Pictures().clear();
  } else if (name[0] == '*') {
    Pictures().remove_if([name](const PictureEntry& e) { return !SameName(e.name, name + 1); });
  } else {
    Pictures().remove_if([name](const PictureEntry& e) { return SameName(e.name, name); });
  }
}

void UpdatePictures(double step) {
  SortPictures();
  std::list<PictureEntry>& list = Pictures();
  for (auto it = list.begin(); it != list.end();) {
    bool keep = true;
    if (it->layer != nullptr)
      keep = UpdateLayerMotions(it->layer, step);
    else if (it->sprite != nullptr)
      keep = UpdateSpriteMotions(it->sprite.get(), step);
    // The next position comes from erase itself when the entry goes, because its iterator is no
    // longer valid then.
    it = keep ? std::next(it) : list.erase(it);
  }
  // Runs after the motions, so a layer removed in this step is no longer found and ends the live
  // capture.
  RefreshLiveCapture(step);
}

bool HasShortPictureMotion() {
  const auto isShort = [](const std::vector<MotionRecord>& motions) {
    for (const MotionRecord& r : motions)
      if (r.duration > 0 && r.duration <= 3) return true;
    return false;
  };
  for (const PictureEntry& entry : Pictures()) {
    if (entry.layer != nullptr && isShort(entry.layer->motions)) return true;
    if (entry.sprite != nullptr && isShort(entry.sprite->motions)) return true;
  }
  return false;
}

D3DPlane* FacePlane() { return ThePictureState.facePlane; }

void ReleaseScenarioPictures() {
  RemovePictures(nullptr);
  TheEngineSwitches.links.clear();
  ReleaseMessageTarget();
  ReleaseMessageWindow();
  SetMessageFrame(nullptr, nullptr);
  ReleaseFacePicture();
  DestroyClickWaitCursor();
  MessageState& m = TheMessageState;
  if (m.defaultFont != nullptr) {
    // Release and reset go together, so a second call does not release the font again.
    m.defaultFont->Release();
    m.defaultFont = nullptr;
  }
  m.fontSpec = MessageFontTemplate(0);
  m.textColor = 0xFFFFFFFF;
  ReleaseCachedFonts();
  // The lock is held just while the image cache is emptied, after the pictures and message
  // resources have been released.
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  TheImageCache().Clear();
}

void InstallPictureServices(scenario_services& table) {
  table.ApplyWindowColor = ApplyWindowColor;
  table.CaptureLayer = CaptureLayer;
}
