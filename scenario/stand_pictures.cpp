/*
 * Puts character pictures on the stage at the rows of a fixed place table and swaps, moves, fades
 * or removes them. StandCommand settles the variant name and the duration, then either clears the
 * standing pictures or hands over to ShowStandingPicture. That function first looks for the same
 * image or another pose of it in the shared picture list, then for whatever occupies the requested
 * position. PlaceFor turns the result into coordinates before the old picture is removed and the
 * new one loaded. Each layer's standPosition ties the calls together, because later requests find
 * pictures by it.
 */
#include "scenario/stand_pictures.h"

#include <cctype>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/login_state.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "media/device/image_cache.h"
#include "platform/text/cp932.h"
#include "scenario/layer.h"
#include "scenario/message_window_state.h"
#include "scenario/picture_commands_text.h"
#include "scenario/picture_paths.h"
#include "scenario/pictures.h"
#include "scenario/replay_state.h"

namespace {

// Indexed by stand position. Rows 0 and 1 are zero: position 0 is no place, and position 1 is
// settled in this file before a row is read, by keeping the old layer's values or by changing to
// position 3. Larger scales carry higher priorities, so a new row should keep that order. The
// array's size is also the upper limit in StandPlaceOf and FindByStandPosition.
constexpr std::array<StandPlace, 11> kStandPlaces = {{{0, 0, 0, 0},
                                                      {0, 0, 0, 0},
                                                      {0.5f, 0.56f, 1.0f, 120},
                                                      {0.5f, 0.5f, 0.8f, 110},
                                                      {0.25f, 0.5f, 0.8f, 108},
                                                      {0.75f, 0.5f, 0.8f, 109},
                                                      {0.5f, 0.44f, 0.6f, 100},
                                                      {0.15f, 0.44f, 0.6f, 98},
                                                      {0.85f, 0.44f, 0.6f, 99},
                                                      {0.2f, 0.5f, 0.8f, 106},
                                                      {0.8f, 0.5f, 0.8f, 107}}};

// Used by StandCommand for a negative duration; an explicit 0 stays 0 and shows the picture at
// once.
constexpr double kDefaultStandSeconds = 0.3;

// The centre of a place in back-buffer pixels.
struct StagePoint {
  float x;
  float y;
};
// Fractions are taken of the letterbox, not of the whole back buffer, so the bars shift the
// result. With a letterbox from (0, 40) to (1280, 760), position 4 (0.25, 0.5) gives x = 320 and y
// = 40 + 360 = 400.
StagePoint PointOf(const StandPlace& place) {
  const RECT& box = LetterboxRect;
  return {static_cast<float>(box.left) + static_cast<float>(box.right - box.left) * place.x,
          static_cast<float>(box.top) + static_cast<float>(box.bottom - box.top) * place.y};
}

bool BitmapExists(const std::string& name) {
  const char* path = BuildPath(PathKey::kBitmap, name.c_str());
  return path != nullptr && FileExists(nullptr, path, nullptr);
}

// Limits the search in ShowStandingPicture to names with the "s_" prefix in either case; the size
// test comes first because both characters are indexed.
bool IsStandName(const std::string& name) {
  return name.size() >= 2 && (name[0] == 's' || name[0] == 'S') && name[1] == '_';
}

// The length of the common start of the image and a picture's name (case-sensitive).
size_t CommonStart(const char* image, const std::string& name) {
  // Stops at the end of either string. A result where image[i] is the terminator means the whole
  // image name was matched, which the caller tests before anything else.
  size_t i = 0;
  while (image[i] != '\0' && i < name.size() && image[i] == name[i]) ++i;
  return i;
}

// The pose of the same character: the first differing character is no letter, or follows a digit.
bool IsOtherPose(const char* image, size_t differing) {
  // Against a shown "s_aa01", the image "s_aa02" differs at '2', no letter, and "s_aa01b" differs
  // at 'b' after a digit: both are poses. "s_ab01" differs at 'b' after a letter, so it is another
  // character. The casts are needed because isalpha and isdigit are undefined for negative char
  // values, which Shift-JIS bytes can be.
  const auto at = static_cast<unsigned char>(image[differing]);
  return std::isalpha(at) == 0 ||
         (differing > 0 && std::isdigit(static_cast<unsigned char>(image[differing - 1])) != 0);
}

// A shown picture whose queue is stepped back to its start and replaced by a move and a zoom to
// another place.
void MoveToPlace(PictureEntry& entry, int32_t position, double seconds, int32_t curve) {
  CLayer* layer = entry.layer;
  if (!layer->motions.empty()) UpdateLayerMotions(layer, -1.0);
  const StandPlace place = StandPlaceOf(position);
  const StagePoint point = PointOf(place);
  // The zoom aims at the bare scale of the row; the screen scale goes into baseScale below.
  // PlaceFor, in contrast, multiplies the two for a newly loaded layer.
  std::vector<MotionRecord> motions = {
      MakeMotion(kMotionMoveTo, point.x, point.y, -seconds, curve),
      MakeMotion(kMotionZoom, place.scale, place.scale, seconds, curve)};
  AttachLayerMotions(motions, layer, 0);
  // Recorded at once, not when the motion ends, so that a repeated request for this position finds
  // nothing to move and FindByStandPosition already sees the picture at its new place.
  layer->standPosition = position;
  layer->baseScale = static_cast<float>(CanvasScale);
  entry.priority = place.priority;
}

// What the new picture replaces and where it goes.
struct StandPicturesPlacement {
  // A copy, since it is still passed to RemovePictures after the entry has been looked up.
  std::string oldName;  // empty: nothing replaced
  CLayer* old = nullptr;
  int32_t position = 0;
  float x = 0, y = 0, scale = 0;
  int32_t priority = 0;
};

// Every ordinary picture has stand position 0, and a position outside the places is none of
// theirs: there only standing pictures are found.
PictureEntry* FindByStandPosition(int32_t position) {
  // For positions 1 to 10 a picture of another kind may match too. For 0 the kind test is
  // essential: without it the first ordinary picture would be taken for the occupant and replaced.
  const bool standingOnly = position < 1 || position >= static_cast<int32_t>(kStandPlaces.size());
  for (PictureEntry& entry : Pictures()) {
    if (entry.layer == nullptr || entry.layer->standPosition != position) continue;
    if (!standingOnly || entry.kind == kPictureStanding) return &entry;
  }
  return nullptr;
}

StandPicturesPlacement PlaceFor(PictureEntry* replaced, int32_t position) {
  StandPicturesPlacement place;
  place.position = position;
  if (replaced != nullptr) {
    place.oldName = replaced->name;
    place.old = replaced->layer;
  }
  // The else branch is reached only with a pose found by ShowStandingPicture, because position 1
  // without one has become 3 by now.
  if (replaced == nullptr || position != kStandKeepPlace) {
    const StandPlace row = StandPlaceOf(position);
    const StagePoint point = PointOf(row);
    place.x = point.x;
    place.y = point.y;
    // For position 3 and a screen scale of 1.5 this is 0.8 * 1.5 = 1.2.
    place.scale = row.scale * static_cast<float>(CanvasScale);
    place.priority = row.priority;
  } else {
    // Values come from the layer as it is now, even in mid-move. Its scale already contains the
    // screen scale and must not be multiplied again.
    place.x = replaced->layer->position[0];
    place.y = replaced->layer->position[1];
    place.scale = replaced->layer->scale[0];
    place.priority = replaced->priority;
    place.position = replaced->layer->standPosition;
  }
  return place;
}

// The variant file of a character of the list: "n" after the last digit of the file's path.
std::string VariantOf(const std::string& image) {
  std::string chosen = image;
  for (const char* code : kVariantCharacterCodes) {
    const std::string path = "stand\\" + chosen;
    const size_t file = path.find_last_of('\\') + 1;
    // The second comparison runs only when "s_" was found, so file + 2 cannot lie beyond the end
    // of the path, where compare would throw.
    if (path.compare(file, 2, "s_") != 0 || path.compare(file + 2, 2, code) != 0) continue;
    size_t lastDigit = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
      // Double-byte characters are stepped over whole, so that a trail byte is not examined as a
      // character of its own.
      if (IsDBCSLeadByte(static_cast<unsigned char>(path[i])))
        ++i;
      else if (std::isdigit(static_cast<unsigned char>(path[i])) != 0)
        lastDigit = i;
    }
    if (lastDigit == std::string::npos) continue;
    // Everything after the last digit is dropped: "stand\s_aa01b" becomes "stand\s_aa01n". If that
    // bitmap exists, substr(6) removes "stand\" again and yields "s_aa01n"; otherwise the name
    // stays as it was.
    const std::string variant = path.substr(0, lastDigit + 1) + "n";
    if (BitmapExists(variant)) chosen = variant.substr(6);
  }
  return chosen;
}

