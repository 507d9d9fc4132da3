// The path table: each key names a location, a name format, a default extension and a fallback key
// tried when the file does not exist; BuildPathTo turns a key and its arguments into a full path.
#include "core/path_table.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/whole_file.h"
#include "platform/fs/paths.h"

namespace {

enum Location { kProgramFolder = 0, kProductFolder = 1, kTempFolder = 2, kEarlierFolder = 3 };

constexpr PathKey kNoFallback = static_cast<PathKey>(-1);

struct PathRow {
  PathKey key;
  int loose;  // kept from the table; path building treats both values alike
  int location;
  const char* format;
  const char* extension;  // null: none
  PathKey fallback;       // kNoFallback: none
};

constexpr PathRow kPathTable[] = {
    {PathKey::kProgramFile, 1, kProgramFolder, "%s", nullptr, kNoFallback},
    {PathKey::kPack, 1, kProgramFolder, "game%02d", ".pak", kNoFallback},
    {PathKey::kMusic, 1, kProgramFolder, "music\\bgm%02da", ".wav", kNoFallback},
    {PathKey::kMovie, 1, kProgramFolder, "movie\\%s", ".avi", kNoFallback},
    {PathKey::kDocument, 1, kProgramFolder, "doc\\%s", "", kNoFallback},
    {PathKey::kUserFile, 1, kProductFolder, "%s", nullptr, kNoFallback},
    {PathKey::kSave, 1, kProductFolder, "save\\save%03d", ".dat", kNoFallback},
    {PathKey::kEarlierSave, 1, kEarlierFolder, "save\\save%03d", ".dat", kNoFallback},
    {PathKey::kTempFile, 1, kTempFolder, "%s\\%s", ".tmp", kNoFallback},
    {PathKey::kEdit, 1, kProductFolder, "edit\\%s", "", kNoFallback},
    {PathKey::kData, 0, kProgramFolder, "data\\%s", ".dat", kNoFallback},
    {PathKey::kSprite, 0, kProgramFolder, "sprite\\%s", ".spr", kNoFallback},
    {PathKey::kScript, 0, kProgramFolder, "script\\%s", ".scb", kNoFallback},
    {PathKey::kScriptSource, 0, kProgramFolder, "script\\%s", ".lua", kNoFallback},
    {PathKey::kSound, 0, kProgramFolder, "sound\\%s", ".ogg", PathKey::kSoundWave},
    {PathKey::kSoundWave, 0, kProgramFolder, "sound\\%s", ".wav", kNoFallback},
    {PathKey::kVoice, 0, kProgramFolder, "voice\\%s", ".ogg", PathKey::kVoiceWave},
    {PathKey::kVoiceWave, 0, kProgramFolder, "voice\\%s", ".wav", kNoFallback},
    {PathKey::kShader, 0, kProgramFolder, "shader\\%s", ".fxo", PathKey::kShaderSource},
    {PathKey::kShaderSource, 0, kProgramFolder, "shader\\%s", ".fx", kNoFallback},
    {PathKey::kBitmap, 0, kProgramFolder, "bmp\\%s", ".png", PathKey::kBitmapJpeg},
    {PathKey::kBitmapJpeg, 0, kProgramFolder, "bmp\\%s", ".jpg", kNoFallback},
    {PathKey::kEffectBitmap, 0, kProgramFolder, "bmp\\effect\\%s", ".png", kNoFallback},
    {PathKey::kMesh, 0, kProgramFolder, "mesh\\%s", ".x", kNoFallback},
    {PathKey::kMapMesh, 0, kProgramFolder, "mesh\\map\\%s", ".x", kNoFallback},
    {PathKey::kMapWay, 0, kProgramFolder, "mesh\\map\\%sway", ".x", kNoFallback},
    {PathKey::kMapPlane, 0, kProgramFolder, "mesh\\map\\%splane", ".x", kNoFallback},
    {PathKey::kObjectMesh, 0, kProgramFolder, "mesh\\obj\\%s", ".x", kNoFallback},
    {PathKey::kEnemyMesh, 0, kProgramFolder, "mesh\\enemy\\%s", ".x", kNoFallback},
    {PathKey::kEffectMesh, 0, kProgramFolder, "mesh\\effect\\%s", ".x", kNoFallback},
    {PathKey::kBmdMesh, 0, kProgramFolder, "mesh\\bmd\\%s", ".bmd", kNoFallback},
};

bool g_active = false;
std::string g_productRoot;  // "\root\"
std::string g_earlierRoot;

const PathRow* FindRow(PathKey key) {
  for (const PathRow& row : kPathTable) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The folder the name goes into, with its trailing backslash; empty when the location has none.
std::string LocationFolder(int location) {
  switch (location) {
    case kProgramFolder: return platform::GetProgramFolder();
    case kProductFolder: return platform::GetDocumentsFolder() + g_productRoot;
    case kTempFolder:
      // An empty temporary folder means no safe one exists; an empty start would make the name relative.
      return platform::GetTempFolder();
    case kEarlierFolder: return platform::GetDocumentsFolder() + g_earlierRoot;
  }
  return {};
}

// The caller's buffer is where the path was to go, so its text before the call names nothing (most
// callers hand over an uninitialised one): the key stands for the file that was asked for.
void LogNotFound(PathKey key, const char* buffer) {
  if (buffer == nullptr) {
    LogPrintf("Warning: File not found. \"(NULL)\"");
    return;
  }
  LogPrintf("Warning: File not found. \"(key %d)\"", static_cast<int>(key));
}

}  // namespace

void SetDataRoots(const char* productRoot, const char* earlierRoot) {
  g_productRoot = std::string("\\") + productRoot + "\\";
  g_earlierRoot = std::string("\\") + earlierRoot + "\\";
  g_active = true;
}

char* BuildPathToV(PathKey key, char* buffer, va_list args) {
  const PathRow* row = g_active ? FindRow(key) : nullptr;
  if (row == nullptr || buffer == nullptr) {
    LogNotFound(key, buffer);
    return nullptr;
  }

  const std::string folder = LocationFolder(row->location);
  const size_t nameOffset = folder.size();
  if (folder.empty()) {
    LogPrintf("Warning: No folder for path key %d.", static_cast<int>(key));
    return nullptr;
  }
  if (nameOffset >= kPathBufferSize) {
    LogPrintf("Warning: Path too long. (key %d)", static_cast<int>(key));
    return nullptr;
  }

  // The name is formatted straight into the rest of the buffer; whatever does not fit is refused
  // rather than cut, since a cut path names some other file.
  char path[kPathBufferSize];
  memcpy(path, folder.data(), nameOffset);
  va_list copy;
  va_copy(copy, args);
  const int written = vsnprintf(path + nameOffset, kPathBufferSize - nameOffset, row->format, copy);
  va_end(copy);
  size_t length = nameOffset + static_cast<size_t>(written < 0 ? 0 : written);
  if (written < 0 || length >= kPathBufferSize) {
    LogPrintf("Warning: Path too long. (key %d)", static_cast<int>(key));
    return nullptr;
  }

  const std::string_view lastComponent = platform::LastComponent(std::string_view(path, length));
  if (row->extension != nullptr && lastComponent.find('.') == std::string_view::npos) {
    const size_t extensionLength = strlen(row->extension);
    if (length + extensionLength >= kPathBufferSize) {
      LogPrintf("Warning: Path too long. (key %d)", static_cast<int>(key));
      return nullptr;
    }
    memcpy(path + length, row->extension, extensionLength + 1);
    length += extensionLength;
  }

  memcpy(buffer, path, length + 1);
  if (row->fallback != kNoFallback && !FileExists(nullptr, buffer, nullptr))
    return BuildPathToV(row->fallback, buffer, args);
  return buffer;
}

char* BuildPathTo(PathKey key, char* buffer, ...) {
  va_list args;
  va_start(args, buffer);
  char* result = BuildPathToV(key, buffer, args);
  va_end(args);
  return result;
}

char* BuildPath(PathKey key, ...) {
  static char buffer[kPathBufferSize];
  va_list args;
  va_start(args, key);
  char* result = BuildPathToV(key, buffer, args);
  va_end(args);
  return result;
}

bool IsRelativeDataName(std::string_view name) {
  const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
  if (!name.empty() && isSeparator(name.front())) return false;
  if (name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  for (size_t at = 0; at <= name.size(); ++at) {
    if (at < name.size() && !isSeparator(name[at])) continue;
    if (name.substr(start, at - start) == "..") return false;
    start = at + 1;
  }
  return true;
}
