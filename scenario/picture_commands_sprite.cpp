// Scenario sprites as scripts make them, and the sprite links that wait for a click on them.
#include <cstdio>
#include <string>

#include "core/canvas.h"
#include "platform/text/cp932.h"
#include "scenario/engine_switches.h"
#include "scenario/picture_commands.h"
#include "scenario/picture_commands_text.h"
#include "scenario/picture_paths.h"
#include "scenario/pictures.h"
#include "scenario/sprite_player.h"

int32_t SpriteNameCounter = 0;

namespace {

// Play flags: auto-drawn and playing, looping for 24 and 25.
constexpr uint32_t kPlayOnce = 8;
constexpr uint32_t kPlayLooping = 24;
// The looping flags with bit 1 added: 24 + 1.
constexpr uint32_t kLinkPlay = 25;

// Single-byte letters upper-cased; the second bytes of double-byte characters kept.
std::string UpperSpriteFile(const char* file) {
  std::string upper = file;
  for (size_t i = 0; i < upper.size(); ++i) {
    const auto byte = static_cast<unsigned char>(upper[i]);
    if (IsDBCSLeadByte(byte)) {
      // A trail byte can lie in the range of "a" to "z": in 0x83 0x61 the 0x61 must stay, or the
      // pair would become another character.
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      upper[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return upper;
}

// Gives "sp0000", then "sp0001"; past 9999 the number simply grows wider. Names already in use are
// not checked.
std::string NextSpriteName() {
  char name[16];
  std::snprintf(name, sizeof name, "sp%04d", SpriteNameCounter++);
  return name;
}

}  // namespace

void SpriteCommand(const char* file, const char* name, double x, double y, const char* animation,
                   bool loop) {
  const std::string upper = UpperSpriteFile(TextOrEmpty(file));
  // An invented name uses up a number even if the file is then refused.
  const std::string spriteName = *TextOrEmpty(name) != '\0' ? name : NextSpriteName();
  animation = TextOrEmpty(animation);
  ThePictureState.lastNamed = spriteName;
  // A copy ("#" and a name) names a picture, not a file.
  if (upper[0] != '#' && !IsSafePictureName("sprite", upper.c_str())) {
    // A refused file removes whatever picture had this name.
    RemovePictures(spriteName.c_str());
    return;
  }
  CSprite* sprite = CreateScenarioSprite(upper.c_str(), spriteName.c_str());
  if (sprite == nullptr) return;
  // With x = 0.5 and a scale of 1.25 this is 640 pixels from the letterbox's left edge.
  sprite->x = static_cast<float>(x * 1024 * CanvasScale + LetterboxRect.left);
  sprite->y = static_cast<float>(y * 576 * CanvasScale + LetterboxRect.top);
  if (*animation != '\0') PlayAnimation(sprite, animation, loop ? kPlayLooping : kPlayOnce, 0);
}

void SetSpriteLink(const char* sprite, int32_t code, const std::array<const char*, 5>& animations) {
  sprite = TextOrEmpty(sprite);
  CSprite* found = FindSprite(sprite);
  if (found == nullptr) return;
  LinkRecord record;
  record.sprite = sprite;
  record.code = code;
  for (int32_t i = 0; i < static_cast<int32_t>(animations.size()); ++i) {
    // The first empty entry ends the list: "a", "", "c" keeps only "a".
    if (*TextOrEmpty(animations[static_cast<size_t>(i)]) == '\0') break;
    record.animations[i] = animations[static_cast<size_t>(i)];
  }
  EngineSwitches& links = TheEngineSwitches;
  links.linkWait = 0;
  const auto first = record.animations.find(0);
  // The first animation starts at once; without one the link is still recorded.
  if (first != record.animations.end()) PlayAnimation(found, first->second.c_str(), kLinkPlay, 0);
  // Moved last, because `first` points into the record. An earlier link of the same sprite is not
  // replaced.
  links.links.push_back(std::move(record));
}
