// Fuzzes the sprite file reader and its animation compiler: any bytes are refused or give a file
// whose counts hold, whose parts name its textures, and whose animation block is whole records of
// well-formed code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scenario/sprite_file.h"

// A parse holds no engine references (textures and sounds are the loader's); these stand in for
// the loader's release of them, which would bring in the media layer.
void SpriteTextureRelease::operator()(D3DTexture*) const { std::abort(); }
void SpriteSoundRelease::operator()(DSSound*) const { std::abort(); }

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

constexpr std::string_view kSpritePath = "Z:\\game\\sprite\\fuzz.spr";
constexpr std::string_view kSpriteFolder = kSpritePath.substr(0, kSpritePath.rfind('\\') + 1);

// A texture stays in the sprite's folder: its name there has no drive and no ".." component (a
// name such as "a..png" is a file of that folder).
bool StaysInSpriteFolder(std::string_view path) {
  if (path.substr(0, kSpriteFolder.size()) != kSpriteFolder) return false;
  const std::string_view name = path.substr(kSpriteFolder.size());
  if (name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  for (size_t at = 0; at <= name.size(); ++at) {
    if (at < name.size() && name[at] != '\\' && name[at] != '/') continue;
    if (name.substr(start, at - start) == "..") return false;
    start = at + 1;
  }
  return true;
}

// Walks one animation's code from `at`: lists hold frames, events and sounds up to their end word,
// moves have their operands, and the end word lies inside the block.
void CheckCode(const SpriteFileData& file, int32_t soundCount, size_t at, size_t end) {
  const std::vector<uint16_t>& block = file.animationBlock;
  const size_t moveWords = file.format.floatMoves ? kSpriteFloatMoveWords : kSpriteIntegerMoveWords;
  while (true) {
    Check(at < end);
    const uint16_t word = block[at++];
    if (word == kSpriteCodeEnd) break;
    if (word == kSpriteCodePeriod) {
      at += 1;
    } else if (word == kSpriteCodeMove) {
      at += moveWords;
    } else {
      Check(word == kSpriteCodeFrameList);
      for (;;) {
        Check(at < end);
        const uint16_t item = block[at++];
        if (item == kSpriteCodeListEnd) break;
        if (item == kSpriteCodeEvent || item == kSpriteCodeSound) {
          Check(at < end);
          Check(item == kSpriteCodeEvent ? block[at] <= 25 : block[at] < soundCount);
          ++at;
        } else {
          Check(item <= kSpriteLastFrame);
        }
      }
    }
  }
  Check(at == end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t soundsLoaded = 0;
  // Every other name "loads", up to the file's limit.
  const SpriteSoundLoader loadSound = [&soundsLoaded](std::string_view name) {
    if (soundsLoaded >= kSpriteMaxSounds || name.size() % 2 == 1) return -1;
    return soundsLoaded++;
  };
  SpriteFileData file;
  if (ParseSpriteFile(data, size, kSpritePath, loadSound, &file) != nullptr) return 0;

  Check(file.textureCount >= 0 && file.textureCount <= kSpriteMaxTextures);
  Check(file.textures.size() == static_cast<size_t>(file.textureCount));
  Check(file.parts.size() == static_cast<size_t>(file.partCount));
  Check(file.animations.size() == static_cast<size_t>(file.animationCount));
  for (const SpriteTexture& texture : file.textures) {
    Check(texture.path.size() < kSpriteImagePathLimit);
    Check(StaysInSpriteFolder(texture.path));
  }
  for (const SpritePart& part : file.parts) Check(part.textureIndex < file.textureCount);

  const std::vector<uint16_t>& block = file.animationBlock;
  Check(block.size() * 2 <= kSpriteAnimationBlockBytes);
  size_t record = 0;
  for (const SpriteAnimation& animation : file.animations) {
    Check(record < block.size());
    const size_t end = record + block[record] / 2;
    Check(block[record] % 2 == 0 && end <= block.size());
    Check(animation.codeStart == record + 1 + animation.name.size() / 2 + 1);
    CheckCode(file, soundsLoaded, animation.codeStart, end);
    Check(file.animationLengths.count(animation.name) == 1);
    record = end;
  }
  Check(record == block.size());
  return 0;
}
