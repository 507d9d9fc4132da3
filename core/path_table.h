// The path table: a numeric key and printf-style arguments name every file the program touches.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>

inline constexpr size_t kPathBufferSize = 520;

// The keys of the path table, by what each names; the numbers are the table's own and never change.
// A key stands for a location, a name format and a default extension (see path_table.cpp).
enum class PathKey : int {
  kProgramFile = 0,    // any name beside the program
  kPack = 1,           // "game%02d.pak", the packs by number
  kMusic = 2,          // "music\bgm%02da.wav", a loose music track by number
  kMovie = 3,          // "movie\%s.avi"
  kDocument = 4,       // "doc\%s", the notices shipped with the game
  kUserFile = 5,       // any name in the game's folder under the user's documents (log, memo, ...)
  kSave = 6,           // "save\save%03d.dat" by slot
  kEarlierSave = 7,    // the earlier game's save by slot
  kTempFile = 8,       // "%s\%s.tmp" in the temporary folder
  kEdit = 9,           // "edit\%s" in the game's user folder
  kData = 10,          // "data\%s.dat", tables and value documents
  kSprite = 11,        // "sprite\%s.spr"
  kScript = 12,        // "script\%s.scb", compiled scripts
  kScriptSource = 13,  // "script\%s.lua"
  kSound = 14,         // "sound\%s.ogg", else kSoundWave
  kSoundWave = 15,     // "sound\%s.wav"
  kVoice = 16,         // "voice\%s.ogg", else kVoiceWave
  kVoiceWave = 17,     // "voice\%s.wav"
  kShader = 18,        // "shader\%s.fxo", compiled effects, else kShaderSource
  kShaderSource = 19,  // "shader\%s.fx"
  kBitmap = 20,        // "bmp\%s.png", interface images, else kBitmapJpeg
  kBitmapJpeg = 21,    // "bmp\%s.jpg"
  kEffectBitmap = 22,  // "bmp\effect\%s.png"
  kMesh = 23,          // "mesh\%s.x"
  kMapMesh = 24,       // "mesh\map\%s.x"
  kMapWay = 25,        // "mesh\map\%sway.x", a map's walkable ways
  kMapPlane = 26,      // "mesh\map\%splane.x", a map's ground planes
  kObjectMesh = 27,    // "mesh\obj\%s.x"
  kEnemyMesh = 28,     // "mesh\enemy\%s.x"
  kEffectMesh = 29,    // "mesh\effect\%s.x"
  kBmdMesh = 30,       // "mesh\bmd\%s.bmd"
};

// Activates the table; start-up passes "BrenlowWorks\corvalis_plus" and "BrenlowWorks\corvalis".
void SetDataRoots(const char* productRoot, const char* earlierRoot);

// Builds the key's path into a kPathBufferSize buffer; null for an unknown key, an inactive
// table or a path that does not fit.
char* BuildPathTo(PathKey key, char* buffer, ...);
char* BuildPathToV(PathKey key, char* buffer, va_list args);

// BuildPathTo into one static buffer that the next call overwrites (main thread only).
char* BuildPath(PathKey key, ...);

// A name from a script or a data file that may be joined under one of the table's folders: it does
// not start with a separator, holds no drive or other ':' and no ".." component, so the joined path
// cannot leave that folder. Whether an empty name will do is the caller's to say.
bool IsRelativeDataName(std::string_view name);