void RemoveStandingPictures() {
  Pictures().remove_if([](const PictureEntry& e) { return e.kind == kPictureStanding; });
}

}  // namespace

StandPlace StandPlaceOf(int32_t position) {
  return position >= 0 && position < static_cast<int32_t>(kStandPlaces.size())
             ? kStandPlaces[static_cast<size_t>(position)]
             : kStandPlaces[0];
}

CLayer* ShowStandingPicture(const char* image, int32_t position, double seconds, int32_t curve) {
  image = TextOrEmpty(image);
  std::string path;
  if (!JoinPicturePath("stand", image, path)) return nullptr;
  PictureEntry* replaced = nullptr;
  if (*image != '\0') {
    for (PictureEntry& entry : Pictures()) {
      if (entry.layer == nullptr || !IsStandName(entry.name)) continue;
      const size_t common = CommonStart(image, entry.name);
      // The image is already on stage, so its layer is reused without loading: moved if another
      // explicit position is asked for, otherwise returned untouched.
      if (image[common] == '\0') {
        if (position != kStandKeepPlace && position != entry.layer->standPosition)
          MoveToPlace(entry, position, seconds, curve);
        return entry.layer;
      }
      // Poses are matched only when the place is to be kept. With an explicit position, just the
      // occupant of that position is replaced.
      if (position == kStandKeepPlace && IsOtherPose(image, common)) {
        replaced = &entry;
        break;
      }
    }
  }
  if (replaced == nullptr) {
    if (position == kStandKeepPlace) position = kStandCentre;
    replaced = FindByStandPosition(position);
  }
  const StandPicturesPlacement place = PlaceFor(replaced, position);

  std::vector<MotionRecord> fadeIn;
  // Three cases follow: nothing to replace (fade in, or return if there is no image either), old
  // and new picture (cross-fade), and an old picture with an empty image (removal only).
  if (place.old == nullptr) {
    if (*image == '\0') return nullptr;
    if (seconds > 0)
      fadeIn = {MakeValueMotion(kMotionOpacity, 0, 0),
                MakeValueMotion(kMotionOpacity, 255, seconds)};
  } else if (*image != '\0') {
    // The cross-fade is started while the old picture is still in the list. fadeIn stays empty
    // here, so the new layer gets no fade of its own on top.
    CrossFadeScreen(seconds);
    RemovePictures(place.oldName.c_str());
  } else {
    if (seconds > 0) {
      std::vector<MotionRecord> fadeOut = {MakeValueMotion(kMotionOpacity, 0, seconds),
                                           MakeValueMotion(kMotionRemove, 0, 0)};
      AttachLayerMotions(fadeOut, place.old, 0);
    } else {
      RemovePictures(place.oldName.c_str());
    }
    return nullptr;
  }

  const float halfWidth = static_cast<float>((LetterboxRect.right - LetterboxRect.left) / 2);
  // Only a picture without a bitmap under its plain name gets a side suffix. In a 1280 wide
  // letterbox starting at 0, position 4 (x = 320) takes "l" and the centre (x = 640) takes "r".
  if (!BitmapExists(path)) path += place.x >= halfWidth ? "r" : "l";
  const uint8_t cacheWas = ImageCacheEnabled;
  ImageCacheEnabled = Settings.AdvCacheStand != 0 ? 1 : 0;
  const HRESULT loaded =
      LoadLayer(path.c_str(), kPictureStanding, image, place.priority, 1.0f, 1.0f);
  // Restored before the result is tested, so a failed load does not leave the global cache switch
  // changed for other pictures.
  ImageCacheEnabled = cacheWas;
  if (FAILED(loaded)) return nullptr;

  // Relies on LoadLayer appending the new entry at the end of the list.
  CLayer* layer = Pictures().back().layer;
  layer->position[0] = place.x;
  layer->position[1] = place.y;
  layer->position[2] = 0;
  layer->rest[0] = place.x;
  layer->rest[1] = place.y;
  layer->scale[0] = layer->scale[1] = place.scale;
  layer->flags |= kPlanePositionChanged;
  // Taken from the placement, not the argument: a pose that replaced a picture at position 4 was
  // requested with 1 but must stay findable at 4.
  layer->standPosition = place.position;
  layer->baseScale = static_cast<float>(CanvasScale);
  if (!fadeIn.empty()) AttachLayerMotions(fadeIn, layer, 0);
  return layer;
}

void StandCommand(const char* image, int32_t position, double seconds, int32_t curve) {
  std::string chosen = TextOrEmpty(image);
  if (Settings.AdvNude != 0 && IsOnline()) chosen = VariantOf(chosen);
  const bool skipping = TheMessageWindow.skipActive;
  const bool replaying = TheReplayState.replayActive != 0;
  if (Settings.AdvEffectEnable == 0 || replaying)
    seconds = 0;
  else if (!(seconds >= 0))
    seconds = kDefaultStandSeconds;
  if (!chosen.empty() || position != kStandKeepPlace) {
    ShowStandingPicture(chosen.c_str(), position, skipping || replaying ? 0 : seconds, curve);
    // Keeps the name after the variant rule, and does so whether or not a layer was returned.
    ThePictureState.lastNamed = chosen;
    return;
  }
  CrossFadeScreen(skipping ? 0 : seconds);
  RemoveStandingPictures();
}
